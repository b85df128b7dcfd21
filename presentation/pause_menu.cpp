/*
 * Stops and restarts the game for two independent reasons, the open menu (`paused_`) and a hold by
 * another panel (`held_`). Time stops when the first reason begins and restarts when the last one
 * ends, so each entry and exit method checks the other's flag. update() turns a key press into one
 * step back through the panels. The settings operations change the shared settings, save them and
 * rewrite the labels.
 */
#include "presentation/pause_menu.h"

#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input_system.h"
#include "engine/ui/label.h"
#include "hero/player_controller.h"
#include "presentation/touch_layout.h"

using namespace seven;

SEVEN_DESCRIBE(PauseMenu) {
    d.op("Pause", &PauseMenu::Pause);
    d.op("Resume", &PauseMenu::Resume);
    d.op("Toggle", &PauseMenu::Toggle);
    d.op("OpenSettings", &PauseMenu::OpenSettings);
    d.op("CloseSettings", &PauseMenu::CloseSettings);
    d.op("OpenLayoutEditor", &PauseMenu::OpenLayoutEditor);
    d.op("CloseLayoutEditor", &PauseMenu::CloseLayoutEditor);
    d.op("ToMainMenu", &PauseMenu::ToMainMenu);
    d.op("ChangeSetting", &PauseMenu::ChangeSetting);
}
SEVEN_REGISTER_COMPONENT(PauseMenu);

namespace {
// A missing child, or one without a Label, is passed over, so a panel may leave out a row.
void setText(GameObject& root, const char* path, const std::string& text) {
    if (GameObject* o = root.findChild(path))
        if (auto* l = o->getComponent<Label>()) l->text = text;
}
std::string percent(float v) {
    // Rounding before the cast matters: a product that lands just under 60 would otherwise show as
    // 59%.
    return std::to_string(static_cast<int>(std::lround(v * 100.0f))) + "%";
}
// Volumes step by a fifth and wrap from full to silent.
float nextVolume(float v) {
    // Snapping first brings odd values back onto the grid: 0.33 gives 1.65, rounds to 2, and
    // becomes 0.4 + 0.2 = 0.6.
    float n = std::round(v * 5.0f) / 5.0f + 0.2f;
    // The small margin lets 0.8 + 0.2 count as full even if float addition lands slightly above 1.
    // From full, 1.2 wraps to 0.
    return n > 1.001f ? 0.0f : n;
}
} // namespace

PauseMenu* PauseMenu::find(World& world) {
    // The first match in the world's object order wins; inactive and removed objects are passed
    // over.
    for (const auto& o : world.objects())
        if (o->activeInHierarchy() && !o->removed())
            if (auto* m = o->getComponent<PauseMenu>()) return m;
    return nullptr;
}

void PauseMenu::start() {
    for (const char* part : {"PausePanel", "SettingsPanel", "LayoutPanel"})
        if (GameObject* p = gameObject().findChild(part)) p->setActive(false);
    showLabels();
}

void PauseMenu::update() {
    auto& in = world().context().input();
    // An Escape that escapeTaken() claimed for this frame is ignored here, while the pad's Start
    // still counts.
    bool escape = in.wasPressedThisFrame("<Keyboard>/escape") && world().time.frameCount != escapeTakenFrame_;
    if (escape || in.wasPressedThisFrame("<Gamepad>/start")) {
        GameObject* settings = gameObject().findChild("SettingsPanel");
        GameObject* editor = gameObject().findChild("LayoutPanel");
        // The innermost screen is tested first, so one press closes one level. Toggle() covers
        // both the bare menu and the running game.
        if (editor && editor->activeSelf())
            CloseLayoutEditor();
        else if (settings && settings->activeSelf())
            CloseSettings();
        else
            Toggle();
    }
}

void PauseMenu::onDisable() {
    // Without these calls, disabling the menu would leave time at 0 and the hero's controls off.
    // With both flags set, Resume() leaves time stopped and Release() then restarts it.
    if (paused_) Resume();
    Release();
}

void PauseMenu::escapeTaken() {
    // The interface reads the keys before the frame's updates run; this is the frame to come.
    escapeTakenFrame_ = world().time.frameCount + 1;
}

void PauseMenu::stopTime() {
    // A scale already at 0 is not remembered, since restoring it would keep the game frozen. A
    // slow motion of 0.5 comes back as 0.5.
    timeScaleBefore_ = world().time.timeScale > 0.0f ? world().time.timeScale : 1.0f;
    world().time.timeScale = 0.0f;
    holdHero(true);
}

void PauseMenu::restartTime() {
    world().time.timeScale = timeScaleBefore_;
    holdHero(false);
}

void PauseMenu::Hold() {
    // Holds do not nest: two calls to Hold() are ended by one Release().
    if (held_) return;
    held_ = true;
    if (!paused_) stopTime();
    log::info("Game held while a panel is open");
}

