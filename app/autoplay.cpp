#include "app/autoplay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "battle/level_manager.h"
#include "battle/totem_manager.h"
#include "combat/enemy_controller.h"
#include "data/tags.h"
#include "engine/anim/animator.h"
#include "engine/core/find_component.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/physics/physics.h"
#include "hero/player_controller.h"

using namespace seven;

namespace {
constexpr const char* kStick = "<Gamepad>/leftStick";
constexpr const char* kFire = "<Keyboard>/space";
constexpr const char* kDash = "<Keyboard>/shift";
constexpr const char* kHeal = "<Keyboard>/q";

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
} // namespace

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

void AutoPlayer::frame(World& world, input::InputSystem& in, float dt) {
    GameObject* heroObj = world.findWithTag(tags::kPlayer);
    auto* hero = heroObj ? heroObj->getComponent<PlayerController>() : nullptr;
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
    sinceFire_ += dt;
    sinceDrink_ += dt;
    sinceDash_ += dt;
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
    if (inDanger == 0 && !hero->isPerunOn && !hero->isVelesOn) {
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

    if (totem) {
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

    // Walking into a rock: step sideways for a moment.
    Vec2 pos = heroObj->position();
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
    if (stick.length() > 1.0f) stick = stick.normalized();
    in.setControlValue(kStick, stick);
}

void AutoPlayer::recordFrameTime(double ms) {
    ++frames_;
    totalMs_ += ms;
    worstMs_ = std::max(worstMs_, ms);
}

std::string AutoPlayer::summary(World& world) const {
    int waves = wavesCleared_;
    float health = 0.0f;
    if (GameObject* h = world.findWithTag(tags::kPlayer))
        if (auto* pc = h->getComponent<PlayerController>()) health = pc->statsROD.currentHealth;
    char line[256];
    std::snprintf(line, sizeof line,
                  "autoplay: scene %s, waves cleared %d, creatures killed %d, hero health %.0f, frames %lld, "
                  "frame time mean %.3f ms, worst %.3f ms",
                  world.sceneName().c_str(), waves, kills_, health, frames_,
                  frames_ ? totalMs_ / frames_ : 0.0, worstMs_);
    return line;
}
