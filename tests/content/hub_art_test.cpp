// The home hub's art and content: the looks that character creation steps through are real skins
// of the hero, every hub figure loads with the skins and clips that scenes name and its clips
// pose near its spot, the garden, marker and tutorial controllers play their stages, no drawn
// outline crosses itself, the villagers wear only skins the hero's skeleton has, and the
// villagers' stories follow our story format.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/content_loader.h"
#include "data/content_records.h"
#include "engine/anim/animator.h"
#include "engine/core/content_db.h"
#include "engine/core/content_dir.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/figure_mesh.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_json.h"
#include "tests/core/log_capture.h"
#include "tests/core/test_world.h"

using namespace seven;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

const std::string kContent = seven::contentDir();

// Parsing has exceptions turned off, so bad or missing text gives a discarded value instead of a
// throw. The expectation on the stream records a failure but does not stop the caller.
json readJson(const std::string& rel) {
    std::ifstream in(kContent + "/" + rel);
    EXPECT_TRUE(in.good()) << rel;
    std::stringstream ss;
    ss << in.rdbuf();
    return json::parse(ss.str(), nullptr, false);
}

std::shared_ptr<const SkeletonData> skeleton(const std::string& name) {
    return loadSkeletonData("skeletons/" + name);
}

// Triangles a skin draws at the setup pose (its own attachments over the default skin's).
int trianglesOf(const std::shared_ptr<const SkeletonData>& data, const std::string& skin) {
    Skeleton sk(data);
    // A null skin leaves just the default skin's attachments, which is how figures listed with ""
    // are measured.
    sk.setSkin(skin.empty() ? nullptr : data->findSkin(skin));
    sk.setToSetupPose();
    sk.updateWorldTransform();
    FigureMesh mesh;
    mesh.build(sk);
    return mesh.triangleCount();
}

// Each segment's ends must lie strictly on opposite sides of the other segment's line. For
// (0,0)-(2,2) against (0,2)-(2,0) the four products are -4, 4, 4, -4, so they cross. A zero
// product, from touching or collinear points, does not count as a crossing.
bool segmentsCross(Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    auto cross = [](Vec2 o, Vec2 p, Vec2 q) { return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x); };
    float d1 = cross(c, d, a), d2 = cross(c, d, b), d3 = cross(a, b, c), d4 = cross(a, b, d);
    return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}

// A polygon whose outline crosses itself cannot be cut into ears and falls back to a fan,
// which paints over whatever lies beside it (a fringe once hid the brows that way).
bool crossesItself(const std::vector<Vec2>& p) {
    const std::size_t n = p.size();
    // Edge i runs from point i to the next one, wrapping at the end. Starting j at i + 2 skips the
    // neighbouring edge, which shares a point with edge i. With four points, the pairs tested are
    // edges 0 and 2, then 1 and 3.
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = i + 2; j < n; ++j) {
            // The last edge ends at point 0, where edge 0 starts, so these two are neighbours as
            // well. This also leaves a triangle with no pair to test.
            if (i == 0 && j == n - 1) continue;
            if (segmentsCross(p[i], p[(i + 1) % n], p[j], p[(j + 1) % n])) return true;
        }
    return false;
}

using Quiet = test::LogCapture;

} // namespace

// ---------------------------------------------------------------------------------------------
// Character creation and the customisation pop-up

