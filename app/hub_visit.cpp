/*
 * Decides where to click and where to walk during the hub visit through small state machines,
 * leaving the clicking and moving to its callers. control() returns the object to press on the
 * current scene and stick() the walking direction in "Home". The two share home_, talkingTo_, bed_
 * and standing_, so control() depends on stick() being run to get past the tutorial, the talk and
 * the harvest. In battle, wantsToEquip() starts the equip sequence and equipControl() steps
 * through it.
 */
#include "app/hub_visit.h"

#include <algorithm>

#include "data/tags.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_grid.h"
#include "engine/ui/button.h"
#include "hero/player_controller.h"
#include "hub/garden_manager.h"

using namespace seven;

namespace {
constexpr float kHeroRadius = 0.35f;  // room the hero's body needs on the walk grid
constexpr float kTalkSide = 1.0f;     // a villager's talk area is 1.4 round its feet
constexpr float kWaitForTalk = 6.0f;  // seconds stood by a villager before giving up
constexpr float kLookAtBed = 1.0f;    // seconds at a ripe bed before pressing HARVEST
constexpr float kStepLimit = 45.0f;   // seconds any one step of the walk may take
const Vec2 kBody{0.0f, 0.3f};         // the body sits this far above the feet
constexpr int kVillageSearch = 40000; // cells: a way round the whole village is found

// A control shown on the screen that can be pressed.
GameObject* shownButton(World& world, const std::string& name) {
    GameObject* o = world.find(name);
    if (!o || !o->activeInHierarchy()) return nullptr;
    auto* b = o->getComponent<Button>();
    return b && b->interactable ? o : nullptr;
}
} // namespace

// Records the step in done_, while skip() only logs it. Both restart the step clock but leave the
// state alone, so the caller must move its own machine on.
void HubVisit::finish(const char* step) {
    done_.emplace_back(step);
    log::info(std::string("autoplay: ") + step + " done");
    stepFor_ = 0.0f;
}

namespace {
constexpr int kEquipBattles = 7; // a whole run
} // namespace

void HubVisit::skip(const char* step, const std::string& why) {
    log::info(std::string("autoplay: ") + step + " skipped: " + why);
    stepFor_ = 0.0f;
}

// Tells MenuPlayer to hold back its usual click. The hub stays busy until the smith is over, or
// the run would start first. In battle, Open is not busy because no piece has been picked yet.
bool HubVisit::busyOn(const std::string& scene) const {
    if (!enabled_) return false;
    if (scene == "MainMenu" || scene == "CharacterCreation") return wantsHero();
    if (scene == "Home") return wantsHome();
    if (scene == "Menu") return wantsHome() || smith_ != Smith::Over;
    if (scene == "Battle") return equip_ != Equip::Over && equip_ != Equip::Open;
    return false;
}

GameObject* HubVisit::control(World& world, const std::string& scene, double /*now*/) {
    if (!enabled_) return nullptr;
    // Counts a battle once, on the first call from another scene after wantsToEquip() stamped its
    // end; clearing the stamp stops a second count. Six battles without a backpack item leave the
    // step open and the seventh closes it, while "Leaderboard" closes it at any count.
    if (scene != "Battle" && fightOverAt_ >= 0.0 && equip_ == Equip::Open) {
        // Rewards for empty slots are put on at once; only a second piece for a slot waits in
        // the pack, so the step waits for the battles of the run that follow.
        fightOverAt_ = -1.0;
        if (++battlesWithoutPack_ >= kEquipBattles || scene == "Leaderboard") {
            skip("equip", "no battle of the run left anything in the backpack to put on");
            equip_ = Equip::Over;
        }
    }
    if (scene == "MainMenu") {
        if (!wantsHero()) return nullptr;
        if (!world.context().scenes().has("CharacterCreation")) {
            skip("hero", "this game has no character creation");
            heroMade_ = true;
            return nullptr;
        }
        return shownButton(world, "NewHeroButton");
    }
    if (scene == "CharacterCreation") return wantsHero() ? creationControl(world) : nullptr;
    if (scene == "Battle") return equipControl(world);
    if (scene == "Menu") {
        // Must come before the wantsHome() test below, which would otherwise press HomeButton and
        // send the hero back.
        if (home_ == Home::Leave) {
            // Back from home through the gate.
            home_ = Home::Over;
            finish("home");
        }
        if (wantsHero()) {
            heroMade_ = true; // the creation screen led here
            finish("hero");
        }
        if (wantsHome()) {
            if (GameObject* b = shownButton(world, "HomeButton")) return b;
            skip("home", "the hub shows no way home");
            home_ = Home::Over;
        }
        return smithControl(world);
    }
    if (scene != "Home" || !wantsHome()) return nullptr;
    switch (home_) {
    case Home::Tutorial:
        return shownButton(world, "ApproveButton");
    case Home::Talk:
        // An open story is paged on before Talk is considered. Only stick() raises standing_, so
        // Talk waits until the hero has reached the villager.
        if (GameObject* c = shownButton(world, "ContinueButton")) return c;
        if (talkingTo_ && standing_ > 0.0f) return shownButton(world, "TalkButton");
        return nullptr;
    case Home::Harvest:
        if (GameObject* b = bed_.get())
            if (auto* g = b->getComponent<GardenManager>())
                // A person takes in the ripe bed a moment before pressing.
                if (GameObject* h = g->harvestButton.get();
                    h && h->activeInHierarchy() && standing_ > kLookAtBed)
                    return shownButton(world, h->name);
        return nullptr;
    // Returning null for the door does not free the menus: busyOn() stays true, which keeps
    // MenuPlayer from pressing BackButton while the hero walks.
    case Home::Leave:
        // With no gate to walk through, the button does it.
        return world.find("DoorToMenu") ? nullptr : shownButton(world, "BackButton");
    case Home::Over:
        return nullptr;
    }
    return nullptr;
}