void PauseMenu::Release() {
    if (!held_) return;
    held_ = false;
    // While the menu is still open only the flag drops, and Resume() restarts time later.
    if (!paused_) restartTime();
    log::info("Game goes on");
}

void PauseMenu::holdHero(bool held) {
    // The hero is looked up by tag on each call, so no pointer to it is kept between stop and
    // restart.
    if (GameObject* hero = world().findWithTag("Player"))
        if (auto* pc = hero->getComponent<PlayerController>()) pc->setEnabled(!held);
}

void PauseMenu::Pause() {
    if (paused_) return;
    paused_ = true;
    // Under a hold time is already stopped. A second stopTime() would find a scale of 0 and
    // replace the remembered one with 1.
    if (!held_) stopTime();
    if (GameObject* p = gameObject().findChild("PausePanel")) p->setActive(true);
    if (GameObject* b = gameObject().findChild("PauseButton")) b->setActive(false);
    log::info("Game paused");
}

void PauseMenu::Resume() {
    if (!paused_) return;
    paused_ = false;
    if (!held_) restartTime();
    // Resume() can be called from whichever screen is open, so all three panels are closed.
    for (const char* part : {"PausePanel", "SettingsPanel", "LayoutPanel"})
        if (GameObject* p = gameObject().findChild(part)) p->setActive(false);
    if (GameObject* b = gameObject().findChild("PauseButton")) b->setActive(true);
    log::info("Game resumed");
}

void PauseMenu::Toggle() {
    paused_ ? Resume() : Pause();
}

void PauseMenu::OpenSettings() {
    // Pause() shows the menu panel, so it has to run before the panel is hidden below.
    if (!paused_) Pause();
    showLabels();
    if (GameObject* p = gameObject().findChild("PausePanel")) p->setActive(false);
    if (GameObject* p = gameObject().findChild("SettingsPanel")) p->setActive(true);
}

void PauseMenu::CloseSettings() {
    if (GameObject* p = gameObject().findChild("SettingsPanel")) p->setActive(false);
    // Passing `paused_` keeps the menu from appearing when this is called while the game runs.
    if (GameObject* p = gameObject().findChild("PausePanel")) p->setActive(paused_);
}

void PauseMenu::OpenLayoutEditor() {
    if (!paused_) Pause();
    for (const char* part : {"PausePanel", "SettingsPanel"})
        if (GameObject* p = gameObject().findChild(part)) p->setActive(false);
    if (GameObject* p = gameObject().findChild("LayoutPanel")) p->setActive(true);
}

void PauseMenu::CloseLayoutEditor() {
    if (GameObject* p = gameObject().findChild("LayoutPanel")) p->setActive(false);
    if (GameObject* p = gameObject().findChild("SettingsPanel")) p->setActive(paused_);
    showLabels();
}

void PauseMenu::ToMainMenu() {
    if (GameObject* hero = world().findWithTag("Player"))
        if (auto* pc = hero->getComponent<PlayerController>()) pc->SaveToJson();
    // The pause ends before the scene change is requested. If a hold is still on, time stays
    // stopped until Release().
    Resume();
    world().loadScene("MainMenu");
}

void PauseMenu::ChangeSetting(const std::string& which) {
    Settings& s = activeSettings();
    if (which == "music")
        s.musicVolume = nextVolume(s.musicVolume);
    else if (which == "effects")
        s.effectsVolume = nextVolume(s.effectsVolume);
    else if (which == "shake")
        s.screenShake = !s.screenShake;
    else if (which == "flashes")
        s.reducedFlashes = !s.reducedFlashes;
    else if (which == "icons")
        s.iconLabels = !s.iconLabels;
    else if (which == "resetTouch")
        s.touchLayout.clear();
    else {
        log::warning("PauseMenu: no setting named \"" + which + "\"");
        // An unknown name leaves before anything is applied or saved.
        return;
    }
    AudioDevice::setVolumes(s.musicVolume, s.effectsVolume);
    if (which == "resetTouch")
        for (const auto& o : world().objects())
            if (auto* layout = o->getComponent<TouchLayout>()) layout->Apply();
    saveSettings(world().context(), s);
    showLabels();
}

void PauseMenu::showLabels() {
    const Settings& s = activeSettings();
    GameObject& root = gameObject();
    setText(root, "SettingsPanel/Music/Text", "Music  " + percent(s.musicVolume));
    setText(root, "SettingsPanel/Effects/Text", "Effects  " + percent(s.effectsVolume));
    setText(root, "SettingsPanel/Shake/Text", std::string("Screen shake  ") + (s.screenShake ? "on" : "off"));
    setText(root, "SettingsPanel/Flashes/Text",
            std::string("Flashes  ") + (s.reducedFlashes ? "reduced" : "full"));
    setText(root, "SettingsPanel/Icons/Text",
            std::string("Icons with text  ") + (s.iconLabels ? "on" : "off"));
}
