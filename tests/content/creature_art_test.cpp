// The creature figures and their controllers: every clip a controller names exists, attack
// clips strike through "HitTarget" and nothing else does, every clip poses cleanly, and the
// signals the enemy code sets play the right clips on the real Animator.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/content_loader.h"
#include "data/content_records.h"
#include "engine/anim/animator.h"
#include "engine/core/content_db.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/figure_mesh.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_json.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// One row describes a creature for the whole file. The name leads to its skeleton, its animator
// controller and its record, and the number of attacks gives the clips and states attack_0 up to
// attack_(attacks - 1).
struct Kind {
    const char* name;
    int attacks; // attack variants; the template's numOfAttacks
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Kind.
// Without it a parameter would be printed as raw bytes.
void PrintTo(const Kind& k, std::ostream* os) {
    *os << k.name;
}
// A new row needs a skeleton, a controller and a creature record of that name, and it then runs
// through every test here, the parameterized ones included.
const Kind kKinds[] = {{"leshy_sprout", 1}, {"wolf", 2}, {"boar", 2}, {"kikimora", 3}};

// Gathers every log line, warnings or not, for as long as the object lives. The callback keeps
// this object's address, so an instance should stay where it was made and not be copied.
struct LogCapture {
    std::vector<std::string> lines;
    LogCapture() {
        log::setQuiet(true);
        log::setCapture([this](std::string_view m, bool) { lines.emplace_back(m); });
    }
    // Clears the capture and the quiet flag outright instead of restoring what was set before, so
    // two of these must not overlap: the inner one would end the capture of the outer one.
    ~LogCapture() {
        log::setCapture(nullptr);
        log::setQuiet(false);
    }
};

std::string skeletonPath(const Kind& k) {
    return std::string("skeletons/") + k.name;
}
std::string controllerPath(const Kind& k) {
    return std::string("animators/") + k.name;
}

int countEvents(const Animation& a, const std::string& name) {
    int n = 0;
    for (const EventKey& e : a.events)
        if (e.name == name) ++n;
    return n;
}

// With a start position of 0, rfind can match only at the very beginning, which makes this a
// prefix test: "attack_1" passes, while "attack" without the underscore does not.
bool isAttackState(const std::string& state) {
    return state.rfind("attack_", 0) == 0;
}

// Strongest slot alpha of the figure itself, leaving out the ground effects (shadow, dust).
float figureAlpha(const Skeleton& sk) {
    float a = 0.0f;
    const int ground = sk.data().findBone("ground");
    // A slot without an attachment draws nothing, so its colour is left out even if it is opaque.
    for (std::size_t i = 0; i < sk.slots().size(); ++i)
        if (sk.slots()[i].data->bone != ground && sk.attachmentFor(static_cast<int>(i)))
            a = std::max(a, sk.slots()[i].color.a);
    return a;
}

// Reads the built triangles, so unlike figureAlpha it includes the shadow and dust. An empty mesh
// gives 0.
float maxAlpha(const FigureMesh& mesh) {
    float a = 0.0f;
    for (const FigureBatch& b : mesh)
        for (const Vertex& v : b.vertices)
            a = std::max(a, v.color.a);
    return a;
}

// Poses one clip at `time` from the setup pose and builds its triangles.
void pose(const std::shared_ptr<const SkeletonData>& data, const Animation& clip, float time, Skeleton& sk,
          FigureMesh& mesh) {
    // The same skeleton is used for clip after clip. Without this reset, values that the new clip
    // has no keys for would keep what the last clip left.
    sk.setToSetupPose();
    // A new state for each pose means no earlier clip is on the track to blend with.
    AnimationState st(data);
    st.setAnimation(0, &clip, false, 0.0f);
    st.update(time);
    st.apply(sk);
    // The order matters: the clip sets the local pose, this turns it into world transforms, and
    // the mesh is built from those.
    sk.updateWorldTransform();
    mesh.build(sk);
}

} // namespace

