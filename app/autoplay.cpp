#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "battle/item_pickups.h"
#include "battle/level_manager.h"
#include "battle/spawn.h"
#include "battle/teleports.h"
#include "battle/totem_manager.h"
#include "combat/enemy_controller.h"
#include "combat/hazards.h"
#include "data/save_files.h"
#include "data/tags.h"
#include "engine/anim/animator.h"
#include "engine/core/find_component.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/nav/nav_grid.h"
#include "engine/physics/physics.h"
#include "hero/player_controller.h"
#include "hub/chest_manager.h"

using namespace seven;

namespace {
constexpr const char* kStick = "<Gamepad>/leftStick";
constexpr const char* kFire = "<Keyboard>/space";
constexpr const char* kDash = "<Keyboard>/shift";
constexpr const char* kHeal = "<Keyboard>/q";
constexpr float kHeroRadius = 0.35f; // room the hero's body needs on the walk grid

// The way out a player would pick: of sixteen directions, the one that ends farthest from the
// creatures without running into a wall or a rock.
Vec2 bestEscape(World& world, Vec2 feet, const std::vector<Vec2>& threats) {
    Vec2 best{0.0f, 1.0f};
    float bestScore = -1e9f;
    for (int i = 0; i < 16; ++i) {
        float a = 6.2831853f * static_cast<float>(i) / 16.0f;
        Vec2 dir{std::cos(a), std::sin(a)};
        auto hit = world.physics().raycast(feet + Vec2{0.0f, 0.3f}, dir, 2.2f);
        float free = hit && !hit.collider->attachedRigidbody() ? hit.distance : 2.2f;
        // Other creatures' bodies are not walls: only static obstacles shorten the way.
        Vec2 end = feet + dir * free;
        float score = free * 2.0f;
        for (Vec2 t : threats)
            score += std::min(Vec2::distance(end, t), 4.0f);
        score -= end.length() * 0.08f; // a little pull toward the middle of the level
        if (score > bestScore) {
            bestScore = score;
            best = dir;
        }
    }
    return best;
}

// What a piece of equipment is worth to a player reading its numbers; nothing worn is worth less
// than anything.
float worth(const Item* it) {
    if (!it) return -1.0f;
    return static_cast<float>(it->health + 3 * it->armor + 2 * it->dodge + 2 * it->luck +
                              2 * (it->damageMin + it->damageMax) + 4 * it->criticalDamage) +
           100.0f * (it->haste + it->movementSpeed) + 0.001f * static_cast<float>(it->value);
}

template <class C> std::vector<C*> shown(World& world) {
    std::vector<C*> out;
    for (auto& o : world.objects())
        if (!o->removed() && o->activeInHierarchy())
            if (auto* c = o->getComponent<C>()) out.push_back(c);
    return out;
}

// Spikes and traps are walked around: one that lies close ahead turns the stick aside, to
// the side away from it (never backwards, so a planned way is kept).
Vec2 aroundHazards(World& world, Vec2 feet, Vec2 stick) {
    if (stick.length() < 0.05f) return stick;
    Vec2 dir = stick.normalized();
    Vec2 turn;
    auto avoid = [&](GameObject& h) {
        Vec2 at = h.position() + Vec2{0.0f, 0.3f};
        Vec2 to = at - (feet + Vec2{0.0f, 0.3f});
        float d = to.length();
        if (d > 1.6f || d < 1e-4f) return;
        float ahead = Vec2::dot(dir, to / d);
        if (ahead < 0.7f) return;
        Vec2 side{-dir.y, dir.x};
        float s = Vec2::dot(side, to) > 0.0f ? -1.0f : 1.0f;
        turn += side * (s * (1.6f - d));
    };
    for (auto* sp : shown<Spike>(world))
        avoid(sp->gameObject());
    for (auto* t : shown<TrapController>(world))
        avoid(t->gameObject());
    return turn.length() > 0.0f ? (dir + turn * 1.5f).normalized() * stick.length() : stick;
}
} // namespace

bool AutoPlayer::tapFire(input::InputSystem& in) {
    // A key still held from the last tap is let go first; the tap comes a frame later.
    if (fireDown_) return false;
    press(in, kFire, true);
    sinceFire_ = 0.0f;
    sinceAct_ = 0.0f;
    return true;
}

