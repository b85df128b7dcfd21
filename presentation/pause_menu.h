// The pause menu of the play scenes and its settings screen. Escape, the pad's Start or the
// on-screen pause button open it; it stops game time and the hero's controls until Resume.
// Losing the window's focus opens it too (the application calls pause()), and it stays open
// when the focus comes back.
#pragma once

#include <string>

#include "data/settings.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"

namespace seven {
class World;
}

/// On the root of the "ui/pause_menu" template. Its children: "PauseButton" (always there, top
/// right), "PausePanel" (Resume, Settings, Main menu), "SettingsPanel" (one button per
/// setting that steps through its values, Touch layout, and Back) and "LayoutPanel" (the touch
/// layout editor, touch_layout_editor.h). Changes are saved to the settings file at once and
/// take effect at once. Escape or the pad's Start goes back one screen (the editor to the
/// settings, the settings to the menu), and from the menu resumes.
class PauseMenu : public seven::Behaviour {
    SEVEN_COMPONENT(PauseMenu)
  public:
    /// Opens the menu and stops the game (time scale 0, the hero's controls off). Nothing when
    /// already open.
    void Pause();
    /// Closes the menu (and the settings) and lets the game go on.
    void Resume();
    /// Pause when running, Resume when paused.
    void Toggle();
    /// Shows the settings screen in place of the menu.
    void OpenSettings();
    /// Back from the settings to the menu.
    void CloseSettings();
    /// Shows the touch layout editor in place of the settings.
    void OpenLayoutEditor();
    /// Back from the editor to the settings.
    void CloseLayoutEditor();
    /// Saves as leaving a battle does (the hero's files) and loads "MainMenu".
    void ToMainMenu();
    /// Steps one setting: "music", "effects", "shake", "flashes", "icons" or "resetTouch".
    void ChangeSetting(const std::string& which);

    /// True while the menu (or its settings screen) is open.
    bool paused() const { return paused_; }

    /// Stops game time and the hero's controls as Pause does, without showing the menu, while
    /// a panel the fight must wait for is open (the inventory in a battle). Release lets the
    /// game go on again, unless the menu itself is open then (its Resume does it).
    void Hold();
    void Release();
    /// True between Hold and Release.
    bool held() const { return held_; }

    /// This frame's Escape closed another panel (the interface's Cancel): the menu neither
    /// opens nor closes on it.
    void escapeTaken();

    /// The pause menu of the world's scene, or nullptr when it has none.
    static PauseMenu* find(seven::World& world);

  protected:
    void start() override;
    void update() override;
    void onDisable() override;

  private:
    void holdHero(bool held);
    void showLabels();

    void stopTime();
    void restartTime();

    bool paused_ = false;
    bool held_ = false;
    float timeScaleBefore_ = 1.0f;
    long long escapeTakenFrame_ = -1; // the frame whose Escape was not ours
};
