// The player's settings: volumes, screen shake, flashes, the on-screen controls' layout and the
// icon-and-text look of the controls. They live in their own file in the data folder, never in
// one of the save files, so clearing a run or a save never resets them and a broken settings
// file never touches a save.
//
// File keys ("/Settings.json"): "version" (kSettingsVersion), "musicVolume" and
// "effectsVolume" (0..1), "screenShake" (bool), "reducedFlashes" (bool), "iconLabels" (bool),
// "touchLayout": {"<control object name>": {"offset": [x, y], "scale": s}}, offsets in logical
// pixels from where the scene puts the control, scale 0.6..2.
#pragma once

#include <map>
#include <string>

#include "engine/core/math.h"

namespace seven {
class EngineContext;
}

inline constexpr const char* kSettingsFile = "/Settings.json";
inline constexpr int kSettingsVersion = 2;

/// Where the player moved one on-screen control to and how large they made it.
struct TouchPlacement {
    seven::Vec2 offset;
    float scale = 1.0f;
    bool operator==(const TouchPlacement&) const = default;
};

struct Settings {
    float musicVolume = 0.8f;
    float effectsVolume = 1.0f;
    bool screenShake = true;
    bool reducedFlashes = false;
    bool iconLabels = false; ///< Controls show an icon with a short text instead of text alone.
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