TEST(HubLooks, EveryKindHasThreeRealChoicesWithDisplayNames) {
    const json looks = readJson("records/looks.json");
    ASSERT_TRUE(looks.is_object());
    auto hero = skeleton("hero");
    const json& cc = looks["characterCreation"];
    for (const char* kind : {"hairs", "heads", "mouths", "bodies", "eyelashes", "moustaches"}) {
        SCOPED_TRACE(kind);
        const json& entries = cc[kind];
        // Names sit in a parallel array under the kind plus "Name", such as "hairs" and
        // "hairsName", and are matched by index. An entry added to one array needs its partner at
        // the same place in the other.
        const json& names = cc[std::string(kind) + "Name"];
        ASSERT_TRUE(entries.is_array() && names.is_array());
        ASSERT_EQ(entries.size(), names.size()) << "a display name for every entry";
        std::set<std::string> seen;
        int real = 0;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const std::string skin = "hero/" + entries[i].get<std::string>();
            // This must stop the test on failure, because the skin is dereferenced a few lines
            // below.
            ASSERT_NE(hero->findSkin(skin), nullptr) << skin;
            EXPECT_FALSE(names[i].get<std::string>().empty());
            EXPECT_TRUE(seen.insert(names[i].get<std::string>()).second) << "names tell choices apart";
            // An entry may name a skin with no attachments, a choice that adds nothing. It is
            // allowed, but does not count toward the three.
            if (!hero->findSkin(skin)->empty()) ++real;
        }
        EXPECT_GE(real, 3);
    }
    EXPECT_EQ(cc["hairs"][1], "hair_2_part1") << "the code pairs hair 1 with its second part";
    EXPECT_EQ(cc["moustaches"][0], "moustache") << "a new hero starts with the default look's moustache";
    EXPECT_EQ(cc["skinLabelTitles"].size(), 6u);

    auto avatars = skeleton("avatars");
    // The avatars come from a skeleton of their own and their entries are full skin names, unlike
    // the hero's, which need the "hero/" prefix.
    ASSERT_GE(cc["avatars"].size(), 3u);
    EXPECT_EQ(cc["avatars"].size(), cc["avatarsName"].size());
    for (const auto& a : cc["avatars"])
        EXPECT_GT(trianglesOf(avatars, a.get<std::string>()), 50) << a;
}

// The wraps step through these arrays by fixed index, so the sizes are checked exactly. Adding a
// look here means changing the wrap as well.
TEST(HubLooks, PopUpArraysHoldWhatItsWrapsExpect) {
    const json pop = readJson("records/looks.json")["customisation"];
    auto hero = skeleton("hero");
    for (const char* kind : {"head", "mouth", "body"})
        EXPECT_EQ(pop[kind].size(), 3u) << kind << ": its wrap turns 3 into 0 and -1 into 2";
    const json& hair = pop["hair"];
    ASSERT_EQ(hair.size(), 5u) << "its wrap turns 2 into 3 and 5 into 0";
    EXPECT_EQ(hair[1], "hero/hair_2_part1");
    EXPECT_EQ(hair[2], "hero/hair_2_part2") << "worn with entry 1, never chosen alone";
    for (const char* kind : {"hair", "head", "mouth", "body"})
        for (const auto& s : pop[kind])
            EXPECT_NE(hero->findSkin(s.get<std::string>()), nullptr) << s;
    EXPECT_NE(hero->findSkin(pop["moustache"].get<std::string>()), nullptr);
    EXPECT_NE(hero->findSkin(pop["eyelash"].get<std::string>()), nullptr);
    // The head types of the code, as the looks file writes them down.
    const json types = readJson("records/looks.json")["headTypes"];
    ASSERT_EQ(types.size(), 3u);
    // JSON arrays compare in order, so this pins the place of each skin in the entry and not just
    // its presence.
    EXPECT_EQ(types[1],
              json({"hero/head_2", "hero/head_2_shadow", "hero/hair_2_part1", "hero/hair_2_part2"}));
    for (const auto& t : types)
        for (const auto& s : t)
            EXPECT_NE(hero->findSkin(s.get<std::string>()), nullptr) << s;
}

// ---------------------------------------------------------------------------------------------
// Figures and controllers

