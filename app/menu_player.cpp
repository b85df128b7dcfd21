/*
 * Turns the current screen into one mouse click at a time, written as control values into the
 * input system. frame() follows the scene, waits until it is uncovered and a short reaction time
 * has passed, then asks choose() for a target and presses it; later frames let the button go.
 * choose() puts the hub visit first and falls back on a fixed choice per screen.
 */
#include "app/menu_player.h"

#include <algorithm>
#include <vector>

#include "engine/core/find_component.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/render/screen_mask.h"
#include "engine/ui/button.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

using namespace seven;

namespace {
constexpr const char* kMouse = "<Mouse>/position";
constexpr const char* kLeft = "<Mouse>/leftButton";
constexpr double kReaction = 0.6; // a person looks before clicking
constexpr double kBetween = 1.2;  // and does not click twice in a blink
constexpr float kHold = 0.08f;    // seconds a click holds the button

// A control a person can see and press.
GameObject* pressable(World& world, const char* name) {
    GameObject* o = world.find(name);
    if (!o) return nullptr;
    auto* b = o->getComponent<Button>();
    return b && b->interactable ? o : nullptr;
}
} // namespace

bool MenuPlayer::playsScene(const std::string& scene) {
    static const char* const kScreens[] = {"MainMenu",      "Menu", "Roadmap",
                                           "LoadingScreen", "Path", "Leaderboard",
                                           "DeathScreen",   "Home", "CharacterCreation"};
    return std::find(std::begin(kScreens), std::end(kScreens), scene) != std::end(kScreens);
}

// A scene without a mask counts as uncovered.
bool MenuPlayer::uncovered(World& world) const {
    auto* mask = findComponent<ScreenMask>(world);
    return !mask || mask->maskAmount() < 0.05f;
}

GameObject* MenuPlayer::choose(World& world) {
    const std::string& s = scene_;
    // control() can change the visit's state, so busyOn() must be asked after it. When the visit
    // gives up a step here, the usual button can be pressed in this same call.
    if (GameObject* v = visit_.control(world, s, world.time.unscaledTime)) return v;
    // While the visit has more to do here (walking about home, a panel opening), wait for it.
    if (visit_.busyOn(s)) return nullptr;
    if (s == "MainMenu") return pressable(world, "PlayButton");
    if (s == "Menu") return pressable(world, series_ ? "SeriesButton" : "StartRunButton");
    if (s == "Home") return pressable(world, "BackButton");
    if (s == "Leaderboard") {
        if (GameObject* o = world.find("YourPosition"))
            if (auto* l = o->getComponent<Label>()) shownStep_ = l->text;
        return pressable(world, "ContinueButton");
    }
    if (s == "Roadmap") {
        if (GameObject* n = pressable(world, "NewRunButton")) return n;
        // The points that may be chosen wear the bobbing arrow.
        std::vector<GameObject*> offered;
        for (const char* name : {"Step0", "Step1U", "Step1L", "Step2U", "Step2L", "Step3U", "Step3L",
                                 "Step4U", "Step4L", "Step5U", "Step5L", "Step6"}) {
            GameObject* p = pressable(world, name);
            GameObject* arrow = p ? p->findChild("Next") : nullptr;
            if (arrow && arrow->activeInHierarchy()) offered.push_back(p);
        }
        // Also guards the draw below, where size() - 1 would wrap round on an empty list.
        if (offered.empty()) return nullptr;
        return offered[std::uniform_int_distribution<std::size_t>(0, offered.size() - 1)(rng_)];
    }
    if (s == "Path") {
        if (GameObject* play = pressable(world, "PlayButton")) return play;
        // If the drawn rock cannot be pressed, nothing is clicked and the next frame draws again.
        std::string rock = "Rock" + std::to_string(std::uniform_int_distribution<int>(0, 2)(rng_));
        return pressable(world, rock.c_str());
    }
    return nullptr; // the loading and death screens go on by themselves
}

void MenuPlayer::frame(World& world, input::InputSystem& in, float dt) {
    double now = world.time.unscaledTime;
    if (world.sceneName() != scene_) {
        scene_ = world.sceneName();
        sceneAt_ = now;
        visibleAt_ = -1.0;
        nextAt_ = 0.0;
    }
    // Comes before the enabled and scene checks, so a press is let go even if its click changed
    // the scene. With frames of 0.03 seconds the third one passes kHold and releases.
    if (holding_ >= 0.0f) {
        holding_ += dt;
        if (holding_ >= kHold) {
            in.setControlValue(kLeft, 0.0f);
            holding_ = -1.0f;
        }
        return;
    }
    if (!enabled_ || (!playsScene(scene_) && !visit_.busyOn(scene_))) return;
    if (visibleAt_ < 0.0) {
        if (!uncovered(world)) return;
        visibleAt_ = now;
    }
    // On a screen uncovered at 10.0 the first click can come at 10.6 and the next one 1.2 seconds
    // after it. A null target sets no wait, so choose() is asked again next frame.
    if (now - visibleAt_ < kReaction || now < nextAt_) return;
    GameObject* target = choose(world);
    if (!target) return;
    Vec2 at = UiRect::rectOf(*target).center();
    in.setControlValue(kMouse, toWindow_ ? toWindow_(at) : at);
    in.setControlValue(kLeft, 1.0f);
    holding_ = 0.0f;
    nextAt_ = now + kBetween;
    clicked_.push_back(target->name);
    log::info("autoplay: clicks " + target->name + " in " + scene_);
}