TEST(CreatureArt, ControllersNameExistingClipsAndTheParametersTheCodeSets) {
    struct Param {
        const char* name;
        ParameterType type;
    };
    // Every animation parameter the enemy behaviour sets.
    const Param params[] = {{"activate", ParameterType::Bool}, {"attack", ParameterType::Bool},
                            {"attackID", ParameterType::Int},  {"isDamage", ParameterType::Bool},
                            {"isMoving", ParameterType::Bool}, {"isDead", ParameterType::Bool},
                            {"die", ParameterType::Bool}};
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        LogCapture cap;
        auto data = loadSkeletonData(skeletonPath(k));
        auto ctrl = loadAnimatorController(controllerPath(k));
        ASSERT_FALSE(data->empty());
        ASSERT_FALSE(ctrl->empty());
        // GoogleTest evaluates the streamed message only when the expectation fails, so front() is
        // not called on an empty list.
        EXPECT_TRUE(cap.lines.empty()) << cap.lines.front();
        for (const Param& p : params) {
            int i = ctrl->findParameter(p.name);
            // Has to stop the test, because the index is cast to an unsigned type next and a
            // negative one would turn into a huge subscript.
            ASSERT_GE(i, 0) << p.name;
            EXPECT_EQ(ctrl->parameters[static_cast<std::size_t>(i)].type, p.type) << p.name;
        }
        int attackStates = 0;
        // States of every layer are checked, and it is the state's name, not the clip's, that
        // decides whether it counts as an attack.
        for (const AnimatorLayer& layer : ctrl->layers)
            for (const AnimatorStateDef& s : layer.states) {
                const Animation* clip = data->findAnimation(s.clip);
                ASSERT_NE(clip, nullptr) << "state " << s.name << " plays missing clip " << s.clip;
                // The blow lands exactly once per attack, inside the clip; no other clip strikes.
                if (isAttackState(s.name)) {
                    ++attackStates;
                    // A looping attack would pass its event again on every round and deal more
                    // than one blow.
                    EXPECT_FALSE(s.loop) << s.name;
                    ASSERT_EQ(countEvents(*clip, "HitTarget"), 1) << s.name;
                    for (const EventKey& e : clip->events)
                        if (e.name == "HitTarget") {
                            EXPECT_GT(e.time, 0.0f) << s.name;
                            EXPECT_LT(e.time, clip->duration) << s.name;
                        }
                } else {
                    EXPECT_EQ(countEvents(*clip, "HitTarget") + countEvents(*clip, "Hit"), 0) << s.name;
                }
            }
        // Ties the controller to the table: the wolf, listed with 2 attacks, must have exactly two
        // states whose names begin with "attack_".
        EXPECT_EQ(attackStates, k.attacks);
    }
}

TEST(CreatureArt, EveryClipPosesInsideItsFrame) {
    // Both ends are included, so the first and last keys of a clip are posed as well as points
    // between them.
    const float fractions[] = {0.0f, 0.2f, 0.45f, 0.7f, 1.0f};
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        auto data = loadSkeletonData(skeletonPath(k));
        ASSERT_FALSE(data->empty());
        Skeleton sk(data);
        FigureMesh mesh;
        sk.setToSetupPose();
        sk.updateWorldTransform();
        mesh.build(sk);
        // Guards the checks below, whose vertex loops would pass without testing anything if the
        // mesh were empty.
        ASSERT_GT(mesh.triangleCount(), 50) << "the setup pose shows the figure";
        for (const Animation& clip : data->animations) {
            ASSERT_GT(clip.duration, 0.0f) << clip.name;
            for (float f : fractions) {
                LogCapture cap;
                pose(data, clip, clip.duration * f, sk, mesh);
                EXPECT_TRUE(cap.lines.empty()) << clip.name;
                // Broken keys show up as a figure flung far from its spot or as NaN corners.
                for (const FigureBatch& b : mesh)
                    for (const Vertex& v : b.vertices) {
                        ASSERT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y)) << clip.name;
                        // Together the three limits form a box: x between -3 and 3, y between -1
                        // and 3.5. They are asserts, so one bad clip does not print a failure for
                        // each of its vertices.
                        ASSERT_LT(std::fabs(v.pos.x), 3.0f) << clip.name << " at " << f;
                        ASSERT_GT(v.pos.y, -1.0f) << clip.name << " at " << f;
                        ASSERT_LT(v.pos.y, 3.5f) << clip.name << " at " << f;
                    }
            }
        }
        // The figure fades in as it appears and is gone when the death clip ends (the body
        // lingers a few seconds before it is removed).
        const Animation* appear = data->findAnimation("appear");
        pose(data, *appear, 0.0f, sk, mesh);
        // Only the figure's own slots are measured, so a shadow or dust already visible at this
        // moment does not matter. The death check below uses maxAlpha instead, so there the ground
        // effects must have faded too.
        EXPECT_LT(figureAlpha(sk), 0.01f) << "appear starts unseen";
        pose(data, *appear, appear->duration, sk, mesh);
        EXPECT_GT(figureAlpha(sk), 0.99f);
        const Animation* death = data->findAnimation("death");
        pose(data, *death, death->duration, sk, mesh);
        EXPECT_LT(maxAlpha(mesh), 0.01f) << "death ends faded out";
    }
}