namespace {

// One row of the table below, and one test run. The clips are names that must exist; the pose
// check itself walks the clips the skeleton really has, so an unlisted clip is still tested.
struct HubFigure {
    const char* skeleton;
    std::vector<const char*> skins; // "" for the default skin only
    std::vector<const char*> clips;
    float reach; // how far (units) a clip may carry a piece from the origin
};
// GoogleTest finds this by argument lookup and prints the skeleton's name for a failing parameter
// instead of its raw bytes.
void PrintTo(const HubFigure& f, std::ostream* os) {
    *os << f.skeleton;
}

// A new figure needs a row here to be covered. An empty clip list asks for no clip by name, and a
// skeleton without animations is then checked only at rest.
const std::vector<HubFigure> kFigures = {
    {"village",
     {"village/izba_1",       "village/izba_2",     "village/forge",     "village/anvil",
      "village/well",         "village/stall",      "village/beehive",   "village/tree_oak",
      "village/tree_birch",   "village/tree_apple", "village/tree_pine", "village/bush",
      "village/haystack",     "village/woodpile",   "village/bench",     "village/fence_wattle",
      "village/fence_picket", "village/gate_home",  "village/signpost",  "village/path_stones",
      "village/grass_tuft",   "village/flowers"},
     {"idle"},
     7.0f},
    {"garden_plot", {""}, {"idle", "harvest"}, 2.0f},
    {"plants",
     {"plant/cabbage", "plant/beet", "plant/sunflower", "plant/pumpkin"},
     {"empty", "sprout", "growing", "ready"},
     2.0f},
    {"talk_marker", {""}, {"bob"}, 1.0f},
    {"tutorial_scroll", {""}, {"open", "roll_up", "rolled"}, 7.5f},
    {"hub_ui",
     {"ui/coin",         "ui/token",
      "ui/seed",         "ui/talk",
      "ui/arrow_left",   "ui/arrow_right",
      "ui/continue",     "ui/close",
      "ui/check",        "ui/plus",
      "ui/lock",         "ui/bag",
      "ui/blacksmith",   "ui/lootbox",
      "ui/shop",         "ui/home",
      "ui/timer",        "ui/ready",
      "ui/slot_empty_0", "ui/slot_empty_1",
      "ui/slot_empty_2", "ui/slot_empty_3",
      "ui/slot_empty_4", "ui/slot_empty_5",
      "ui/slot_frame",   "ui/slot_frame_selected",
      "ui/avatar_frame", "ui/avatar_frame_selected",
      "ui/corner",       "ui/divider"},
     {},
     6.0f},
    {"avatars",
     {"avatar/0", "avatar/1", "avatar/2", "avatar/3", "avatar/4", "avatar/5", "avatar/kuzma", "avatar/marfa",
      "avatar/dunya", "avatar/boyan"},
     {},
     8.5f},
};

} // namespace

class HubFigures : public ::testing::TestWithParam<HubFigure> {};

TEST_P(HubFigures, LoadCleanlyAndEveryClipPosesNearTheSpot) {
    const HubFigure& f = GetParam();
    // Emptying the cache makes the load happen inside this test, so its messages reach the
    // capture. A figure already cached by an earlier test could otherwise hide them.
    clearSkeletonCache();
    Quiet quiet;
    auto data = skeleton(f.skeleton);
    ASSERT_FALSE(data->empty());
    EXPECT_TRUE(quiet.lines.empty()) << quiet.lines.front();
    for (const char* clip : f.clips)
        EXPECT_NE(data->findAnimation(clip), nullptr) << clip;
    Skeleton sk(data);
    FigureMesh mesh;
    // Each skin is posed with each clip at five moments, since a clip may be harmless with one
    // skin and throw a larger piece out of reach with another.
    for (const char* skin : f.skins) {
        SCOPED_TRACE(skin);
        if (*skin) {
            ASSERT_NE(data->findSkin(skin), nullptr);
        }
        EXPECT_GT(trianglesOf(data, skin), 2) << "draws something at rest";
        for (const Animation& clip : data->animations) {
            // With no duration, the five fractions would all sample the same moment.
            ASSERT_GT(clip.duration, 0.0f) << clip.name;
            for (float frac : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
                // The skeleton is reused between samples, so skin and setup pose are put back each
                // time. Otherwise a bone or slot that this clip does not key would keep what the
                // previous clip left in it.
                sk.setSkin(*skin ? data->findSkin(skin) : nullptr);
                sk.setToSetupPose();
                // A fresh state starts the clip at time zero, so one update lands on the sample:
                // fraction 0.25 of a 2 s clip is 0.5 s. Looping is off, so fraction 1.0 shows the
                // final pose rather than wrapping to the start.
                AnimationState st(data);
                st.setAnimation(0, &clip, false, 0.0f);
                st.update(clip.duration * frac);
                st.apply(sk);
                sk.updateWorldTransform();
                mesh.build(sk);
                for (const FigureBatch& b : mesh)
                    for (const Vertex& v : b.vertices) {
                        // Asserting rather than expecting stops at the first bad corner, so one
                        // broken clip does not report thousands of vertices. Checking for finite
                        // values first tells a broken transform apart from a piece that travels
                        // too far.
                        ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y)) << clip.name;
                        ASSERT_LT(std::hypot(v.pos.x, v.pos.y), f.reach) << clip.name << " at " << frac;
                    }
            }
        }
    }
}

