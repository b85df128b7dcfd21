// The player's settings: volumes, screen shake, flashes, the on-screen controls' layout and the
// icon-and-text look of the controls. They live in their own file in the data folder, never in
// one of the save files, so clearing a run or a save never resets them and a broken settings
// file never touches a save.
//
// File keys ("/Settings.json"): "version" (kSettingsVersion), "musicVolume" and
// "effectsVolume" (0..1), "screenShake" (bool), "reducedFlashes" (bool), "iconLabels" (bool),
// "touchLayout": {"<control object name>": {"anchor": [ax, ay], "offset": [x, y], "scale": s}}:
// the control's middle sits `offset` logical pixels from the point `anchor` (0..1 of the safe
// area; 0 or 1 for a control near an edge) and its size is the scene's times s
// (kTouchScaleMin..kTouchScaleMax). Version 2 placements were measured from the scene's place
// and are dropped on reading (no game of that version could make one).
#pragma once

#include <map>
#include <string>

#include "engine/core/math.h"

namespace seven {
class EngineContext;
}

inline constexpr const char* kSettingsFile = "/Settings.json";
inline constexpr int kSettingsVersion = 3;
inline constexpr float kTouchScaleMin = 0.6f; ///< Smallest size of a placed control (times the scene's).
inline constexpr float kTouchScaleMax = 2.0f; ///< Largest.

/// Where the player moved one on-screen control to and how large they made it. Measured from
/// the edges it was placed near, so a layout made on a 20:9 screen keeps its controls by the
/// same edges at 16:9 or in portrait.
struct TouchPlacement {
    seven::Vec2 anchor{0.5f, 0.5f}; ///< Point of the safe area the offset is measured from (0..1).
    seven::Vec2 offset;             ///< From that point to the control's middle, logical pixels.
    float scale = 1.0f;
    bool operator==(const TouchPlacement&) const = default;
};

struct Settings {
    float musicVolume = 0.8f;
    float effectsVolume = 1.0f;
    bool screenShake = true;
    bool reducedFlashes = false;
    bool iconLabels = false; ///< Language-free look: every control shows its icon with its text.
    std::map<std::string, TouchPlacement> touchLayout;
    bool operator==(const Settings&) const = default;
};

/// Why loadSettings gave what it gave.
enum class SettingsSource {
    File,     ///< Read as written.
    Missing,  ///< No file: defaults.
    Broken,   ///< Not readable as settings: defaults.
    Upgraded, ///< An older version: what it held that is still valid, defaults for the rest.
};

/// Reads the settings from the context's data folder. A missing, broken or older file, or
/// values out of range, give the defaults for what is wrong with one log line saying so; it
/// never writes (the file is written only by saveSettings).
Settings loadSettings(seven::EngineContext& context, SettingsSource* source = nullptr);
/// Writes the settings file (crash-safe). False, logged, when it cannot.
bool saveSettings(seven::EngineContext& context, const Settings& settings);

/// The settings in force in this process: the game loads them at start and the settings screen
/// changes them; shakes, flashes and the control labels read them. Tests put them back after
/// each test.
Settings& activeSettings();

/// The settings as file text, and back (the reader behind loadSettings).
std::string settingsToText(const Settings& settings);
Settings settingsFromText(const std::string& text, SettingsSource& source, std::string& problem);
