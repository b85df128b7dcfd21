// The hero's skeleton and controller as shipped in content/.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <sstream>

#include "appearance/combined_skin.h"
#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_json.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// Fifteen names, one for each slot that the default look test expects to be filled. The controller
// tests wear the same list.
const std::vector<std::string> kDefaultLook = {
    "hero/body",   "hero/head",   "hero/hair",      "hero/arm_L", "hero/arm_R",
    "hero/hand_L", "hero/hand_R", "hero/leg_L",     "hero/leg_R", "hero/foot_L",
    "hero/foot_R", "hero/mouth",  "hero/moustache", "hero/eye",   "equipment/weapons/stick"};

// A name listed here must exist in the hero's skeleton and draw something that no other listed
// skin draws.
const std::vector<std::string> kAllSkins = {
    "hero/body", "hero/head", "hero/hair", "hero/arm_L", "hero/arm_R", "hero/hand_L", "hero/hand_R",
    "hero/leg_L", "hero/leg_R", "hero/foot_L", "hero/foot_R", "hero/mouth", "hero/moustache", "hero/eye",
    "hero/eyelash", "hero/head_2", "hero/head_2_shadow", "hero/hair_2_part1", "hero/hair_2_part2",
    "hero/head_3", "hero/hair_3", "hero/head_band", "hero/waist_material", "hero/straws",
    "equipment/weapons/stick", "equipment/weapons/sword", "equipment/weapons/scythe",
    "equipment/shields/shield_set_1", "equipment/helmets/helmet_set_1", "equipment/helmets/helmet_set_2",
    "equipment/armors/armor_set_1", "equipment/armors/armor_set_2", "equipment/boots/boots_set_1",
    "equipment/boots/boots_set_2", "equipment/gloves/gloves_set_1", "equipment/gloves/gloves_set_2",
    // The later tiers and weapons that the battle rewards hand out.
    "equipment/weapons/axe", "equipment/weapons/mace", "equipment/shields/shield_set_2",
    "equipment/shields/shield_set_3", "equipment/shields/shield_set_4", "equipment/helmets/helmet_set_3",
    "equipment/helmets/helmet_set_4", "equipment/armors/armor_set_3", "equipment/armors/armor_set_4",
    "equipment/boots/boots_set_3", "equipment/boots/boots_set_4", "equipment/gloves/gloves_set_3",
    "equipment/gloves/gloves_set_4",
    // Extra choices for the customisation screens.
    "hero/body_2", "hero/body_3", "hero/mouth_2", "hero/mouth_3", "hero/moustache_2"};

// Collects log lines for as long as it lives, so a test can demand that loading gave no warnings.
struct Quiet {
    std::vector<std::string> lines;
    Quiet() {
        log::setQuiet(true);
        log::setCapture([this](std::string_view m, bool) { lines.emplace_back(m); });
    }
    // The capture holds a pointer to this object, so it must end together with it.
    ~Quiet() { log::setCapture(nullptr); }
};

// What a skin draws, as text: its slots, names, rounded triangle corners and colours.
std::string signature(const Skin& skin) {
    std::ostringstream out;
    // The key holds the slot index and the attachment name, so equal shapes in different slots
    // still give different signatures.
    for (const auto& [key, att] : skin.attachments()) {
        out << key.first << '/' << key.second << ':';
        // Corners are rounded to hundredths, 1.234 becoming 123, so tiny differences in position
        // do not make two skins count as different. Colours are compared as whole 8-bit values.
        for (const auto& piece : att->pieces)
            for (const auto& v : piece.vertices)
                out << std::lround(v.pos.x * 100) << ',' << std::lround(v.pos.y * 100) << '#'
                    << int(v.color.r8()) << '.' << int(v.color.g8()) << '.' << int(v.color.b8()) << ';';
    }
    return out.str();
}

} // namespace

