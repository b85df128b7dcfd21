/*
 * Turns the settings into JSON text and back, and loads and saves that text as one file in the
 * data folder. loadSettings reads the file and hands it to settingsFromText, which starts from a
 * default Settings and replaces just the values that pass their checks, so one bad value does not
 * cost the others. The source and the problem travel back beside the result and decide which log
 * line is written. Neither loading nor saving touches the object behind activeSettings, so a
 * loaded result takes effect there only when a caller assigns it.
 */
#include "data/settings.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/serial/files.h"

namespace {
using nlohmann::json;

// A number in range, or the default (and a note of what was wrong).
float readVolume(const json& j, const char* key, float fallback, std::string& problem) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    // The type test comes first because get<double>() throws on a string or other non-number. Both
    // 0 and 1 are accepted, 1.5 is not.
    if (!it->is_number() || !std::isfinite(it->get<double>()) || *it < 0.0 || *it > 1.0) {
        // Replaces any earlier note, so with two bad values just the later one reaches the log.
        problem = std::string(key) + " is not a volume from 0 to 1";
        return fallback;
    }
    return it->get<float>();
}

bool readBool(const json& j, const char* key, bool fallback, std::string& problem) {
    auto it = j.find(key);
    if (it == j.end()) return fallback;
    // Strict: 0, 1 and "true" in quotes are refused.
    if (!it->is_boolean()) {
        problem = std::string(key) + " is not true or false";
        return fallback;
    }
    return it->get<bool>();
}

// Two finite numbers.
bool pair(const json* v) {
    return v && v->is_array() && v->size() == 2 && (*v)[0].is_number() && (*v)[1].is_number() &&
           std::isfinite((*v)[0].get<double>()) && std::isfinite((*v)[1].get<double>());
}

void readLayout(const json& j, Settings& s, std::string& problem) {
    auto it = j.find("touchLayout");
    if (it == j.end()) return;
    if (!it->is_object()) {
        problem = "touchLayout is not an object";
        return;
    }
    for (const auto& [name, v] : it->items()) {
        // `contains` goes before [] because [] on a const object needs the key to exist.
        const json* off = v.is_object() && v.contains("offset") ? &v["offset"] : nullptr;
        const json* an = v.is_object() && v.contains("anchor") ? &v["anchor"] : nullptr;
        const json* sc = v.is_object() && v.contains("scale") ? &v["scale"] : nullptr;
        bool ok = pair(off) && pair(an) && sc && sc->is_number();
        TouchPlacement p;
        if (ok) {
            p.offset = {(*off)[0].get<float>(), (*off)[1].get<float>()};
            p.anchor = {(*an)[0].get<float>(), (*an)[1].get<float>()};
            p.scale = sc->get<float>();
            // Tested again after narrowing: 1e300 is finite as a double but not as a float. One
            // part out of range, such as an offset of 5000, drops the whole entry.
            ok = std::isfinite(p.offset.x) && std::isfinite(p.offset.y) && std::abs(p.offset.x) <= 4000.0f &&
                 std::abs(p.offset.y) <= 4000.0f && p.anchor.x >= 0.0f && p.anchor.x <= 1.0f &&
                 p.anchor.y >= 0.0f && p.anchor.y <= 1.0f && p.scale >= kTouchScaleMin &&
                 p.scale <= kTouchScaleMax;
        }
        if (!ok) {
            problem = "touchLayout entry \"" + name + "\" is not a placement";
            continue;
        }
        s.touchLayout[name] = p;
    }
}
} // namespace

// Created on the first call and shared by all callers, so a change through the reference is seen
// everywhere.
Settings& activeSettings() {
    static Settings settings;
    return settings;
}

