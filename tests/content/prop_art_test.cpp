// The figures of a battle level's props (chest, pickups, hazards, dig spot, portal, gate,
// teleports, action-button pictures) and their controllers: the skins and clips that code
// names exist, every clip poses cleanly, and the signals the props' code sets play the right
// clips on the real Animator and come back to rest.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/figure_mesh.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_json.h"
#include "tests/core/log_capture.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

using test::LogCapture;

// Checks prop figures in two ways: as data, against a table of the names that code relies on, and
// in motion, with a real Animator driving the figure. The table feeds the parameterised tests,
// which load each row's skeleton and controller and then pose its skins through its clips. The
// animator fixture instead builds one object with both components, sets parameters as game code
// would, steps frames and reads back state names, slot attachments and opacity. A new prop needs a
// table row to get the data checks, and its own test only if its controller has behaviour worth
// pinning.
struct Prop {
    const char* skeleton;
    std::vector<const char*> skins; // skins that scenes and code name ("" for the default skin only)
    std::vector<const char*> clips;
    const char* controller; // nullptr: played by initialAnimation alone
    std::vector<std::pair<const char*, ParameterType>> parameters;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Prop; otherwise a failing parameter is printed as raw bytes.
void PrintTo(const Prop& p, std::ostream* os) {
    *os << p.skeleton;
}

// The skeleton name also becomes the test's suffix, so it must be unique in the table and use only
// letters, digits and underscores. The controller is named separately because it can differ, as
// with alatyr and alatyr_splinter. An empty clip list only drops the name check; the pose test
// takes its clips from the loaded data.
const std::vector<Prop> kProps = {
    {"chest", {""}, {"closed", "opening", "open"}, "chest", {{"chest_first_opening", ParameterType::Bool}}},
    {"gold", {""}, {"idle"}, nullptr, {}},
    {"alatyr", {"alatyr/stone", "alatyr/splinter"}, {"idle", "pop"}, "alatyr_splinter", {}},
    {"healing_rock", {""}, {"idle", "heal"}, "healing_rock", {{"isHealing", ParameterType::Bool}}},
    {"perk",
     {""},
     {"idle", "hover", "boon"},
     "perk",
     {{"isHover", ParameterType::Bool}, {"isBoon", ParameterType::Bool}}},
    {"rune_stone", {"rune_stone/0", "rune_stone/1", "rune_stone/2", "rune_stone/3"}, {"idle"}, nullptr, {}},
    {"spikes", {""}, {"rest", "strike", "return"}, "spikes", {{"isAttacking", ParameterType::Bool}}},
    {"trap", {""}, {"rest", "snap", "return"}, "trap", {{"isAttacking", ParameterType::Bool}}},
    {"dig_spot",
     {""},
     {"stage_2", "stage_1", "stage_0", "dig"},
     "dig_spot",
     {{"digLeft", ParameterType::Int}, {"isDigging", ParameterType::Bool}}},
    {"portal", {""}, {"unlit", "lighting", "lit"}, "portal", {{"isActive", ParameterType::Bool}}},
    {"gate", {"gate/frame", "gate/barrier_locked", "gate/barrier_unlocked"}, {"idle"}, nullptr, {}},
    {"teleport", {"teleport/level", "teleport/scene"}, {"idle"}, nullptr, {}},
    {"item_pickup", {"equipment/weapons/sword", "items/honey"}, {"idle"}, nullptr, {}},
    {"action_icons", {"action/swing", "action/take", "action/portal", "action/dig"}, {}, nullptr, {}},
};

std::string path(const char* folder, const char* name) {
    return std::string(folder) + "/" + name;
}

void pose(const std::shared_ptr<const SkeletonData>& data, const std::string& skin, const Animation* clip,
          float time, Skeleton& sk, FigureMesh& mesh) {
    // The skin is chosen before the setup pose is restored, so the slots are filled from the new
    // skin and nothing from the previous clip carries over into this pose.
    sk.setSkin(skin.empty() ? nullptr : data->findSkin(skin));
    sk.setToSetupPose();
    if (clip) {
        AnimationState st(data);
        // Not looping matters at the last fraction: a time equal to the duration should show the
        // clip's end, where a loop would wrap to its start. The zero mix keeps the setup pose from
        // blending in.
        st.setAnimation(0, clip, false, 0.0f);
        st.update(time);
        st.apply(sk);
    }
    sk.updateWorldTransform();
    mesh.build(sk);
}

float maxAlpha(const FigureMesh& mesh) {
    // An empty mesh gives 0, so a figure that draws nothing counts as fully transparent.
    float a = 0.0f;
    for (const FigureBatch& b : mesh)
        for (const Vertex& v : b.vertices)
            a = std::max(a, v.color.a);
    return a;
}

} // namespace