// Finds the ripe bed nearest to the hero, or null. A bed whose plant is switched off is passed
// over, because stick() reads that same sign as a finished harvest. With no hero each distance is
// 0, so the first ripe bed wins.
GameObject* HubVisit::ripeBed(World& world) const {
    // A person sees the ripe look; the bed says the same through its ready state.
    GameObject* heroObj = world.findWithTag(tags::kPlayer);
    GameObject* best = nullptr;
    float bestD = 1e9f;
    for (auto& o : world.objects()) {
        if (o->removed() || !o->activeInHierarchy()) continue;
        auto* g = o->getComponent<GardenManager>();
        if (!g || !g->isSeedReady) continue;
        GameObject* p = g->plant.get();
        if (p && !p->activeSelf()) continue;
        float d = heroObj ? Vec2::distance(o->position(), heroObj->position()) : 0.0f;
        if (d < bestD) {
            bestD = d;
            best = o.get();
        }
    }
    return best;
}

// Works out the stick afresh on each call. The path is searched for the body point, 0.3 above the
// feet, and its corners are lowered by kBody before they are compared with the feet. Within 0.6 of
// the goal, or with no path, it heads straight there.
Vec2 HubVisit::walkTo(World& world, Vec2 feet, Vec2 goal) {
    Vec2 to = goal - feet;
    if (to.length() < 0.15f) return {};
    NavGrid& grid = NavGrid::of(world);
    // No creature keeps the village's grid up to date; the walker does.
    grid.updateOnce(world.time.frameCount);
    // Pressed against a fence end: first back out to where the body fits.
    if (!grid.walkable(feet + kBody, kHeroRadius)) {
        Vec2 free = grid.nearestWalkable(feet + kBody, kHeroRadius, 2.0f) - kBody;
        if (Vec2::distance(free, feet) > 0.05f) return (free - feet).normalized();
    }
    if (to.length() > 0.6f) {
        NavPath path = grid.findPath(feet + kBody, goal + kBody, kHeroRadius, kVillageSearch);
        if (path.found()) {
            Vec2 next = path.corners.front() - kBody;
            // A corner within 0.2 counts as reached, so the hero aims at the next one instead of
            // hanging about it.
            if (Vec2::distance(next, feet) < 0.2f && path.corners.size() > 1) next = path.corners[1] - kBody;
            if (Vec2::distance(next, feet) > 0.05f) return (next - feet).normalized();
        }
    }
    // Eases in without a jump: at 0.4 the scaled stick has length 0.4 * 2.5 = 1.0, equal to the
    // full push, and at 0.2 it is 0.5.
    return to.length() > 0.4f ? to.normalized() : to * 2.5f;
}