TEST(CreatureArt, RecordsLoadAndTheirAttacksFitTheirClips) {
    ContentDb db;
    LogCapture cap;
    loadContentRecords(db);
    EXPECT_TRUE(cap.lines.empty()) << cap.lines.front();
    const Creature* fastest = nullptr;
    const Creature* hardest = nullptr;
    for (const Kind& k : kKinds) {
        SCOPED_TRACE(k.name);
        const Creature* c = db.getPath<Creature>(std::string("creatures/") + k.name);
        ASSERT_NE(c, nullptr);
        // Creature ids have to stay within the block from 40000 to 40099.
        EXPECT_GE(c->instanceID, 40000);
        EXPECT_LE(c->instanceID, 40099);
        EXPECT_FALSE(c->name.empty());
        EXPECT_GT(c->maxHealth, 0);
        EXPECT_GT(c->damage, 0);
        EXPECT_GE(c->attackSpeed, 0);
        // "attack" stays set for the cooldown: a clip that outlasts it would still be
        // striking when the next attack begins.
        ASSERT_GE(c->attackCooldown, 1);
        auto data = loadSkeletonData(skeletonPath(k));
        for (int i = 0; i < k.attacks; ++i) {
            const Animation* clip = data->findAnimation("attack_" + std::to_string(i));
            ASSERT_NE(clip, nullptr);
            // With a cooldown of 1, for example, no attack clip of that creature may last longer
            // than 1 second.
            EXPECT_LE(clip->duration, static_cast<float>(c->attackCooldown)) << clip->name;
        }
        // A full attack cycle is attackSpeed plus attackCooldown, so a smaller sum means quicker
        // attacks. On a tie the strict comparisons below keep the earlier kind.
        auto cycle = [](const Creature* x) { return x->attackSpeed + x->attackCooldown; };
        if (!fastest || cycle(c) < cycle(fastest)) fastest = c;
        if (!hardest || c->damage > hardest->damage) hardest = c;
    }
    // The kinds play differently: the quickest attacker is the frailest, the hardest hitter the slowest.
    for (const Creature* c : db.all<Creature>()) {
        // The loop covers every creature in the database, not just the four kinds, so a new record
        // can break this balance. Equal values are allowed.
        EXPECT_LE(fastest->maxHealth, c->maxHealth) << c->name;
        EXPECT_GE(hardest->attackSpeed + hardest->attackCooldown, c->attackSpeed + c->attackCooldown)
            << c->name;
    }
}

namespace {

// Stands in for the enemy behaviour: counts the blows the attack clips deal.
class BlowCounter : public Behaviour {
    SEVEN_COMPONENT(BlowCounter)
  public:
    int blows = 0;
    void HitTarget() { ++blows; }
};
// The event in a clip reaches the component through the operation's name, so this string must
// equal the event name "HitTarget"; the name of the C++ method alone would not connect them.
SEVEN_DESCRIBE(BlowCounter) {
    d.op("HitTarget", &BlowCounter::HitTarget);
}
SEVEN_REGISTER_COMPONENT(BlowCounter);

// Builds one creature from its real controller and skeleton, with a BlowCounter in place of the
// enemy code. Tests set animator parameters as that code would, advance the world in fixed frames,
// and read back the state, the clip and the number of blows.
class CreatureAnimator : public ::testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        GameObject* o = world.createObject(GetParam().name);
        o->tag = "Enemy";
        animator = o->addComponent<Animator>();
        // Both paths are filled in before the object enters the scene, so the components have them
        // from the start.
        animator->controllerPath = controllerPath(GetParam());
        figure = o->addComponent<SkeletonAnimation>();
        figure->skeletonDataPath = skeletonPath(GetParam());
        counter = o->addComponent<BlowCounter>();
        world.enterScene(o);
    }
    void TearDown() override { log::setQuiet(false); }

    // Advances in whole frames, so it can run up to about one frame longer than asked. The tests
    // add a margin to clip lengths instead of relying on an exact end.
    void run(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame)
            world.runFrame(kFrame);
    }
    // Reads what the skeleton really plays on track 0, apart from the state the animator reports.
    // It is empty when nothing is playing.
    std::string clip() const {
        const TrackEntry* e = figure->state()->current(0);
        return e && e->animation ? e->animation->name : std::string();
    }
    // The clip must exist, as the result of the search is used directly. Tests call this right
    // after SetUp, so the figure's data has to be available before the first frame runs.
    float clipLength(const std::string& name) { return figure->data()->findAnimation(name)->duration; }

    static constexpr float kFrame = 1.0f / 60.0f;
    test::TestWorld world;
    Animator* animator = nullptr;
    SkeletonAnimation* figure = nullptr;
    BlowCounter* counter = nullptr;
};

} // namespace