// The skeleton name becomes the end of the test's name. GoogleTest needs these to be unique and
// made of letters, digits and underscores, so a second row for the same skeleton would clash.
INSTANTIATE_TEST_SUITE_P(Home, HubFigures, ::testing::ValuesIn(kFigures),
                         [](const ::testing::TestParamInfo<HubFigure>& info) {
                             return std::string(info.param.skeleton);
                         });

TEST(HubArt, NoDrawnOutlineCrossesItself) {
    // Walking the directory brings a new skeleton file under the check without a list to maintain.
    for (const auto& entry : fs::directory_iterator(kContent + "/skeletons")) {
        if (entry.path().extension() != ".json") continue;
        auto data = skeleton(entry.path().stem().string());
        // This is a copy of the list, so the default skin can be appended without touching the
        // shared skeleton data.
        std::vector<std::shared_ptr<Skin>> skins = data->skins;
        if (data->defaultSkin) skins.push_back(data->defaultSkin);
        for (const auto& skin : skins)
            for (const auto& [key, att] : skin->attachments())
                for (std::size_t i = 0; i < att->shapes.size(); ++i) {
                    const Shape& s = att->shapes[i];
                    // Other kinds of shape are passed over, as the crossing test reads the points
                    // as a closed outline.
                    if (s.kind == ShapeKind::Polygon) {
                        EXPECT_FALSE(crossesItself(s.points))
                            << entry.path().filename().string() << ": skin " << skin->name()
                            << ", attachment " << key.second << ", shape " << i;
                    }
                }
    }
}