Vec2 AutoPlayer::leaveTheLevel(World& world, input::InputSystem& in, PlayerController& hero, Vec2 feet,
                               float dt) {
    // Standing on the spot while its offer does not show (another area's leave cleared it, or
    // it lit up under the hero): a player steps out and in again.
    if (stepOut_ > 0.0f) {
        stepOut_ -= dt;
        // Each try leaves by another side, so a neighbouring area crossed on the way back in
        // (whose leave would clear the offer again) is not crossed every time.
        Vec2 out = feet - stepFrom_;
        out = out.length() > 1e-3f ? out.normalized() : Vec2{1.0f, 0.0f};
        for (int k = 0; k < stepOutTries_ % 4; ++k)
            out = Vec2{-out.y, out.x};
        return out;
    }
    // `reach`: how near the goal the hero must be for its offer to show. The way there goes
    // round walls and rocks (the walk grid's route), not into them.
    auto walkTo = [&](Vec2 goal, float reach = 0.35f) {
        Vec2 to = goal - feet;
        // Pressed against something on the way (the chest standing on the portal's ring): the
        // spot reached is as near as it gets.
        if (stillFor_ > 1.0f) {
            stillFor_ = 0.0f;
            stepOut_ = 0.6f;
            stepFrom_ = goal;
            ++stepOutTries_;
        }
        if (to.length() > 0.6f) {
            // The body sits 0.3 above the feet; the route is planned for the body.
            const Vec2 body{0.0f, 0.3f};
            NavPath path = NavGrid::of(world).findPath(feet + body, goal + body, kHeroRadius);
            if (path.found()) {
                Vec2 next = path.corners.front() - body;
                if (Vec2::distance(next, feet) < 0.2f && path.corners.size() > 1)
                    next = path.corners[1] - body;
                if (Vec2::distance(next, feet) > 0.05f) return (next - feet).normalized();
            }
        }
        if (to.length() < reach) {
            atGoal_ += dt;
            if (atGoal_ > 0.6f) {
                atGoal_ = 0.0f;
                stepOut_ = 0.6f;
                stepFrom_ = goal;
                ++stepOutTries_;
            }
        } else {
            atGoal_ = 0.0f;
        }
        return to.length() > 0.25f ? to.normalized() : to * 2.0f;
    };

    // A chest pressed open: count it once it has opened.
    if (GameObject* c = openingChest_.get())
        if (auto* cm = c->getComponent<ChestManager>(); cm && cm->hasbeenOpened) {
            ++chestsOpened_;
            openingChest_.reset();
        }
    // A reward being taken: it is gone once taken; one still lying a moment later is tried again.
    if (!takingName_.empty() && !takingPickup_) {
        taken_.push_back(takingName_);
        takingName_.clear();
    } else if (!takingName_.empty() && sinceAct_ > 1.5f) {
        takingName_.clear();
        takingPickup_.reset();
    }
    if (openingChest_ && sinceAct_ > 2.0f) openingChest_.reset();

    // 1. A closed chest is opened.
    for (ChestManager* cm : shown<ChestManager>(world)) {
        if (cm->hasbeenOpened) continue;
        GameObject& chest = cm->gameObject();
        Vec2 at = chest.position();
        // From behind the chest the lid hides the opening: come round to its front first.
        if (feet.y > at.y + 0.1f) {
            float side = feet.x >= at.x ? 1.0f : -1.0f;
            if (std::fabs(feet.x - at.x) < 1.3f) return walkTo(at + Vec2{side * 1.6f, feet.y - at.y});
            return walkTo(at + Vec2{side * 1.6f, -0.5f});
        }
        if (hero.fireID == 4 && hero.itemToUse.get() == &chest) {
            if (sinceAct_ > 0.5f) {
                if (tapFire(in)) openingChest_.reset(&chest);
            }
            return {};
        }
        // Stand in front of it, below its lid.
        return walkTo(at + Vec2{0.0f, -0.45f});
    }
    if (openingChest_) return {}; // the lid is still coming up

    // 2. A reward on the ground: taken when worth it.
    GameObject* bestPickup = nullptr;
    float bestDistance = 1e9f;
    for (auto& o : world.objects()) {
        if (o->removed() || !o->activeInHierarchy()) continue;
        auto* offer = o->getComponent<ItemPickupBase>();
        if (!offer || !offer->offeredItem()) continue;
        if (std::any_of(passedOver_.begin(), passedOver_.end(), [&](auto& r) { return r.get() == o.get(); }))
            continue;
        const Item* it = offer->offeredItem();
        bool drink = o->getComponent<pickupConsumable>() != nullptr;
        if (!drink) {
            bool slotOk = it->itemType >= 0 && it->itemType < 6;
            if (!slotOk ||
                worth(it) <= worth(hero.statsROD.equipment[static_cast<std::size_t>(it->itemType)].get())) {
                passedOver_.emplace_back(o.get());
                continue;
            }
        }
        float d = Vec2::distance(o->position(), feet);
        if (d < bestDistance) {
            bestDistance = d;
            bestPickup = o.get();
        }
    }
    if (bestPickup) {
        if (hero.itemToPickup.get() == bestPickup && (hero.fireID == 1 || hero.fireID == 3)) {
            if (sinceAct_ > 0.5f && takingName_.empty() && tapFire(in)) {
                const Item* it = bestPickup->getComponent<ItemPickupBase>()->offeredItem();
                takingPickup_.reset(bestPickup);
                takingName_ = it->name + (hero.fireID == 3 ? " (drunk)" : "");
            }
            return {};
        }
        return walkTo(bestPickup->position() + Vec2{0.0f, 0.3f});
    }

    // 3. The lit portal: step in and leave.
    for (Spawn* portal : shown<Spawn>(world)) {
        if (!portal->isTeleportActive) continue;
        Vec2 at = portal->gameObject().position();
        if (hero.fireID == 2) {
            if (sinceAct_ > 1.0f) tapFire(in);
            return {};
        }
        // Its ring may lie under the chest: anywhere inside its reach will do.
        return walkTo(at, 0.7f);
    }
    // 4. In a level series, the way on: the level-count teleport once it shows.
    for (teleportManager* way : shown<teleportManager>(world))
        return walkTo(way->gameObject().position() + Vec2{0.0f, 0.3f});
    // Nothing to do yet (the chest comes two seconds after the last kill).
    return feet.length() > 2.0f ? (-feet).normalized() * 0.6f : Vec2{};
}

