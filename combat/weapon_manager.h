// A hit box of the hero's weapon. The hero carries two (one on each side) and switches one
// on for the length of a swing. Every object tagged "Enemy" that enters the shown box is
// struck once: a damage roll, a critical roll, the wound, the impact sound, a camera shake
// and, while a blessing charges the weapon, poison or electricity.
#pragma once

#include <array>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"

class CameraManager;
class PlayerController;

class WeaponManager : public seven::Behaviour {
    SEVEN_COMPONENT(WeaponManager)
  public:
    std::array<float, 7> itemStats{};                 ///< Kept with the weapon.
    int itemSlotID = 0;                               ///< Kept with the weapon.
    seven::Ref<seven::Collider2D> itemCollider;       ///< The weapon's own collider; Pickup disables it.
    float wpnID = 0.0f;                               ///< Kept with the weapon.
    float wpnDamage = 0.0f;                           ///< Kept; read by weapon pickups.
    int damageMin = 0;                                ///< Lower bound of the damage roll, included.
    int damageMax = 0;                                ///< Upper bound of the damage roll, excluded.
    int damage = 0;                                   ///< Damage of the last blow, after a critical doubling.
    float wpnSpeed = 0.0f;                            ///< Kept; read by weapon pickups.
    seven::Ref<seven::Collider2D> target;             ///< Collider of the enemy that entered last.
    bool isAttacking = false;                         ///< Kept with the weapon.
    float attackCooldown = 0.0f;                      ///< Kept; read by weapon pickups.
    std::string path = "equipment/weapons/scythe";    ///< Skin name of the weapon's look (kept).
    seven::Ref<seven::SpriteRenderer> spriteRenderer; ///< The weapon's picture; Pickup hides it.
    /// The hero's object, whose PlayerController's run record gives the damage range;
    /// empty: the object tagged "Player". (An object reference: the hero's header includes this one.)
    seven::Ref<seven::GameObject> playerController;
    std::string itemIcon;       ///< Kept with the weapon (content path of a picture).
    bool isPoison = false;      ///< Veles's blessing: every blow poisons.
    bool isElectrified = false; ///< Perun's blessing: every blow electrifies.
    /// The camera's hit feedback, on the object tagged "MainCamera"; required: every blow shakes it.
    seven::Ref<CameraManager> cameraManager;
    float shakeIntensity = 0.03f;                  ///< Shake amplitude of an ordinary blow, world units.
    float shakeIntensityCritical = 0.07f;          ///< Shake amplitude of a critical strike.
    float shakeTime = 0.03f;                       ///< Shake duration of either, seconds.
    bool isCriticalStrike = false;                 ///< Whether the last blow was critical.
    seven::Ref<seven::GameObject> audioPlayer_hit; ///< Carries the AudioManager of the impact sound.

    /// Copies the run record's damage range from the hero into damageMin and damageMax.
    void GetData();
    /// damage = uniform integer in [damageMin, damageMax); equal bounds give that value, and
    /// bounds the wrong way round are swapped rather than refused.
    void RandomDamage();
    /// One chance in five: doubles damage, sets isCriticalStrike and logs the strike.
    void CriticalRoll();
    /// Blows poison from now on, and no longer electrify.
    void GetPoison();
    /// Blows electrify from now on, and no longer poison.
    void GetElectrified();

    /// The blow on `target`: rolls, wounds, sounds, shakes and applies the blessing at once,
    /// then waits 1 s. Started by the trigger area.
    seven::Seq Attack();
    /// Digs the DigSpot on the object of `target` (an alatyr dig spot), then waits 1 s.
    seven::Seq Dig();
    /// 1 s later hides the weapon's picture and disables its collider.
    seven::Seq Pickup();

  protected:
    void start() override;
    void onTriggerEnter(seven::Collider2D& other) override;

  private:
    PlayerController* hero();
};
