// Two ways of fighting beside the melee swing every creature has (enemy_controller.h): one that
// strikes from range and keeps its distance, one that winds up and charges in a straight line.
// Each sits on a creature's root next to its EnemyController and NavAgent, and stops for good
// when the creature dies.
#pragma once

#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"

class EnemyController;
namespace seven {
class NavAgent;
}

/// Shoots a `projectile` template at the hero every `shotEvery` seconds while the hero is
/// within `range`, after a `windUp` during which it stands still; when the hero comes closer
/// than `keepAway` it stops walking in (the EnemyController's own swing covers the last step).
class RangedStriker : public seven::Behaviour {
    SEVEN_COMPONENT(RangedStriker)
  public:
    std::string projectile = "effects/spit"; ///< Template made at each shot; gets the aim.
    float range = 7.0f;                      ///< World units.
    float keepAway = 3.5f;                   ///< World units: closer than this it stops.
    float shotEvery = 2.2f;                  ///< Seconds between shots.
    float windUp = 0.45f;                    ///< Seconds it stands still before a shot.
    float damage = 10.0f;                    ///< What one shot does to the hero.
    float speed = 6.0f;                      ///< World units per second of a shot.

    /// Shots made so far.
    int shots() const { return shots_; }

  protected:
    void update() override;

  private:
    seven::Seq Shoot(seven::Vec2 aim);
    float cooldown_ = 1.0f; // the first shot comes a moment after the creature rises
    int shots_ = 0;
    seven::SeqHandle shooting_;
};

/// When the hero is within `chargeFrom`, stops, winds up for `windUp` seconds (its figure
/// flashes) and then runs straight at where the hero was at `speed` for up to `chargeFor`
/// seconds; touching the hero on the way does `damage` once. Rests `rest` seconds after.
class Charger : public seven::Behaviour {
    SEVEN_COMPONENT(Charger)
  public:
    float chargeFrom = 6.0f; ///< World units.
    float windUp = 0.7f;     ///< Seconds.
    float speed = 8.5f;      ///< World units per second while charging.
    float chargeFor = 0.8f;  ///< Seconds at most.
    float rest = 1.8f;       ///< Seconds after a charge before the next.
    float damage = 18.0f;    ///< What a charge that hits does to the hero.
    float hitRadius = 1.0f;  ///< World units from the hero's position that count as a hit.

    /// True from the end of the wind-up to the end of the run.
    bool charging() const { return charging_; }
    /// Charges that hit the hero so far.
    int hits() const { return hits_; }

  protected:
    void update() override;
    void fixedUpdate() override;
    void onDisable() override;

  private:
    seven::Seq Charge(seven::Vec2 towards);
    seven::Vec2 dir_;
    bool charging_ = false;
    bool struck_ = false;
    int hits_ = 0;
    seven::SeqHandle run_;
};

/// A shot in flight: moves along `velocity` (world units per second, game time) for `lifetime`
/// seconds and strikes the hero once when it comes within `radius` of the hero's position.
class Projectile : public seven::Behaviour {
    SEVEN_COMPONENT(Projectile)
  public:
    seven::Vec2 velocity;
    float damage = 10.0f;
    float radius = 0.6f;
    float lifetime = 2.5f;

  protected:
    void update() override;

  private:
    float age_ = 0.0f;
};