void AutoPlayer::press(input::InputSystem& in, const char* path, bool down) {
    bool& state = path == kFire ? fireDown_ : path == kDash ? dashDown_ : healDown_;
    if (state == down) return;
    state = down;
    in.setControlValue(path, down ? 1.0f : 0.0f);
}

void AutoPlayer::releaseAll(input::InputSystem& in) {
    press(in, kFire, false);
    press(in, kDash, false);
    press(in, kHeal, false);
    in.setControlValue(kStick, Vec2{});
}

void AutoPlayer::followRuns(World& world, PlayerController* hero) {
    const std::string& scene = world.sceneName();
    double now = world.time.unscaledTime;
    bool changed = scene != scene_;
    if (changed) {
        if (scene_ == "Leaderboard" && inRun_) {
            // The run is over once its leaderboard has been read and left.
            run_.steps = menus_.leaderboardStep();
            run_.kills = kills_ - killsAtStart_;
            run_.seconds = now - runStart_;
            runs_.push_back(run_);
            inRun_ = false;
            ++runsOver_;
            const Run& r = runs_.back();
            std::printf("run %d: steps reached %s, battles won %d, creatures killed %d, %s, time %.1f s\n",
                        static_cast<int>(runs_.size()), r.steps.c_str(), r.battlesWon, r.kills,
                        r.fell ? "fell" : "completed", r.seconds);
            std::fflush(stdout);
        }
        scene_ = scene;
        battleCounted_ = false;
        if (scene == "Roadmap" && !inRun_) {
            inRun_ = true;
            run_ = Run{};
            runStart_ = now;
            killsAtStart_ = kills_;
        }
    }
    if (!inRun_) return;
    if (hero && hero->isDead) run_.fell = true;
    if (!battleCounted_)
        if (auto* m = findComponent<LevelManager>(world); m && m->isFightFinished) {
            ++run_.battlesWon;
            battleCounted_ = true;
        }
}

std::string AutoPlayer::runsReport() const {
    int completed = 0, battles = 0, kills = 0;
    double seconds = 0.0, steps = 0.0;
    std::string list;
    for (const Run& r : runs_) {
        completed += r.fell ? 0 : 1;
        battles += r.battlesWon;
        kills += r.kills;
        seconds += r.seconds;
        steps += std::atof(r.steps.c_str());
        list += (list.empty() ? "" : ", ") + r.steps;
    }
    char line[320];
    std::snprintf(line, sizeof line,
                  "runs: %d played, %d completed, %d fell; steps reached %s (mean %.1f); battles won %d; "
                  "creatures killed %d; time %.1f s",
                  static_cast<int>(runs_.size()), completed, static_cast<int>(runs_.size()) - completed,
                  list.empty() ? "-" : list.c_str(), runs_.empty() ? 0.0 : steps / runs_.size(), battles,
                  kills, seconds);
    return line;
}