std::string settingsToText(const Settings& s) {
    // Starts as an object so that an empty layout is written as {} and not null, which readLayout
    // would reject.
    json layout = json::object();
    for (const auto& [name, p] : s.touchLayout)
        layout[name] = {
            {"anchor", {p.anchor.x, p.anchor.y}}, {"offset", {p.offset.x, p.offset.y}}, {"scale", p.scale}};
    json j{{"version", kSettingsVersion},
           {"musicVolume", s.musicVolume},
           {"effectsVolume", s.effectsVolume},
           {"screenShake", s.screenShake},
           {"reducedFlashes", s.reducedFlashes},
           {"iconLabels", s.iconLabels},
           {"touchLayout", layout}};
    return j.dump(1);
}

Settings settingsFromText(const std::string& text, SettingsSource& source, std::string& problem) {
    Settings s;
    // With exceptions turned off, bad text gives a discarded value instead of a throw.
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        source = SettingsSource::Broken;
        problem = "not a JSON object";
        return s;
    }
    // Version 1 kept one "volume" for everything and had no touch layout; version 2 measured
    // placements from the scene's place (none was ever written: it had no layout editor).
    int version = j.contains("version") && j["version"].is_number_integer() ? j["version"].get<int>() : 1;
    // A missing or non-integer version has counted as 1 and takes the oldest path. A file from a
    // newer game stays File and is read with the newest rules known here.
    source = version < kSettingsVersion ? SettingsSource::Upgraded : SettingsSource::File;
    if (version > kSettingsVersion)
        problem = "written by a newer game (version " + std::to_string(version) + ")";
    if (version < 2) {
        float v = readVolume(j, "volume", s.effectsVolume, problem);
        // The one old volume goes to the effects; music takes it only if it is lower than the
        // music default, so an upgrade never makes music louder than that default.
        s.musicVolume = std::min(s.musicVolume, v);
        s.effectsVolume = v;
    } else {
        s.musicVolume = readVolume(j, "musicVolume", s.musicVolume, problem);
        s.effectsVolume = readVolume(j, "effectsVolume", s.effectsVolume, problem);
        if (version >= 3)
            readLayout(j, s, problem);
        else if (j.contains("touchLayout") && j["touchLayout"].is_object() && !j["touchLayout"].empty())
            problem = "touch placements of version 2 dropped";
    }
    s.screenShake = readBool(j, "screenShake", s.screenShake, problem);
    s.reducedFlashes = readBool(j, "reducedFlashes", s.reducedFlashes, problem);
    s.iconLabels = readBool(j, "iconLabels", s.iconLabels, problem);
    return s;
}

Settings loadSettings(seven::EngineContext& context, SettingsSource* sourceOut) {
    std::string path = context.dataFolder().path(kSettingsFile);
    SettingsSource source = SettingsSource::Missing;
    Settings s;
    std::string text, problem;
    if (!seven::files::exists(path)) {
        seven::log::info("Settings: no " + path + ", using the defaults");
    } else if (std::string error; !seven::files::readAllText(path, text, &error)) {
        // A file that exists but cannot be read counts as Broken, not Missing, and `s` keeps its
        // defaults.
        source = SettingsSource::Broken;
        seven::log::warning("Settings: cannot read " + path + " (" + error + "), using the defaults");
    } else {
        s = settingsFromText(text, source, problem);
        if (source == SettingsSource::Broken)
            seven::log::warning("Settings: " + path + " is broken (" + problem + "), using the defaults");
        else if (source == SettingsSource::Upgraded)
            seven::log::info("Settings: " + path + " is from an older game; kept what is still valid" +
                             (problem.empty() ? "" : " (" + problem + ")"));
        else if (!problem.empty())
            seven::log::warning("Settings: " + path + ": " + problem + "; that value is back at its default");
    }
    if (sourceOut) *sourceOut = source;
    return s;
}

bool saveSettings(seven::EngineContext& context, const Settings& settings) {
    std::string path = context.dataFolder().path(kSettingsFile);
    std::string error;
    // Writes directly, not through the context's save writer. On failure the settings in memory
    // stay as they are.
    if (seven::files::writeAllText(path, settingsToText(settings), &error)) return true;
    seven::log::warning("Settings: cannot write " + path + " (" + error + ")");
    return false;
}