Vec2 HubVisit::stick(World& world, float dt) {
    if (!enabled_ || world.sceneName() != "Home" || !wantsHome()) return {};
    GameObject* heroObj = world.findWithTag(tags::kPlayer);
    if (!heroObj) return {};
    // Game time stops while a panel waits: so does the walk.
    if (world.time.timeScale <= 0.0f && home_ != Home::Tutorial) return {};
    const Vec2 feet = heroObj->position();
    stepFor_ += dt;

    if (home_ == Home::Tutorial) {
        if (world.find("ApproveButton") && world.find("TutorialPanel")) return {};
        // With the clock starting at zero, a first call that finds no panel has one frame on it,
        // say 0.016, and means already read. A panel that stood for two seconds leaves about 2, so
        // the step counts as done.
        if (stepFor_ < 0.05f)
            skip("tutorial", "no panel shows (already read)");
        else
            finish("tutorial");
        home_ = Home::Talk;
        return {};
    }

    if (home_ == Home::Talk) {
        bool open = shownButton(world, "ContinueButton") != nullptr;
        if (open) storyOpen_ = true;
        // storyOpen_ remembers that Continue was shown, so its absence now means the story has
        // ended, not that it has yet to begin.
        if (storyOpen_ && !open) {
            finish("talk");
            home_ = Home::Harvest;
            return {};
        }
        if (!talkingTo_) {
            GameObject* nearest = nullptr;
            float bestD = 1e9f;
            for (GameObject* v : world.findAllWithTag(tags::kNpc)) {
                float d = Vec2::distance(v->position(), feet);
                if (v->activeInHierarchy() && d < bestD) {
                    bestD = d;
                    nearest = v;
                }
            }
            if (!nearest) {
                skip("talk", "no villager in Home");
                home_ = Home::Harvest;
                return {};
            }
            talkingTo_.reset(nearest);
            stepFor_ = 0.0f;
        }
        GameObject* v = talkingTo_.get();
        // Beside the villager, facing them, well inside their talk area.
        Vec2 stand = v ? v->position() + Vec2{kTalkSide, -0.2f} : feet;
        // The stand point is about 1.02 from the villager's feet (1.0 across, 0.2 down). With the
        // 0.3 slack the hero is at most 1.32 away, inside the 1.4 talk area.
        bool there = Vec2::distance(feet, stand) < 0.3f;
        if (!there && stepFor_ < kStepLimit) return walkTo(world, feet, stand);
        if (there) standing_ += dt;
        // Gives up after 45 seconds in all or 6 beside the villager, but not once the story has
        // opened, however long it takes.
        if (!storyOpen_ && (stepFor_ > kStepLimit || standing_ > kWaitForTalk)) {
            skip("talk", "no Talk control showed by " + (v ? v->name : std::string("the villager")));
            home_ = Home::Harvest;
        }
        return {};
    }

    if (home_ == Home::Harvest) {
        if (!bed_) {
            GameObject* b = ripeBed(world);
            if (!b) {
                skip("harvest", "no ripe bed");
                home_ = Home::Leave;
                return {};
            }
            bed_.reset(b);
            stepFor_ = 0.0f;
            // Time left over from the talk could already exceed kLookAtBed, and the bed would be
            // pressed with no pause.
            standing_ = 0.0f;
        }
        auto* g = bed_->getComponent<GardenManager>();
        GameObject* plant = g ? g->plant.get() : nullptr;
        if (!g || (plant && !plant->activeSelf())) {
            finish("harvest");
            home_ = Home::Leave;
            return {};
        }
        if (stepFor_ > kStepLimit) {
            skip("harvest", "the bed " + bed_->name + " could not be harvested");
            home_ = Home::Leave;
            return {};
        }
        // In front of the bed, where the hero is drawn over it and still stands in its area.
        Vec2 stand = bed_->position() + Vec2{0.0f, -0.25f};
        if (Vec2::distance(feet, stand) < 0.3f) {
            standing_ += dt;
            return {};
        }
        return walkTo(world, feet, stand);
    }

    // The step ends in control(), when it next sees "Menu". With no door the stick stays at zero
    // and control() offers BackButton.
    if (home_ == Home::Leave) {
        if (GameObject* door = world.find("DoorToMenu"))
            return walkTo(world, feet, door->position() + Vec2{0.0f, 0.3f});
    }
    return {};
}

namespace {
// creationControl() draws indexes with fixed bounds, 0 to 6 for these seven kinds and 0 to 7 for
// the eight names, so a change to either list needs its bound changed too.
const char* const kLookKinds[] = {"Hair", "Head", "Mouth", "Body", "Eyelashes", "Moustache", "Avatar"};
const char* const kNames[] = {"Miroslava", "Yarik",      "Olesya", "Bogdan",
                              "Zlata",     "Svyatoslav", "Lada",   "Ratibor"};
} // namespace