void AutoPlayer::frame(World& world, input::InputSystem& in, float dt) {
    GameObject* heroObj = world.findWithTag(tags::kPlayer);
    auto* hero = heroObj ? heroObj->getComponent<PlayerController>() : nullptr;
    followRuns(world, hero);
    if (!sawStart_) {
        // A person knows whether they have played before; the game keeps a hero file once they have.
        sawStart_ = true;
        std::error_code ec;
        menus_.visit().setFirstStart(!std::filesystem::exists(kHeroDataSave.path(world.context()), ec));
    }
    if (MenuPlayer::playsScene(world.sceneName())) {
        // Between battles the hands are on the mouse; the hero is not steered, except on the
        // walk about home.
        releaseAll(in);
        if (world.sceneName() == "Home") in.setControlValue(kStick, menus_.visit().stick(world, dt));
        menus_.frame(world, in, dt);
        return;
    }
    if (auto* m = findComponent<LevelManager>(world)) {
        // The banner says so when a wave falls; remember it past the end of the scene.
        int cleared = m->isFightFinished ? 2 : std::max(0, m->waveNum - 1);
        wavesCleared_ = std::max(wavesCleared_, cleared);
    }

    // Count kills as creatures fall: a player sees them die.
    std::vector<GameObject*> alive;
    for (GameObject* e : world.findAllWithTag(tags::kEnemy)) {
        auto* ec = e->getComponent<EnemyController>();
        if (!ec) continue;
        if (!ec->isDead) {
            alive.push_back(e);
        } else if (std::none_of(counted_.begin(), counted_.end(), [e](auto& r) { return r.get() == e; })) {
            counted_.erase(std::remove_if(counted_.begin(), counted_.end(), [](auto& r) { return !r; }),
                           counted_.end());
            counted_.emplace_back(e);
            ++kills_;
        }
    }

    if (!hero || hero->isDead) {
        releaseAll(in);
        return;
    }
    // Once the fight is over and a reward waits in the backpack, the first battle's hands go
    // to the inventory to put it on.
    // The last click (the inventory's Close) is let go before the hands go back to the hero.
    if (auto* m = findComponent<LevelManager>(world);
        menus_.holdingClick() || (m && m->isFightFinished && menus_.visit().wantsToEquip(world, *hero))) {
        releaseAll(in);
        menus_.frame(world, in, dt);
        return;
    }
    sinceFire_ += dt;
    sinceDrink_ += dt;
    sinceDash_ += dt;
    sinceAct_ += dt;
    const auto& run = hero->statsROD;

    // Keys are tapped: whatever was pressed last frame is let go first.
    if (dashDown_) press(in, kDash, false);
    if (healDown_) press(in, kHeal, false);

    // Drink when low and a jar is left.
    if (run.currentHealth < run.maxHealth * 0.4f && run.honeyJarStatus > 0 && sinceDrink_ > 2.6f) {
        press(in, kHeal, true);
        sinceDrink_ = 0.0f;
    }

    // What a player sees of each creature: where it is, how far it reaches, and whether it is
    // winding up a blow (and how long ago that began).
    const double now = world.time.time;
    struct Seen {
        GameObject* obj;
        Vec2 center;
        float reach;
        bool striking; // its blow is about to land or landing
        bool soon;     // it is winding up
    };
    std::vector<Seen> seen;
    for (GameObject* e : alive) {
        auto* ec = e->getComponent<EnemyController>();
        auto it = std::find_if(windups_.begin(), windups_.end(), [e](auto& w) { return w.first.get() == e; });
        if (ec->isAttacking && it == windups_.end()) windups_.push_back({Ref<GameObject>(e), now});
        if (!ec->isAttacking && it != windups_.end()) windups_.erase(it);
        it = std::find_if(windups_.begin(), windups_.end(), [e](auto& w) { return w.first.get() == e; });
        float windup = ec->creature ? static_cast<float>(ec->creature->attackSpeed) : 0.0f;
        double t = it != windups_.end() ? now - it->second : -1.0;
        Seen v{e, e->position() + Vec2{0.0f, 0.4f}, ec->inRangeDistance, false, false};
        // Light blows are taken on the chin while health is good; heavy ones are dodged.
        bool heavy = !ec->creature || ec->creature->damage >= 12 || run.currentHealth < run.maxHealth * 0.5f;
        v.striking = heavy && t >= 0.0 && t > windup - 0.3 && t < windup + 0.9;
        v.soon = t >= 0.0 && t > windup - 0.7 && t < windup + 0.9;
        seen.push_back(v);
    }
    windups_.erase(std::remove_if(windups_.begin(), windups_.end(), [](auto& w) { return !w.first; }),
                   windups_.end());

    const Vec2 feet = heroObj->position();
    Vec2 stick;
    LevelManager* director = nullptr;
    director = findComponent<LevelManager>(world);
    bool fightOver = director && director->isFightFinished && seen.empty();
    const Seen* target = nullptr;
    float best = 1e9f;
    Vec2 danger;
    int inDanger = 0, crowd = 0;
    for (const auto& v : seen) {
        float d = Vec2::distance(v.obj->position(), feet);
        // Prefer the nearest, a little more the ones already hurt (they fall sooner).
        if (d < best) {
            best = d;
            target = &v;
        }
        if (d < 2.4f) ++crowd;
        if (v.striking && d < v.reach + 0.45f) {
            danger += (feet - v.obj->position()).normalized();
            ++inDanger;
        }
    }

    if (run.currentStamina < 26.0f) resting_ = true;
    if (run.currentStamina > 60.0f) resting_ = false;

    // A lit totem is worth a detour when no blow is coming and no blessing is on.
    GameObject* totem = nullptr;
    if (!fightOver && inDanger == 0 && !hero->isPerunOn && !hero->isVelesOn) {
        float bestTotem = 9.0f;
        for (auto& o : world.objects()) {
            if (!o->activeInHierarchy() || o->removed()) continue;
            auto* tm = o->getComponent<TotemManager>();
            if (!tm) continue;
            auto* anim = o->getComponentInChildren<Animator>();
            if (anim && anim->getBool("isTotemOff")) continue;
            float d = Vec2::distance(o->position(), feet);
            if (d < bestTotem) {
                bestTotem = d;
                totem = o.get();
            }
        }
    }

    // A fight that goes nowhere (the hero wedged between a rock and a wall while a creature
    // waits on the other side): a player walks off toward open ground for a moment.
    float standing = 0.0f;
    for (const auto& v : seen)
        if (auto* ec = v.obj->getComponent<EnemyController>()) standing += ec->CurrentHealth;
    // Wounds that lead to no kill for long do not count as getting anywhere.
    if (seen.empty() || kills_ != lastKills_ || (standing != lastStanding_ && noProgress_ < 12.0f)) {
        if (seen.empty() || kills_ != lastKills_) noProgress_ = 0.0f;
        lastStanding_ = standing;
        lastKills_ = kills_;
    }
    if (!seen.empty()) noProgress_ += dt;
    if (noProgress_ > 20.0f) {
        // Out on open ground the creatures come to the hero instead.
        noProgress_ = 0.0f;
        wander_ = 5.0f;
        wanderTo_ = Vec2{static_cast<float>(rng_() % 9) - 4.0f, static_cast<float>(rng_() % 7) - 3.0f};
    }
    if (wander_ > 0.0f && !fightOver) {
        wander_ -= dt;
        Vec2 to = wanderTo_ - feet;
        stick = to.length() > 0.3f ? to.normalized() : Vec2{};
    } else if (fightOver) {
        stick = leaveTheLevel(world, in, *hero, feet, dt);
    } else if (totem) {
        stick = (totem->position() - feet).normalized();
    } else if (!target) {
        // Nothing to fight: drift back toward the middle of the level and wait.
        stick = feet.length() > 2.0f ? (-feet).normalized() * 0.6f : Vec2{};
    } else if (inDanger > 0) {
        // A blow is coming: step out of its reach.
        std::vector<Vec2> threats;
        for (const auto& v : seen)
            if (Vec2::distance(v.obj->position(), feet) < 4.0f) threats.push_back(v.obj->position());
        stick = bestEscape(world, feet, threats);
        bool cornered = inDanger >= 2 || crowd >= 3;
        if (cornered && run.currentStamina > 16.0f && sinceDash_ > 1.2f) {
            press(in, kDash, true);
            sinceDash_ = 0.0f;
        }
    } else {
        // Stand beside the target so that the hit box on that side covers it.
        float side = target->center.x >= feet.x ? 1.0f : -1.0f;
        Vec2 spot{target->center.x - side * 0.95f, target->center.y - 0.5f};
        // A creature against a wall or a rock leaves no room on this side: take the other.
        NavGrid& grid = NavGrid::of(world);
        Vec2 other{target->center.x + side * 0.95f, spot.y};
        if (!grid.walkable(spot + Vec2{0.0f, 0.3f}, kHeroRadius) &&
            grid.walkable(other + Vec2{0.0f, 0.3f}, kHeroRadius)) {
            side = -side;
            spot = other;
        }
        spot = grid.nearestWalkable(spot + Vec2{0.0f, 0.3f}, kHeroRadius, 1.5f) - Vec2{0.0f, 0.3f};
        Vec2 to = spot - feet;
        Vec2 rel = target->center - (feet + Vec2{side * 0.8f, 0.5f});
        bool covered = std::fabs(rel.x) < 0.9f && std::fabs(rel.y) < 0.95f;
        bool facing = (side > 0.0f) == hero->isFacingRight;
        if (resting_) {
            std::vector<Vec2> threats;
            for (const auto& v : seen)
                if (Vec2::distance(v.obj->position(), feet) < 4.0f) threats.push_back(v.obj->position());
            stick = best < 3.5f ? bestEscape(world, feet, threats) : Vec2{};
        } else if (covered && facing) {
            stick = Vec2{side * 0.05f, 0.0f};
            if (!fireDown_ && sinceFire_ > 0.34f && !target->soon) {
                press(in, kFire, true);
                sinceFire_ = 0.0f;
            }
        } else if (covered) {
            stick = Vec2{side * 0.4f, 0.0f}; // turn toward it
        } else {
            stick = to.length() > 0.3f ? to.normalized() : to * 3.0f;
        }
    }
    // Let go of fire soon after each press (a release inside 0.3 s does not swing again).
    if (fireDown_ && sinceFire_ > 0.08f) press(in, kFire, false);

    stick = aroundHazards(world, feet, stick);

    // Walking into a rock: step sideways for a moment.
    Vec2 pos = heroObj->position();
    stillFor_ = Vec2::distance(pos, lastPos_) < 0.01f ? stillFor_ + dt : 0.0f;
    if (stick.length() > 0.5f && Vec2::distance(pos, lastPos_) < 0.01f)
        stuckTime_ += dt;
    else
        stuckTime_ = 0.0f;
    lastPos_ = pos;
    if (stuckTime_ > 0.25f) {
        sidestep_ = 0.6f;
        sidestepSign_ = -sidestepSign_;
        stuckTime_ = 0.0f;
    }
    if (sidestep_ > 0.0f) {
        sidestep_ -= dt;
        stick = Vec2{-stick.y, stick.x} * sidestepSign_ + stick * 0.3f;
    }
    // A marked retreat ends the run: a player steers clear of it, whatever else it is doing.
    for (TeleportManager* retreat : shown<TeleportManager>(world)) {
        Vec2 away = feet - retreat->gameObject().position();
        float d = away.length();
        if (d > 2.6f || d < 1e-3f) continue;
        Vec2 out = away * (1.0f / d);
        float toward = -(stick.x * out.x + stick.y * out.y);
        if (toward > 0.0f) stick += out * toward;
        stick += out * (2.6f - d) * 0.8f;
    }
    if (stick.length() > 1.0f) stick = stick.normalized();
    in.setControlValue(kStick, stick);
}

void AutoPlayer::recordFrameTime(double ms, bool loadedScene) {
    frameStats_.add(ms, loadedScene);
}

std::string AutoPlayer::summary(World& world) const {
    int waves = wavesCleared_;
    float health = 0.0f;
    if (GameObject* h = world.findWithTag(tags::kPlayer))
        if (auto* pc = h->getComponent<PlayerController>()) health = pc->statsROD.currentHealth;
    const FrameStats& f = frameStats_;
    char line[384];
    std::snprintf(
        line, sizeof line,
        "autoplay: scene %s, waves cleared %d, creatures killed %d, chests opened %d, rewards taken "
        "%d, hero health %.0f, frames %lld, frame time mean %.3f ms, worst %.3f ms, worst play frame "
        "%.0f ms, P50 %.3f ms, P99 %.3f ms",
        world.sceneName().c_str(), waves, kills_, chestsOpened_, static_cast<int>(taken_.size()), health,
        f.frames(), f.meanMs(), f.worstMs(), f.worstPlayMs(), f.percentileMs(50), f.percentileMs(99));
    return line;
}
