// The settings file: what a missing, broken or older file gives, and that it stays apart from
// the ten save files.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "data/save_files.h"
#include "data/settings.h"
#include "tests/core/log_capture.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {
// The temporary stream closes at the end of the statement, so the bytes are on disk before a test
// loads the file. Binary mode writes them unchanged, which the exact comparisons with readFile
// rely on.
void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}
// A file that cannot be opened reads as an empty string, so an empty result does not prove that
// the file exists.
std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// One row of the table: what stands in the settings file before loading, and the source and values
// that loading must then report.
struct FileCase {
    const char* what;
    const char* text; // nullptr: no file at all
    SettingsSource source;
    float musicVolume;
    float effectsVolume;
    bool screenShake;
};
} // namespace

TEST(SettingsFile, MissingBrokenOrOldFilesGiveDefaultsWithOneLogLine) {
    // The expected fallback volumes come from a default-constructed Settings, so the table follows
    // a change of those defaults. The expected screenShake is written out as true and would need
    // editing.
    Settings d;
    // Faults inside a well-formed object cost only the value concerned: a musicVolume of 7 falls
    // back to the default while the effectsVolume of 0.5 beside it is kept, and the source is
    // still File. The old single volume of 0.3 fills both volumes.
    const FileCase cases[] = {
        {"missing", nullptr, SettingsSource::Missing, d.musicVolume, d.effectsVolume, true},
        {"empty", "", SettingsSource::Broken, d.musicVolume, d.effectsVolume, true},
        {"cut short", R"({"version": 2, "musicVolume": 0.)", SettingsSource::Broken, d.musicVolume,
         d.effectsVolume, true},
        {"not an object", "[1, 2]", SettingsSource::Broken, d.musicVolume, d.effectsVolume, true},
        {"old single volume", R"({"volume": 0.3, "screenShake": false})", SettingsSource::Upgraded, 0.3f,
         0.3f, false},
        {"volume out of range", R"({"version": 3, "musicVolume": 7, "effectsVolume": 0.5})",
         SettingsSource::File, d.musicVolume, 0.5f, true},
        {"wrong type", R"({"version": 3, "screenShake": "no", "musicVolume": 0.1})", SettingsSource::File,
         0.1f, d.effectsVolume, true},
        {"touch placements of version 2",
         R"({"version": 2, "musicVolume": 0.4, "touchLayout": {"FireButton": {"offset": [-30, 10], "scale": 1.5}}})",
         SettingsSource::Upgraded, 0.4f, d.effectsVolume, true},
        {"a placement with no anchor",
         R"({"version": 3, "effectsVolume": 0.2, "touchLayout": {"FireButton": {"offset": [-30, 10], "scale": 1.5}}})",
         SettingsSource::File, d.musicVolume, 0.2f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::TestContext ctx;
        std::string path = ctx.dataFolder().path(kSettingsFile);
        // An empty text still creates a file, and only nullptr skips it; that is what separates
        // the Missing row from the empty Broken one.
        if (c.text) writeFile(path, c.text);
        // Capturing starts just before the load, and the count of one line below depends on it.
        test::LogCapture log;
        SettingsSource source{};
        Settings s = loadSettings(ctx, &source);
        EXPECT_EQ(source, c.source);
        EXPECT_FLOAT_EQ(s.musicVolume, c.musicVolume);
        EXPECT_FLOAT_EQ(s.effectsVolume, c.effectsVolume);
        EXPECT_EQ(s.screenShake, c.screenShake);
        EXPECT_TRUE(s.touchLayout.empty()) << "no placement here is usable";
        // This must be an ASSERT because the next line indexes the first entry. A failure here
        // ends the whole test, so later rows do not run.
        ASSERT_EQ(log.lines.size(), 1u) << "one line says what happened";
        EXPECT_NE(log.lines[0].find("Settings"), std::string::npos) << log.lines[0];
        // Reading never writes: a broken file stays for the player to look at.
        if (c.text)
            EXPECT_EQ(readFile(path), c.text);
        else
            EXPECT_FALSE(std::filesystem::exists(path));
    }
}

TEST(SettingsFile, SavedSettingsReadBackWithTheTouchLayout) {
    test::TestContext ctx;
    Settings s;
    s.musicVolume = 0.25f;
    s.effectsVolume = 0.5f;
    s.screenShake = false;
    s.reducedFlashes = true;
    s.iconLabels = true;
    s.touchLayout["AttackButton"] = {{1.0f, 1.0f}, {-140.0f, -112.5f}, 1.4f};
    // The smallest allowed scale is used on purpose: the limit itself must be accepted, or this
    // placement would be dropped on reading.
    s.touchLayout["Stick"] = {{0.0f, 0.5f}, {160.0f, -30.0f}, kTouchScaleMin};
    ASSERT_TRUE(saveSettings(ctx, s));
    // Set up after the save, so the empty log below speaks for loading alone: a current, sound
    // file is read without a word.
    test::LogCapture log;
    SettingsSource source{};
    EXPECT_EQ(loadSettings(ctx, &source), s);
    EXPECT_EQ(source, SettingsSource::File);
    EXPECT_TRUE(log.lines.empty());
}

TEST(SettingsFile, ABadTouchPlacementIsDroppedAndTheRestKept) {
    SettingsSource source{};
    std::string problem;
    // Each of the four bad entries has one fault: a scale of 40, an anchor of 3, text in place of
    // a number, or no offset at all.
    Settings s = settingsFromText(R"({"version": 3, "touchLayout": {
        "Good": {"anchor": [1, 0], "offset": [-10, 20], "scale": 1.2},
        "Huge": {"anchor": [1, 0], "offset": [0, 0], "scale": 40},
        "OffTheScreen": {"anchor": [3, 0], "offset": [0, 0], "scale": 1},
        "NotANumber": {"anchor": [1, 0], "offset": ["a", 0], "scale": 1},
        "NoOffset": {"anchor": [0, 0], "scale": 1}}})",
                                  source, problem);
    ASSERT_EQ(s.touchLayout.size(), 1u);
    EXPECT_EQ(s.touchLayout.at("Good"), (TouchPlacement{{1.0f, 0.0f}, {-10.0f, 20.0f}, 1.2f}));
    // The problem is reported even though the settings are used, so a dropped placement does not
    // go unnoticed.
    EXPECT_FALSE(problem.empty());
}