TEST(HeroArt, HoldsEveryNamedSkinAndEachOneDrawsSomethingOfItsOwn) {
    // Empties the cache first so that the skeleton is really loaded here and any warning about it
    // reaches the capture below.
    clearSkeletonCache();
    Quiet quiet;
    auto data = loadSkeletonData("skeletons/hero");
    ASSERT_FALSE(data->empty());
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(quiet.lines.empty()) << quiet.lines.front();
    std::set<std::string> seen;
    for (const std::string& name : kAllSkins) {
        auto skin = data->findSkin(name);
        // An assertion that stops the test, because the lines below dereference the skin.
        ASSERT_TRUE(skin) << name;
        EXPECT_FALSE(skin->empty()) << name;
        // insert reports false when the same signature is already in the set, which means an
        // earlier skin draws exactly this.
        EXPECT_TRUE(seen.insert(signature(*skin)).second) << name << " draws the same as another skin";
    }
}

TEST(HeroArt, DefaultLookShowsEveryBodyPartAndEquipmentCoversWhatItShould) {
    auto data = loadSkeletonData("skeletons/hero");
    Skeleton sk(data);
    // Puts the look together by hand, without CombinedSkin, so a failure here points to the
    // skeleton data and not to the component.
    auto look = std::make_shared<Skin>("combined");
    for (const auto& n : kDefaultLook)
        look->addSkin(*data->findSkin(n));
    sk.setSkin(look);
    // Comes after setSkin so that the setup attachments are in place and looked up in the new
    // skin.
    sk.setToSetupPose();
    for (const char* slot : {"body", "head", "hair", "arm_L", "arm_R", "hand_L", "hand_R", "leg_L", "leg_R",
                             "foot_L", "foot_R", "mouth", "moustache", "eye", "weapon"})
        EXPECT_NE(sk.attachmentFor(data->findSlot(slot)), nullptr) << slot;
    // These slots exist in the skeleton but must stay empty until some equipment or effect fills
    // them.
    for (const char* slot : {"helmet", "armor", "shield", "boot_L", "glove_R", "eyelash", "aura", "jar"})
        EXPECT_EQ(sk.attachmentFor(data->findSlot(slot)), nullptr)
            << slot << " is not part of the default look";
    // The helmet draws after the hair, the armour after the body.
    EXPECT_GT(data->findSlot("helmet"), data->findSlot("hair"));
    // Slots are drawn in index order, so a higher index covers a lower one.
    EXPECT_GT(data->findSlot("armor"), data->findSlot("body"));
    // The skeleton shares this skin, so adding the sword changes the weapon shown without another
    // setSkin. The sword replaces the stick because it has the same slot and name.
    look->addSkin(*data->findSkin("equipment/weapons/sword"));
    EXPECT_EQ(sk.attachmentFor(data->findSlot("weapon")),
              data->findSkin("equipment/weapons/sword")->attachment(data->findSlot("weapon"), "weapon"));
}

namespace {

// The shipped skeleton and controller together: the animator sits on the player and the figure on
// a child object, so the animator has to drive a skeleton below itself.
class HeroController : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        hero = world.createObject("Player");
        GameObject* art = world.createObject("Skeleton", hero);
        figure = art->addComponent<SkeletonAnimation>();
        figure->skeletonDataPath = "skeletons/hero";
        look = art->addComponent<CombinedSkin>();
        *look->skinsToCombine = kDefaultLook;
        animator = hero->addComponent<Animator>();
        animator->controllerPath = "animators/hero";
        // The look and both paths are set before this, and one frame then brings the controller to
        // its starting states, ready for the tests.
        world.enterScene(hero);
        frames(1);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            world.runFrame(1.0f / 60.0f);
    }
    test::TestWorld world;
    GameObject* hero = nullptr;
    SkeletonAnimation* figure = nullptr;
    CombinedSkin* look = nullptr;
    Animator* animator = nullptr;
};

} // namespace