namespace {

// A hub figure with its controller on one object, driven as the hub's code will drive it.
class HubAnimator : public ::testing::Test {
  protected:
    // Paths and skin are set before the object enters the scene, so the components find them when
    // they start. The one frame run at the end lets the controller reach its first state, which
    // the tests read straight after this call.
    void make(const char* skeletonName, const char* controller, const char* skin = "") {
        log::setQuiet(true);
        GameObject* o = world.createObject(skeletonName);
        animator = o->addComponent<Animator>();
        animator->controllerPath = std::string("animators/") + controller;
        figure = o->addComponent<SkeletonAnimation>();
        figure->skeletonDataPath = std::string("skeletons/") + skeletonName;
        figure->initialSkin = skin;
        world.enterScene(o);
        world.runFrame(kFrame);
    }
    // Undoes the quiet mode that make() turns on, so later tests log as usual.
    void TearDown() override { log::setQuiet(false); }
    void run(float seconds) {
        // Steps until the summed time reaches the request, so part of a frame costs a whole one:
        // run(0.01f) still runs one frame.
        for (float t = 0.0f; t < seconds; t += kFrame)
            world.runFrame(kFrame);
    }
    std::string state() const { return animator->currentStateName(0); }
    // Gives the name of what the slot really shows. If the slot's attachment does not resolve, the
    // result is empty, so a name that the worn skin cannot supply does not pass as shown.
    std::string attachment(const char* slot) {
        const Skeleton* sk = figure->skeleton();
        int i = sk->data().findSlot(slot);
        return sk->attachmentFor(i) ? sk->slots()[static_cast<std::size_t>(i)].attachmentName : std::string();
    }
    // Takes the highest alpha of any vertex, so one opaque corner is enough to count as visible. A
    // figure that draws nothing gives 0, the same as one that has faded out completely.
    float alpha() {
        // The mesh is built from world transforms, so they are brought up to date first.
        figure->updateWorldTransform();
        FigureMesh mesh;
        mesh.build(*figure->skeleton());
        float a = 0.0f;
        for (const FigureBatch& b : mesh)
            for (const Vertex& v : b.vertices)
                a = std::max(a, v.color.a);
        return a;
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    test::TestWorld world;
    // Both pointers are null until make() runs, and they point at components on an object held by
    // the world.
    Animator* animator = nullptr;
    SkeletonAnimation* figure = nullptr;
};

} // namespace

TEST_F(HubAnimator, PlantGrowsThenRipensAndTheFlagsStaySet) {
    // The plot sets "growTRG" and "rdyTRG" once each and never clears them; they are lasting states.
    make("plants", "plant", "plant/cabbage");
    EXPECT_EQ(state(), "sprout");
    EXPECT_EQ(attachment("plant"), "sprout");
    animator->setBool("test", true);
    run(0.2f);
    EXPECT_EQ(state(), "sprout") << "the carried \"test\" flag changes nothing";
    // The two flags are set one after the other with a wait between, so each stage is seen by
    // itself. State and attachment are both checked because a state could change without its clip
    // swapping the picture.
    animator->setBool("growTRG", true);
    run(0.4f);
    EXPECT_EQ(state(), "growing");
    EXPECT_EQ(attachment("plant"), "growing");
    animator->setBool("rdyTRG", true);
    run(0.4f);
    EXPECT_EQ(state(), "ready");
    EXPECT_EQ(attachment("plant"), "ready");
    EXPECT_TRUE(animator->getBool("growTRG") && animator->getBool("rdyTRG"));
    // Both flags are still true here. Three more seconds show that the growing flag does not pull
    // a ripe plant back.
    run(3.0f);
    EXPECT_EQ(state(), "ready");
}

TEST_F(HubAnimator, PlotStartedReadyShowsTheRipeLookAtOnce) {
    // A scene may start a plot with isRdy set and isGrowing clear.
    make("plants", "plant", "plant/sunflower");
    // The growing flag is never set in this test, so ripeness must be reachable from the sprout
    // without it.
    animator->setBool("rdyTRG", true);
    run(0.4f);
    EXPECT_EQ(state(), "ready");
}

TEST_F(HubAnimator, HarvestPuffsOnEachPressAndSettles) {
    make("garden_plot", "garden_plot");
    EXPECT_EQ(state(), "idle");
    // The test never clears the flag itself. Coming back to idle shows that a press does not keep
    // replaying, and the second round shows that a later press still works.
    for (int press = 0; press < 2; ++press) {
        animator->setBool("harvestTRG", true);
        // A single frame is all the puff gets to start, so a delay before it would fail here.
        world.runFrame(kFrame);
        EXPECT_EQ(state(), "harvest") << "press " << press;
        EXPECT_EQ(attachment("dust"), "dust");
        run(1.2f);
        EXPECT_EQ(state(), "idle");
        EXPECT_EQ(attachment("dust"), "") << "the puff is gone";
    }
}

TEST_F(HubAnimator, TutorialScrollRollsUpWithinItsSecondAndStaysGone) {
    // The panel is removed 1 s after its confirm; by then the scroll shows nothing.
    make("tutorial_scroll", "tutorial_scroll");
    EXPECT_EQ(state(), "open");
    // Checking that the scroll begins opaque gives the later zero its meaning; a figure that never
    // drew would pass that one too.
    EXPECT_GT(alpha(), 0.99f);
    animator->setBool("RollUp", true);
    // Slightly over one second, so that frame rounding cannot leave the clip just short of its
    // end.
    run(1.05f);
    EXPECT_LT(alpha(), 0.01f);
    // A further second shows that the scroll stays hidden once the rolled state has taken over
    // from the closing clip.
    run(1.0f);
    EXPECT_EQ(state(), "rolled");
    EXPECT_LT(alpha(), 0.01f);
}

// ---------------------------------------------------------------------------------------------
// Villagers, scenes and stories

TEST(HubVillagers, RecordsAndTemplatesWearOnlyTheHerosSkins) {
    Quiet quiet;
    ContentDb db;
    loadContentRecords(db, seven::contentDir() + "/records");
    auto hero = skeleton("hero");
    std::vector<const NPC*> villagers = db.all<NPC>();
    ASSERT_GE(villagers.size(), 3u);
    for (const NPC* n : villagers) {
        SCOPED_TRACE(n->assetPath);
        EXPECT_FALSE(n->name.empty());
        EXPECT_FALSE(n->description.empty());
        // An empty field means that nothing is worn there, which is allowed; a filled one must
        // name a skin the hero has.
        for (const std::string* look :
             {&n->hair, &n->head, &n->mouth, &n->body, &n->armor, &n->boots, &n->gloves, &n->helmet})
            if (!look->empty()) {
                EXPECT_NE(hero->findSkin(*look), nullptr) << *look;
            }
        // Keeps what follows the first slash, so "x/kuzma" gives "kuzma" and the file
        // npc_kuzma.json. Without a slash, npos + 1 wraps to 0 and the whole path is used.
        const std::string id = n->assetPath.substr(n->assetPath.find('/') + 1);
        const json tpl = readJson("templates/home/npc_" + id + ".json");
        // These indices fix the template's layout: the second child's first child carries the
        // figure as component 0 and the CombinedSkin as component 1. Reordering them in a template
        // breaks this test.
        const json& comps = tpl["children"][1]["children"][0]["components"];
        ASSERT_EQ(comps[1]["type"], "CombinedSkin");
        std::set<std::string> worn;
        for (const auto& s : comps[1]["skinsToCombine"]) {
            EXPECT_NE(hero->findSkin(s.get<std::string>()), nullptr) << s;
            worn.insert(s.get<std::string>());
        }
        // Of the record's look, only head and body have to appear in the template's list.
        EXPECT_TRUE(worn.count(n->head) && worn.count(n->body)) << "the template wears the record's look";
        EXPECT_NE(hero->findAnimation(comps[0]["initialAnimation"].get<std::string>()), nullptr);
    }
}

namespace {

// Every figure a hub scene or template shows names skins and clips its skeleton has.
void checkFigures(const json& o, const std::string& where) {
    // The function returns void because the ASSERT macros need it. A failed one leaves only the
    // current call, so the walk goes on with the remaining siblings.
    if (o.is_array()) {
        for (const auto& x : o)
            checkFigures(x, where);
        return;
    }
    if (!o.is_object()) return;
    if (auto comps = o.find("components"); comps != o.end()) {
        std::shared_ptr<const SkeletonData> data;
        // Within one object, the last component that names a skeleton supplies the data for the
        // CombinedSkin check.
        for (const auto& c : *comps)
            if (c.contains("skeletonDataPath")) {
                data = loadSkeletonData(c["skeletonDataPath"].get<std::string>());
                ASSERT_FALSE(data->empty()) << where << ": " << c["skeletonDataPath"];
                if (c.contains("initialSkin")) {
                    EXPECT_NE(data->findSkin(c["initialSkin"].get<std::string>()), nullptr)
                        << where << ": " << c["initialSkin"];
                }
                if (c.contains("initialAnimation")) {
                    EXPECT_NE(data->findAnimation(c["initialAnimation"].get<std::string>()), nullptr)
                        << where << ": " << c["initialAnimation"];
                }
            }
        // A second pass, so a CombinedSkin may be listed before the figure whose skeleton it
        // depends on.
        for (const auto& c : *comps)
            if (c.value("type", "") == "CombinedSkin") {
                ASSERT_TRUE(data) << where << ": a CombinedSkin without a figure";
                for (const auto& s : c["skinsToCombine"])
                    EXPECT_NE(data->findSkin(s.get<std::string>()), nullptr) << where << ": " << s;
            }
    }
    // Both keys are tried at every level, so scenes and templates share this walk.
    for (const char* key : {"objects", "children"})
        if (auto it = o.find(key); it != o.end()) checkFigures(*it, where);
}

} // namespace

TEST(HubScenes, FiguresNameOnlySkinsAndClipsTheyHave) {
    for (const char* scene : {"Village", "Faces", "HubPanels", "HomeArrival"})
        checkFigures(readJson(std::string("scenes/") + scene + ".json"), scene);
    // Templates are taken from the directory, so new ones are covered at once; scenes are listed
    // by name and a new one must be added above.
    for (const auto& entry : fs::directory_iterator(kContent + "/templates/home"))
        checkFigures(readJson("templates/home/" + entry.path().filename().string()),
                     entry.path().filename().string());
}

namespace {

// Our story text, as the manifest writes it down: "== name" starts a story that runs to the
// next header; "#" lines and blank lines are skipped; every other line is one line of speech.
struct StoryFile {
    std::map<std::string, std::vector<std::string>> stories;
    // Faults are gathered instead of stopping at the first, so one run shows a writer everything
    // to correct.
    std::vector<std::string> problems; // "line N: what"
};

bool validUtf8(const std::string& s) {
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // n is the number of continuation bytes that the lead byte announces: 0xC3 >> 5 is 6,
        // giving 1; 0xE2 >> 4 is 14, giving 2; 0xF0 >> 3 is 30, giving 3. A stray continuation
        // byte or 0xFF matches none and gives -1.
        int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // Catches a character cut off by the end of the text, and keeps the loop below inside the
        // string.
        if (n < 0 || i + static_cast<std::size_t>(n) >= s.size()) return false;
        // A continuation byte has 10 as its top two bits, which is 2 after the shift.
        for (int k = 1; k <= n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
        i += static_cast<std::size_t>(n) + 1;
    }
    return true;
}

StoryFile readStories(const std::string& text) {
    StoryFile f;
    std::istringstream in(text);
    std::string line, current;
    int number = 0;
    auto problem = [&](const std::string& what) {
        f.problems.push_back("line " + std::to_string(number) + ": " + what);
    };
    while (std::getline(in, line)) {
        ++number;
        // getline leaves the carriage return of a CRLF file on the line; it would otherwise end up
        // in the speech.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t b = line.find_first_not_of(" \t");
        if (b == std::string::npos || line[b] == '#') continue;
        std::string t = line.substr(b, line.find_last_not_of(" \t") - b + 1);
        if (!validUtf8(t)) problem("not UTF-8");
        if (t.rfind("==", 0) == 0) {
            std::string name = t.substr(2);
            // When only spaces follow "==", the search gives npos and the erase empties the name,
            // which the next check reports.
            name.erase(0, name.find_first_not_of(' '));
            bool ok = !name.empty() &&
                      name.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_") == std::string::npos;
            if (!ok) problem("a story name is lower-case letters, digits and _");
            if (f.stories.count(name)) problem("story \"" + name + "\" is named twice");
            // A badly named or repeated header is still taken as current, so its speech does not
            // raise further faults about missing headers. Lines under a repeated name join the
            // first story of that name.
            current = name;
            // The lookup creates the entry even if no speech follows, which lets the final loop
            // find stories without a line.
            f.stories[name];
            continue;
        }
        if (current.empty()) {
            problem("speech before the first \"== name\"");
            continue;
        }
        // The length is in bytes, so a letter outside ASCII counts two or more toward the 120. The
        // line is stored either way.
        if (t.size() > 120) problem("longer than the dialogue panel shows (120)");
        f.stories[current].push_back(t);
    }
    // These faults come after the numbered ones, in order of story name, and carry no line number.
    for (const auto& [name, lines] : f.stories)
        if (lines.empty()) f.problems.push_back("story \"" + name + "\" has no line");
    return f;
}

} // namespace

TEST(HubStories, TheFormatCheckFindsEachFaultWithItsLine) {
    struct Case {
        const char* text;
        const char* problem; // nullptr: clean
    };
    // The clean text mixes a comment, a blank line and a CRLF ending, and its story "a" must come
    // out as exactly two lines. Each faulty text is judged by its first reported problem, matched
    // as a substring.
    const Case cases[] = {
        {"# c\n\n== a\nOne.\r\nTwo.\n== b_2\nThree.\n", nullptr},
        {"Hello.\n== a\nOne.\n", "line 1: speech before"},
        {"== a\nOne.\n== a\nTwo.\n", "line 3: story \"a\" is named twice"},
        {"== Bad Name\nOne.\n", "line 1: a story name"},
        {"== a\n== b\nOne.\n", "story \"a\" has no line"},
        {"== a\n\xff\xfe\n", "line 2: not UTF-8"},
    };
    for (const Case& c : cases) {
        StoryFile f = readStories(c.text);
        if (!c.problem) {
            EXPECT_TRUE(f.problems.empty()) << c.text << f.problems.front();
            EXPECT_EQ(f.stories["a"], (std::vector<std::string>{"One.", "Two."}));
        } else {
            ASSERT_FALSE(f.problems.empty()) << c.text;
            EXPECT_NE(f.problems.front().find(c.problem), std::string::npos) << f.problems.front();
        }
    }
}

TEST(HubStories, EveryVillagerHasAStoryOfSeveralLines) {
    std::ifstream in(kContent + "/dialogue/home.txt");
    ASSERT_TRUE(in.good());
    std::stringstream ss;
    ss << in.rdbuf();
    StoryFile f = readStories(ss.str());
    EXPECT_TRUE(f.problems.empty()) << f.problems.front();
    for (const char* villager : {"kuzma", "marfa", "dunya", "boyan"}) {
        // Stopping here on a missing story matters because the [] below would quietly create an
        // empty one.
        ASSERT_TRUE(f.stories.count(villager)) << villager;
        EXPECT_GE(f.stories[villager].size(), 4u) << villager;
    }
}