TEST(SettingsFile, NeverTouchesTheTenSaveFiles) {
    test::TestContext ctx;
    const char* saves[] = {
        kHeroDataFile,     kHeroStatsRodFile, kHeroStatsRodResetFile, kSkinDataFile,  kSkinResetDataFile,
        kCraftingDataFile, kRoadmapDataFile,  kLeaderboardDataFile,   kChestDataFile, kTutorialDataFile};
    for (const char* name : saves) {
        ASSERT_STRNE(name, kSettingsFile);
        // Each save holds its own name, so a file overwritten with another's content would show up
        // as well as a damaged one.
        writeFile(ctx.dataFolder().path(name), std::string("{\"save\": \"") + name + "\"}");
    }
    test::LogCapture log;
    // A broken settings file is read, replaced and read again; the saves stay byte for byte.
    writeFile(ctx.dataFolder().path(kSettingsFile), "{broken");
    loadSettings(ctx);
    Settings s;
    s.musicVolume = 0.1f;
    s.iconLabels = true;
    s.touchLayout["FireButton"] = {{0.0f, 1.0f}, {200.0f, -150.0f}, 1.5f};
    ASSERT_TRUE(saveSettings(ctx, s));
    EXPECT_EQ(loadSettings(ctx), s);
    for (const char* name : saves)
        EXPECT_EQ(readFile(ctx.dataFolder().path(name)), std::string("{\"save\": \"") + name + "\"}") << name;
    // Ten saves and one settings file make 11. Only regular files directly in the folder are
    // counted, so a temporary file left there by saving would make it 12.
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(ctx.dataDir()))
        files += e.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 11) << "the ten saves and the settings file, no temporary left";
}
