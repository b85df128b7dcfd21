/*
 * Checks how skeleton JSON becomes SkeletonData: the parsed content, the forms of a colour, and
 * what happens to faulty input. A fault in the structure gives empty data and a log line naming
 * the source, while an unknown name inside a skin or clip drops just that entry. LogCapture
 * collects the log lines for these checks during its lifetime. The last test compares data read
 * ahead by a worker with the same files read directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "engine/core/content_dir.h"
#include "engine/core/log.h"
#include "engine/skeleton/figure_mesh.h"
#include "engine/skeleton/skeleton_json.h"
#include "tests/skeleton/test_figures.h"

using namespace seven;

namespace {
// Collects log lines from construction to destruction. The callback keeps a pointer to this
// object, so it must stay where it was made. Captures don't nest: the destructor removes the
// current one and does not put back an earlier one.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        log::setQuiet(true);
        log::setCapture([this](std::string_view m, bool) { lines.emplace_back(m); });
    }
    ~LogCapture() {
        log::setCapture(nullptr);
        log::setQuiet(false);
    }
    bool any(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};
} // namespace

TEST(SkeletonJson, ReadsBonesSlotsSkinsAndClips) {
    auto d = testfig::data();
    ASSERT_EQ(d->bones.size(), 4u);
    EXPECT_EQ(d->bones[d->findBone("head")].parent, d->findBone("torso"));
    // The setup scale of the bone, not the scale keys of the swing clip.
    EXPECT_FLOAT_EQ(d->bones[d->findBone("arm")].setup.scaleX, 2.0f);
    ASSERT_EQ(d->slots.size(), 3u);
    EXPECT_EQ(d->slots[2].name, "weapon") << "slots keep their draw order";
    EXPECT_EQ(d->skins.size(), 4u) << "the default skin is kept apart";
    const Animation* swing = d->findAnimation("swing");
    ASSERT_NE(swing, nullptr);
    EXPECT_FLOAT_EQ(swing->duration, 1.0f);
    EXPECT_FLOAT_EQ(d->findAnimation("wave")->duration, 2.0f) << "duration defaults to the last key";
    const Attachment* stick = d->findSkin("stick")->attachment(d->findSlot("weapon"), "weapon");
    ASSERT_NE(stick, nullptr);
    // Four points make two triangles, and each of the four outline edges is a quad of two more: 2
    // + 4 * 2 = 10.
    EXPECT_EQ(stick->triangleCount(), 2 + 8) << "a quad and its four outline edges";
}

TEST(SkeletonJson, ColoursInEveryForm) {
    struct Case {
        const char* json;
        bool ok;
        Color expected;
    };
    // Accepted are "#rrggbb" and "#rrggbbaa" with digits in either case, and arrays of three or
    // four numbers. Without an alpha part the colour is opaque; "80" as alpha is 128 / 255. The
    // rejected ones lack the #, have the wrong length, hold a digit that isn't hex or an item that
    // isn't a number, or are a bare number.
    const Case cases[] = {
        {R"("#ff8000")", true, Color::hex(0xff8000)},
        {R"("#FF800080")", true, Color::hex(0xff8000, 128 / 255.0f)},
        {R"([0.5, 0.25, 1])", true, Color{0.5f, 0.25f, 1.0f, 1.0f}},
        {R"([0.5, 0.25, 1, 0.5])", true, Color{0.5f, 0.25f, 1.0f, 0.5f}},
        {R"("ff8000")", false, {}},
        {R"("#ff80")", false, {}},
        {R"("#gg8000")", false, {}},
        {R"([1, "a", 1])", false, {}},
        {R"(12)", false, {}},
    };
    for (const Case& c : cases) {
        Color out;
        EXPECT_EQ(parseColor(nlohmann::json::parse(c.json), out), c.ok) << c.json;
        if (c.ok) {
            EXPECT_EQ(out, c.expected) << c.json;
        }
    }
}

TEST(SkeletonJson, BrokenDataLogsTheSourceAndGivesAnEmptySkeleton) {
    // Each document breaks one rule: no object at the top, no bones, an unknown parent, a repeated
    // bone name, text as a coordinate, a slot on an unknown bone, a bad colour, an unknown shape
    // type, an odd count of point numbers, keys that are no array, and an unknown ease.
    const char* cases[] = {
        R"([])",
        R"({"bones": []})",
        R"({"bones": [{"name": "a", "parent": "ghost"}]})",
        R"({"bones": [{"name": "a"}, {"name": "a"}]})",
        R"({"bones": [{"name": "a", "x": "far"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "nope"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "color": "red"}]})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
            "skins": {"k": {"s": {"x": {"type": "star"}}}}})",
        R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
            "skins": {"k": {"s": {"x": {"points": [0, 0, 1]}}}}})",
        R"({"bones": [{"name": "a"}], "animations": {"c": {"bones": {"a": {"rotate": {"time": 0}}}}}})",
        R"({"bones": [{"name": "a"}], "animations": {"c": {"bones": {"a": {"rotate": [{"ease": "bouncy"}]}}}}})",
    };
    for (const char* text : cases) {
        // Made anew for each case, so a line logged for an earlier document can't satisfy this
        // one.
        LogCapture cap;
        auto d = parseSkeletonData(nlohmann::json::parse(text), "skeletons/broken");
        EXPECT_TRUE(d->empty()) << text;
        EXPECT_TRUE(cap.any("skeletons/broken")) << text;
        // Empty data must still work further on: a skeleton without bones can be updated and
        // meshed, and gives no triangles.
        Skeleton sk(d);
        sk.updateWorldTransform();
        FigureMesh mesh;
        mesh.build(sk);
        EXPECT_EQ(mesh.triangleCount(), 0);
    }
}

TEST(SkeletonJson, UnknownNamesInSkinsAndClipsAreSkippedWithAWarning) {
    LogCapture cap;
    auto d = parseSkeletonData(nlohmann::json::parse(R"({
        "bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}],
        "skins": {"k": {"s": {"x": {"type": "ellipse"}}, "ghost": {"x": {"type": "ellipse"}}}},
        "animations": {"c": {"bones": {"nobody": {"rotate": [{"time": 1, "angle": 5}]}},
                             "slots": {"nothing": {"attachment": [{"time": 0, "name": "x"}]}}}}})"),
                               "skeletons/partial");
    EXPECT_FALSE(d->empty());
    // The entry for slot "ghost" is dropped and the one for slot "s" stays. The clip also
    // survives, though both of its timelines name something unknown.
    EXPECT_EQ(d->findSkin("k")->size(), 1u);
    ASSERT_NE(d->findAnimation("c"), nullptr);
    EXPECT_TRUE(cap.any("ghost"));
    EXPECT_TRUE(cap.any("nobody"));
    EXPECT_TRUE(cap.any("nothing"));
}

TEST(SkeletonJson, MissingOrInvalidFileLogsItsPath) {
    {
        LogCapture cap;
        auto d = loadSkeletonFile("/tmp/sevenstep-no-such-skeleton.json");
        EXPECT_TRUE(d->empty());
        EXPECT_TRUE(cap.any("/tmp/sevenstep-no-such-skeleton.json"));
    }
    {
        const std::string path = testing::TempDir() + "bad_skeleton.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the file is read back. The text stops inside the array, which makes it invalid
        // JSON.
        std::ofstream(path) << "{ \"bones\": [ ";
        LogCapture cap;
        EXPECT_TRUE(loadSkeletonFile(path)->empty());
        EXPECT_TRUE(cap.any(path));
    }
}

// Read ahead or read when asked for, a figure gets the same data: every skeleton of the game
// is looked up while the worker is still reading (some lookups come before it, some after),
// and compared with the file read directly. Clearing the cache midway stops the worker cleanly.
TEST(SkeletonJson, ReadAheadGivesTheDataOfTheFile) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(contentDir() + "/skeletons"))
        if (e.path().extension() == ".json") names.push_back(e.path().filename().string());
    // Guards against a wrong or nearly empty content folder, where the loop below would pass
    // without comparing much.
    ASSERT_GT(names.size(), 3u);
    // Directory order is unspecified; sorting makes the order of lookups the same on each run.
    std::sort(names.begin(), names.end());
    LogCapture cap;
    // Drops what earlier tests loaded, so that the lookups can't be answered from old entries.
    clearSkeletonCache();
    prefetchSkeletonData(contentDir());
    clearSkeletonCache(); // while the worker is busy
    // Reading ahead has to start again after it was cut short.
    prefetchSkeletonData(contentDir());
    for (const auto& name : names) {
        auto ahead = loadSkeletonData("skeletons/" + name);
        auto direct = loadSkeletonFile(contentDir() + "/skeletons/" + name);
        ASSERT_TRUE(ahead && direct) << name;
        // A second lookup must return the same object, not an equal copy.
        EXPECT_EQ(ahead.get(), loadSkeletonData("skeletons/" + name).get()) << name << " is shared once made";
        ASSERT_EQ(ahead->bones.size(), direct->bones.size()) << name;
        for (std::size_t i = 0; i < ahead->bones.size(); ++i)
            EXPECT_EQ(ahead->bones[i].name, direct->bones[i].name) << name;
        EXPECT_EQ(ahead->slots.size(), direct->slots.size()) << name;
        EXPECT_EQ(ahead->skins.size(), direct->skins.size()) << name;
        EXPECT_EQ(ahead->animations.size(), direct->animations.size()) << name;
    }
    clearSkeletonCache();
}