class PropArt : public ::testing::TestWithParam<Prop> {};

TEST_P(PropArt, LoadsWithTheSkinsClipsAndParametersThatCodeNames) {
    const Prop& p = GetParam();
    // The cache is emptied so that the skeleton is loaded afresh while the capture listens; data
    // left by an earlier test would not repeat its load-time log lines.
    clearSkeletonCache();
    LogCapture cap;
    auto data = loadSkeletonData(path("skeletons", p.skeleton));
    ASSERT_FALSE(data->empty());
    // An empty string stands for the default skin, which has no name to look up.
    for (const char* skin : p.skins)
        if (*skin) {
            EXPECT_TRUE(data->findSkin(skin)) << skin;
        }
    for (const char* clip : p.clips)
        EXPECT_NE(data->findAnimation(clip), nullptr) << clip;
    if (p.controller) {
        auto ctrl = loadAnimatorController(path("animators", p.controller));
        ASSERT_FALSE(ctrl->empty());
        for (const auto& [name, type] : p.parameters) {
            int i = ctrl->findParameter(name);
            // A missing parameter gives a negative index, so this must stop the test before the
            // index is cast and used.
            ASSERT_GE(i, 0) << name;
            EXPECT_EQ(ctrl->parameters[static_cast<std::size_t>(i)].type, type) << name;
        }
        // The controller's own states are walked as well as the table's clips, so a state added on
        // any layer with a misspelt clip fails even if the table was not updated.
        for (const AnimatorLayer& layer : ctrl->layers)
            for (const AnimatorStateDef& s : layer.states)
                EXPECT_NE(data->findAnimation(s.clip), nullptr)
                    << "state " << s.name << " plays missing clip " << s.clip;
    }
    EXPECT_TRUE(cap.lines.empty()) << cap.lines.front();
}

TEST_P(PropArt, EverySkinDrawsAndEveryClipPosesNearItsSpot) {
    const Prop& p = GetParam();
    auto data = loadSkeletonData(path("skeletons", p.skeleton));
    Skeleton sk(data);
    FigureMesh mesh;
    // Fractions of the clip's length: a 2 second clip is posed at 0, 0.2, 0.6, 1, 1.6 and 2
    // seconds, so both ends are covered.
    const float fractions[] = {0.0f, 0.1f, 0.3f, 0.5f, 0.8f, 1.0f};
    for (const char* skin : p.skins) {
        SCOPED_TRACE(skin);
        pose(data, skin, nullptr, 0.0f, sk, mesh);
        EXPECT_GT(mesh.triangleCount(), 10) << "the setup pose shows the prop";
        // The null entry means the setup pose alone; the rest are the animations found in the
        // data, including those the table does not list.
        std::vector<const Animation*> clips = {nullptr};
        for (const Animation& a : data->animations)
            clips.push_back(&a);
        for (const Animation* clip : clips)
            for (float f : fractions) {
                if (clip) {
                    // With a zero duration the six samples would all fall on time 0 and prove
                    // nothing.
                    ASSERT_GT(clip->duration, 0.0f) << clip->name;
                }
                pose(data, skin, clip, clip ? clip->duration * f : 0.0f, sk, mesh);
                const std::string name = clip ? clip->name : "setup";
                // A broken key flings a part far away; the props stand within a few units of
                // their spot (portal light and perk flight included).
                for (const FigureBatch& b : mesh)
                    for (const Vertex& v : b.vertices) {
                        // Finiteness is tested ahead of the bounds so that a NaN or infinity is
                        // reported as what it is, not as a part that is too far away.
                        ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y)) << name;
                        ASSERT_LT(std::fabs(v.pos.x), 2.5f) << name << " at " << f;
                        ASSERT_GT(v.pos.y, -1.5f) << name << " at " << f;
                        ASSERT_LT(v.pos.y, 3.5f) << name << " at " << f;
                    }
            }
    }
}