TEST_P(CreatureAnimator, AppearsThenWalks) {
    LogCapture cap;
    world.runFrame(kFrame);
    EXPECT_EQ(animator->currentStateName(0), "appear");
    run(clipLength("appear") + 0.1f);
    EXPECT_EQ(animator->currentStateName(0), "walk");
    EXPECT_EQ(clip(), "walk");
    // Layer 1 carries the reaction to wounds apart from the movement and attacks on layer 0, and
    // rests in "calm".
    EXPECT_EQ(animator->currentStateName(1), "calm");
    EXPECT_TRUE(cap.lines.empty()) << cap.lines.front();
}

TEST_P(CreatureAnimator, EachAttackVariantStrikesOnceAndReturnsToWalking) {
    LogCapture cap;
    run(clipLength("appear") + 0.1f);
    for (int id = 0; id < GetParam().attacks; ++id) {
        SCOPED_TRACE(id);
        // The enemy's attack: the variant, then "attack" held for the cooldown, then cleared.
        const int before = counter->blows;
        // The variant is set first and both values are in place before the frame runs, so the
        // transition that "attack" triggers already sees the right attackID.
        animator->setInteger("attackID", id);
        animator->setBool("attack", true);
        world.runFrame(kFrame);
        const std::string state = "attack_" + std::to_string(id);
        EXPECT_EQ(animator->currentStateName(0), state);
        EXPECT_FALSE(animator->getBool("attack")) << "the signal is used up by the transition";
        run(clipLength(state) + 0.3f);
        animator->setBool("attack", false);
        // Compared with the count before this variant, so a missing blow and a double one both
        // fail, whichever variant ran earlier.
        EXPECT_EQ(counter->blows, before + 1);
        EXPECT_EQ(animator->currentStateName(0), "walk");
    }
    EXPECT_TRUE(cap.lines.empty()) << cap.lines.front();
}

TEST_P(CreatureAnimator, AWoundFlinchesWithoutCancellingTheBlow) {
    run(clipLength("appear") + 0.1f);
    animator->setInteger("attackID", 0);
    animator->setBool("attack", true);
    // A few frames let the attack begin before the wound arrives, so the two overlap.
    run(0.05f);
    animator->setBool("isDamage", true);
    world.runFrame(kFrame);
    EXPECT_EQ(animator->currentStateName(1), "hurt");
    EXPECT_FALSE(animator->getBool("isDamage"));
    EXPECT_EQ(animator->currentStateName(0), "attack_0");
    run(clipLength("attack_0") + 0.3f);
    // One blow in total shows that the wound neither cancelled the attack nor made it strike
    // twice.
    EXPECT_EQ(counter->blows, 1);
    EXPECT_EQ(animator->currentStateName(1), "calm");
}

TEST_P(CreatureAnimator, DeathPlaysOnceAndStrikesNoMore) {
    run(clipLength("appear") + 0.1f);
    // A killing blow in the middle of a wind-up: the enemy sets these in this order.
    animator->setInteger("attackID", GetParam().attacks - 1);
    // Just one frame of the attack runs before the killing blow, so its "HitTarget" is still to
    // come. The count of 0 at the end shows that the death cut it off.
    animator->setBool("attack", true);
    world.runFrame(kFrame);
    animator->setBool("isDamage", true);
    animator->setBool("isMoving", false);
    animator->setBool("isDead", true);
    animator->setBool("die", true);
    world.runFrame(kFrame);
    EXPECT_EQ(animator->currentStateName(0), "death");
    run(4.0f);
    EXPECT_EQ(animator->currentStateName(0), "death");
    // About 4 s have passed since the death began. A restart would set the track time back, so a
    // value above 3.5 means the same entry has been running all along.
    EXPECT_GT(figure->state()->current(0)->time, 3.5f) << "the death clip is not restarted";
    EXPECT_EQ(counter->blows, 0);
    // The mesh is built by hand here, so the world transforms are brought up to date first.
    figure->updateWorldTransform();
    FigureMesh mesh;
    mesh.build(*figure->skeleton());
    EXPECT_LT(maxAlpha(mesh), 0.01f);
}

// Runs every TEST_P above once for each row of kKinds.
INSTANTIATE_TEST_SUITE_P(Kinds, CreatureAnimator, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             // The row's name becomes the end of the test's name, so it must be
                             // unique and use only letters, digits and underscores, as GoogleTest
                             // requires.
                             return std::string(info.param.name);
                         });