GameObject* HubVisit::creationControl(World& world) {
    // A few arrows, as a person tries the looks; then the name; then Done.
    if (creationStep_ == 0) {
        // Zero means the count is not drawn yet. It is lowered before the test, so a draw of 4
        // gives three arrow presses and the fourth call moves on to the name. An arrow that is not
        // shown ends the looks early.
        if (creationClicks_ == 0) creationClicks_ = std::uniform_int_distribution<int>(4, 9)(rng_);
        if (--creationClicks_ > 0) {
            const char* kind = kLookKinds[std::uniform_int_distribution<int>(0, 6)(rng_)];
            std::string arrow = std::string(kind) + (rng_() % 2 ? "Right" : "Left");
            if (GameObject* a = shownButton(world, arrow)) return a;
        }
        creationStep_ = 1;
    }
    if (creationStep_ == 1) {
        creationStep_ = 2;
        if (GameObject* field = world.find("NameBox")) return field;
        skip("hero name", "the creation screen has no name field");
    }
    if (creationStep_ == 2) {
        // The field is editing since the click: type the name and press Enter.
        std::string name = kNames[std::uniform_int_distribution<int>(0, 7)(rng_)];
        typed_.push_back(seven::TextEdit::insert(name));
        typed_.push_back(seven::TextEdit::key(seven::TextEdit::Kind::Submit));
        log::info("autoplay: the hero is named " + name);
        creationStep_ = 3;
        return nullptr;
    }
    if (GameObject* done = shownButton(world, "DoneButton")) return done;
    skip("hero", "the creation screen has no Done control");
    heroMade_ = true;
    return nullptr;
}

// Gives at most one press per call. The state moves on before a control is returned, so no press
// is repeated, and a missing row or pay button falls through to the next case in the same call.
GameObject* HubVisit::smithControl(World& world) {
    switch (smith_) {
    case Smith::Open:
        if (GameObject* b = shownButton(world, "BlacksmithButton")) {
            smith_ = Smith::Row;
            return b;
        }
        skip("blacksmith", "the hub shows no blacksmith");
        smith_ = Smith::Over;
        return nullptr;
    case Smith::Row:
        smith_ = Smith::Pay;
        if (GameObject* row = shownButton(world, "BSItem0")) return row;
        [[fallthrough]];
    case Smith::Pay:
        smith_ = Smith::Close;
        if (GameObject* pay = shownButton(world, "PayButton")) return pay;
        skip("blacksmith", "the forge shows nothing to pay into");
        [[fallthrough]];
    case Smith::Close:
        smith_ = Smith::Over;
        finish("blacksmith");
        return shownButton(world, "BlacksmithCloseButton");
    case Smith::Over:
        return nullptr;
    }
    return nullptr;
}

// Stays true from Slot to Close, so the hands remain on the inventory until equipControl() reaches
// Over.
bool HubVisit::wantsToEquip(World& world, const PlayerController& hero) {
    if (!enabled_ || equip_ == Equip::Over) return false;
    if (equip_ != Equip::Open) return true;
    const auto& pack = hero.statsROD.backpack1;
    // Stamped even when the backpack proves empty, since control() counts such battles by it.
    if (fightOverAt_ < 0.0) fightOverAt_ = world.time.unscaledTime;
    for (std::size_t i = 0; i < pack.size(); ++i)
        if (pack[i]) {
            if (!world.find("InfoButton")) {
                skip("equip", "the battle shows no inventory");
                equip_ = Equip::Over;
                return false;
            }
            // Slots are named from 1: index 2 becomes "BackpackSlot3".
            equipSlot_ = static_cast<int>(i) + 1;
            equip_ = Equip::Slot;
            openAsked_ = true;
            return true;
        }
    return false;
}

GameObject* HubVisit::equipControl(World& world) {
    switch (equip_) {
    case Equip::Open:
    case Equip::Over:
        return nullptr;
    case Equip::Slot:
        // Slot takes two calls: the first uses up openAsked_ to open the inventory, the second
        // presses the backpack slot.
        if (openAsked_) {
            openAsked_ = false;
            return shownButton(world, "InfoButton");
        }
        equip_ = Equip::Equip;
        if (GameObject* slot = shownButton(world, "BackpackSlot" + std::to_string(equipSlot_))) return slot;
        [[fallthrough]];
    case Equip::Equip:
        equip_ = Equip::Close;
        if (GameObject* e = shownButton(world, "EquipButton")) return e;
        skip("equip", "the inventory shows no equip control");
        [[fallthrough]];
    case Equip::Close:
        equip_ = Equip::Over;
        finish("equip");
        if (GameObject* c = shownButton(world, "CloseButton")) return c;
        return shownButton(world, "InfoButton");
    }
    return nullptr;
}
