// The built-in player's visit to the hub, made once per game before the first run: on a first
// start it makes a hero (random choices, a name); it walks through the home village, confirms
// the tutorial, talks one villager's story to its end, harvests a ripe bed and leaves by the
// gate; back in the hub it pays into the blacksmith; in its first battle it equips something
// from the inventory. Then the run goes on as before.
//
// It works as a person would: it reads what the screen shows (the panels, the controls, where
// the villagers and the ripe beds are) and answers with the stick and with mouse clicks made
// by MenuPlayer; it never calls the game's operations. A step whose screen has no control for
// it is skipped with one "autoplay:" log line, so a game without that piece still plays on.
#pragma once

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/input/text_edit.h"

namespace seven {
class World;
}
class PlayerController;

class HubVisit {
  public:
    /// Off, the player goes straight from the hub onto the road (the visit is done).
    void setEnabled(bool on) { enabled_ = on; }
    /// Whether this game started without a hero (no hero file in the data folder): the visit
    /// then begins by making one.
    void setFirstStart(bool first) { firstStart_ = first; }
    /// Seeds its choices (the look, the name) so a seeded game plays the same way.
    void seed(unsigned value) { rng_.seed(value); }

    /// The control to click on `scene` now for the visit, or nullptr (then the menus do what
    /// they always do). Called by MenuPlayer once the screen has uncovered.
    seven::GameObject* control(seven::World& world, const std::string& scene, double now);
    /// Whether the visit has something left to do on `scene` (the menus then wait for it).
    bool busyOn(const std::string& scene) const;
    /// The stick in "Home": the way to the next thing to do there (zero when standing).
    seven::Vec2 stick(seven::World& world, float dt);
    /// In a battle whose fight is over: whether the hands go to the inventory now (the visit
    /// still wants to equip something and the first backpack holds it). Skips the step, with
    /// its log line, when the backpack is empty or the battle has no inventory.
    bool wantsToEquip(seven::World& world, const PlayerController& hero);
    /// What the player typed this frame (the hero's name), for the interface's text field.
    std::vector<seven::TextEdit> takeTyped() { return std::exchange(typed_, {}); }

    /// The steps made so far, by name, in order ("hero", "tutorial", "talk", "harvest", ...).
    const std::vector<std::string>& done() const { return done_; }

  private:
    enum class Home { Tutorial, Talk, Harvest, Leave, Over };
    enum class Smith { Open, Row, Pay, Close, Over };
    enum class Equip { Open, Slot, Equip, Close, Over };
    seven::GameObject* creationControl(seven::World& world);
    seven::GameObject* smithControl(seven::World& world);
    seven::GameObject* equipControl(seven::World& world);
    void finish(const char* step);
    void skip(const char* step, const std::string& why);
    bool wantsHero() const { return enabled_ && firstStart_ && !heroMade_; }
    bool wantsHome() const { return enabled_ && home_ != Home::Over; }
    seven::Vec2 walkTo(seven::World& world, seven::Vec2 feet, seven::Vec2 goal);
    seven::GameObject* ripeBed(seven::World& world) const;

    bool enabled_ = true;
    bool firstStart_ = false;
    bool heroMade_ = false;
    Home home_ = Home::Tutorial;
    seven::Ref<seven::GameObject> talkingTo_; // the villager walked to
    seven::Ref<seven::GameObject> bed_;       // the ripe bed walked to
    bool storyOpen_ = false;                  // the dialogue panel has shown
    float stepFor_ = 0.0f;                    // seconds spent on the current step
    float standing_ = 0.0f;                   // seconds stood by the villager
    std::vector<std::string> done_;
    int creationClicks_ = 0; // look arrows still to click
    int creationStep_ = 0;   // 0 arrows, 1 name field, 2 typed, 3 done pressed
    Smith smith_ = Smith::Open;
    Equip equip_ = Equip::Open;
    int equipSlot_ = 0;          // the backpack slot chosen, from 1
    bool openAsked_ = false;     // the inventory is still to be opened
    double fightOverAt_ = -1.0;  // unscaled time this battle's fight was seen over
    int battlesWithoutPack_ = 0; // battles that ended with nothing in the backpack
    std::vector<seven::TextEdit> typed_;
    std::mt19937 rng_{20261};
};