TEST_F(HeroController, EveryStateHasItsClipAndStartsIdle) {
    const AnimatorController* c = animator->controller();
    // Layer 0 holds the body's states and layer 1 the auras. The count is asserted first because
    // the checks below ask for both.
    ASSERT_EQ(c->layers.size(), 2u);
    for (const auto& layer : c->layers)
        for (const auto& s : layer.states)
            EXPECT_NE(figure->data()->findAnimation(s.clip), nullptr) << s.clip;
    EXPECT_EQ(animator->currentStateName(0), "idle");
    EXPECT_EQ(animator->currentStateName(1), "aura_none");
    EXPECT_GT(figure->skeleton()->skin()->size(), 10u) << "CombinedSkin put the look on";
}

// All cases run on one hero, each starting from the idle state that the one before must have
// returned to. A signal that is not used up would start its reaction again and fail the idle
// check.
TEST_F(HeroController, EachSignalPlaysItsReactionOnceThenReturnsToIdle) {
    struct Case {
        std::function<void(Animator&)> set;
        const char* state;
    };
    const Case cases[] = {
        {[](Animator& a) { a.setInteger("ComboNum", 0), a.setBool("atkTrigger", true); }, "attack_1"},
        {[](Animator& a) { a.setInteger("ComboNum", 1), a.setBool("atkTrigger", true); }, "attack_2"},
        {[](Animator& a) { a.setInteger("ComboNum", 2), a.setBool("atkTrigger", true); }, "attack_3"},
        {[](Animator& a) { a.setBool("isDamage", true); }, "hurt"},
        {[](Animator& a) { a.setBool("HealTrigger", true); }, "drink"},
        {[](Animator& a) { a.setBool("Dash", true); }, "dash"},
        {[](Animator& a) { a.setBool("isPowerUpThunder", true), a.setBool("buffTrigger", true); },
         "powerup_thunder"},
        {[](Animator& a) {
             // The thunder case left its flag set, and nothing in this test has cleared it. It is
             // switched off here so that only poison can be chosen.
             a.setBool("isPowerUpThunder", false), a.setBool("isPowerUpPoison", true),
                 a.setBool("buffTrigger", true);
         },
         "powerup_poison"},
        {[](Animator& a) { a.setBool("isHeroBirth", true); }, "birth"},
    };
    for (const Case& c : cases) {
        c.set(*animator);
        // One frame is enough for a signal to start its reaction.
        frames(1);
        EXPECT_EQ(animator->currentStateName(), c.state);
        frames(150); // every reaction is shorter than 2.5 s
        EXPECT_EQ(animator->currentStateName(), "idle") << c.state << " did not end";
    }
}

TEST_F(HeroController, WalkFollowsSpeedAndBlessingsShowOnTheirOwnLayer) {
    animator->setFloat("Speed", 0.8f);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "walk");
    animator->setBool("isThunder", true);
    // The aura is checked after two frames, while the walk on layer 0 must go on undisturbed by
    // the change on layer 1.
    frames(2);
    EXPECT_EQ(animator->currentStateName(1), "aura_thunder");
    EXPECT_EQ(animator->currentStateName(0), "walk") << "the aura does not stop the walk";
    // One blessing ends and the other begins in the same frame, and the layer must settle on the
    // new one.
    animator->setBool("isThunder", false);
    animator->setBool("isPoison", true);
    frames(2);
    EXPECT_EQ(animator->currentStateName(1), "aura_poison");
    animator->setFloat("Speed", 0.0f);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "idle");
}

// The order of the signals follows a death: the hero stops being alive, the buffs are cleared and
// the death clip starts.
TEST_F(HeroController, DeathHoldsItsPoseAndIgnoresLaterSignals) {
    animator->setBool("isAlive", false);
    animator->setBool("clearBuffs", true);
    animator->setBool("isPoison", false);
    animator->setBool("isDead", true);
    frames(1);
    EXPECT_EQ(animator->currentStateName(), "death");
    // 200 frames are about 3.3 s, longer than the other reactions take, so a death state that
    // returned to idle by itself would be seen.
    frames(200);
    // Damage and attack both start reactions from idle; after death neither may leave the held
    // pose.
    animator->setBool("isDamage", true);
    animator->setBool("atkTrigger", true);
    frames(5);
    EXPECT_EQ(animator->currentStateName(), "death");
    EXPECT_EQ(animator->currentStateName(1), "aura_none");
}