INSTANTIATE_TEST_SUITE_P(Props, PropArt, ::testing::ValuesIn(kProps),
                         [](const ::testing::TestParamInfo<Prop>& info) {
                             // The generator replaces the default numeric suffixes, so a failure
                             // or a test filter names the prop, as in
                             // Props/PropArt.LoadsWithTheSkinsClipsAndParametersThatCodeNames/chest.
                             return std::string(info.param.skeleton);
                         });

namespace {

// A prop with its figure and controller on one object, driven as the props' code drives it.
class PropAnimator : public ::testing::Test {
  protected:
    // Paths and skin are set before the object enters the scene, so the first frame already has
    // them. A second call adds another prop and moves both pointers to it; the earlier prop stays
    // in the world but is no longer watched.
    void make(const char* skeleton, const char* controller, const char* skin = "") {
        log::setQuiet(true);
        GameObject* o = world.createObject(skeleton);
        animator = o->addComponent<Animator>();
        animator->controllerPath = path("animators", controller);
        figure = o->addComponent<SkeletonAnimation>();
        figure->skeletonDataPath = path("skeletons", skeleton);
        figure->initialSkin = skin;
        world.enterScene(o);
        world.runFrame(kFrame);
    }
    void TearDown() override { log::setQuiet(false); }
    void run(float seconds) {
        // Time advances in whole frames, so the run covers at least about the asked time: 0.3
        // seconds is some 18 frames. Zero or less runs none.
        for (float t = 0.0f; t < seconds; t += kFrame)
            world.runFrame(kFrame);
    }
    std::string state(int layer = 0) const { return animator->currentStateName(layer); }
    std::string attachment(const char* slot) {
        const Skeleton* sk = figure->skeleton();
        // The slot must exist, because its index is used without a check. The name is returned
        // only if the current skin resolves it to an attachment, so an empty result means that
        // nothing is drawn there.
        const auto& s = sk->slots()[static_cast<std::size_t>(sk->data().findSlot(slot))];
        return sk->attachmentFor(sk->data().findSlot(slot)) ? s.attachmentName : std::string();
    }
    float alpha() {
        // The world transforms are refreshed before the mesh is built, as pose() does, so that the
        // mesh matches the pose as it stands now.
        figure->updateWorldTransform();
        FigureMesh mesh;
        mesh.build(*figure->skeleton());
        return maxAlpha(mesh);
    }

    static constexpr float kFrame = 1.0f / 60.0f;
    test::TestWorld world;
    Animator* animator = nullptr;
    SkeletonAnimation* figure = nullptr;
};

} // namespace

TEST_F(PropAnimator, HazardsStrikeOnEveryWoundAndComeBackToRest) {
    // The spike sets "isAttacking" on each wound and never clears it.
    struct Case {
        const char* skeleton;
        const char* strike;
    };
    for (const Case& c : {Case{"spikes", "strike"}, Case{"trap", "snap"}}) {
        SCOPED_TRACE(c.skeleton);
        make(c.skeleton, c.skeleton);
        EXPECT_EQ(state(), "rest");
        for (int wound = 0; wound < 3; ++wound) {
            // Nothing in the test clears the flag, so the check two lines on proves that the
            // controller consumes it. If it stayed set, the prop could not settle at rest and then
            // strike afresh on the next wound.
            animator->setBool("isAttacking", true);
            world.runFrame(kFrame);
            EXPECT_EQ(state(), c.strike) << "wound " << wound;
            EXPECT_FALSE(animator->getBool("isAttacking")) << "the signal is used up by the strike";
            // The two runs bracket the cycle: strike and return must still be under way after
            // about 0.3 seconds and be over by about 1.5.
            run(0.3f);
            EXPECT_NE(state(), "rest");
            run(1.2f);
            EXPECT_EQ(state(), "rest") << "wound " << wound;
        }
    }
}

TEST_F(PropAnimator, ChestOpensOnceAndStaysOpen) {
    make("chest", "chest");
    EXPECT_EQ(state(), "closed");
    EXPECT_EQ(attachment("lid"), "lid");
    EXPECT_EQ(attachment("lid_back"), "");
    animator->setBool("chest_first_opening", true);
    world.runFrame(kFrame);
    EXPECT_EQ(state(), "opening");
    run(2.0f);
    EXPECT_EQ(state(), "open");
    EXPECT_EQ(attachment("lid"), "") << "the closed lid is gone";
    EXPECT_EQ(attachment("lid_back"), "lid_back");
    EXPECT_EQ(attachment("beams"), "beams");
    // A long extra wait catches a transition that would lead out of the open state and close the
    // chest again.
    run(5.0f);
    EXPECT_EQ(state(), "open");
}

TEST_F(PropAnimator, PortalLightsWhenActiveAndDarkensWhenNot) {
    make("portal", "portal");
    EXPECT_EQ(state(), "unlit");
    EXPECT_EQ(attachment("vortex"), "");
    animator->setBool("isActive", true);
    // Long enough to pass through the lighting clip. Unlike the hazards' signal, isActive must
    // survive the transition, since clearing it is what sends the portal back to unlit.
    run(1.5f);
    EXPECT_EQ(state(), "lit");
    EXPECT_EQ(attachment("vortex"), "vortex");
    EXPECT_TRUE(animator->getBool("isActive")) << "lit is a lasting state";
    animator->setBool("isActive", false);
    run(0.5f);
    EXPECT_EQ(state(), "unlit");
}

TEST_F(PropAnimator, DigSpotShowsOneLookPerDigAndJoltsOnEachDig) {
    make("dig_spot", "dig_spot");
    // Indexed by digs left: with left at 1, layer 0 must be in stage_1 and the mound slot must
    // hold mound_1.
    const char* looks[] = {"mound_0", "mound_1", "mound_2"};
    EXPECT_EQ(attachment("mound"), "mound_2");
    // The order goes down to the last dig and then back up to 2, so a stage must be reachable from
    // a lower one and not only in falling order.
    for (int left : {1, 0, 2}) {
        animator->setInteger("digLeft", left);
        animator->setBool("isDigging", true);
        world.runFrame(kFrame);
        world.runFrame(kFrame);
        EXPECT_EQ(state(0), "stage_" + std::to_string(left));
        EXPECT_EQ(attachment("mound"), looks[left]);
        // Layer 1 plays the jolt on top of the look held by layer 0, and must be back at still
        // before the next round can show a new one.
        EXPECT_EQ(state(1), "dig");
        run(0.6f);
        EXPECT_EQ(state(1), "still");
    }
}

TEST_F(PropAnimator, PerkHoversAndIsGoneAfterItsBoon) {
    make("perk", "perk");
    EXPECT_EQ(state(), "idle");
    animator->setBool("isHover", true);
    run(0.3f);
    EXPECT_EQ(state(), "hover");
    // isHover is left true, so boon has to win over hover. The state must also still be boon after
    // 1.5 seconds, since a return to idle would make the perk visible again.
    animator->setBool("isBoon", true);
    run(1.5f);
    EXPECT_EQ(state(), "boon");
    EXPECT_LT(alpha(), 0.01f) << "nothing is left to see before the perk is removed";
}

TEST_F(PropAnimator, SplinterPopsOutOfTheGroundThenRests) {
    make("alatyr", "alatyr_splinter", "alatyr/splinter");
    // No parameter is set: pop is the controller's entry state, and the move to idle comes with
    // time alone.
    EXPECT_EQ(state(), "pop");
    run(1.0f);
    EXPECT_EQ(state(), "idle");
    EXPECT_GT(alpha(), 0.99f);
}
