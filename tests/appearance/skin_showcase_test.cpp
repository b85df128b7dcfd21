// The look showcase: what one pass leaves on the figure, on the simulated clock.
#include <algorithm>
#include <set>

#include "tests/hero/hero_fixture.h"

#include "appearance/combined_skin.h"
#include "appearance/skin_randomizer_video.h"
#include "engine/ui/label.h"
#include "tests/core/log_capture.h"

using namespace seven;

namespace {

// Drives a SkinRandomizerVideo with simulated frames and checks the list of pieces it leaves in
// the hero's CombinedSkin. SetUp builds the hero and skin first, then a separate object with the
// randomizer and a child label, and fills the randomizer's fields by hand. It does not enter that
// object into the scene, so a test can seed the random source or alter a piece list before calling
// enterScene. From then on frames do the work, and count reads the outcome from skinsToCombine by
// piece name.
class Showcase : public hero_test::HeroFixture {
  protected:
    void SetUp() override {
        HeroFixture::SetUp();
        makeHero();
        skin = hero->addComponent<CombinedSkin>();
        pc->combinedSkin = Ref<CombinedSkin>(skin);
        GameObject* o = world.createObject("Showcase");
        GameObject* nickObj = world.createObject("Nick", o);
        nick = nickObj->addComponent<Label>();
        sv = o->addComponent<SkinRandomizerVideo>();
        sv->hero = Ref<GameObject>(hero);
        sv->switcherSpeed = 0.5f;
        sv->nick = Ref<Label>(nick);
        sv->nicks = {"Wren", "Ivo", "Mila"};
        sv->body = {"hero/body", "hero/body_2", "hero/body_3", "hero/body_4"};
        sv->mouth = {"hero/mouth", "hero/mouth_2", "hero/mouth_3", "hero/mouth_4",
                     "hero/mouth"}; // longer than bodies
        // Positions matter: the long test reads hair[2] and head[3] as pieces that must not remain
        // after a pass.
        sv->hair = {"hero/hair", "hero/hair_3", "hero/hair_2_part1", "hero/hair_2_part2"};
        sv->head = {"hero/head", "hero/head_2", "hero/head_3", "hero/head_2_shadow"};
        sv->moustache = "hero/moustache";
        sv->eyelash = "hero/eyelash";
        sv->armor = "equipment/armors/armor_set_1";
        sv->boots = "equipment/boots/boots_set_1";
        sv->gloves = "equipment/gloves/gloves_set_1";
        sv->helmet = "equipment/helmets/helmet_set_1";
        showcase = o;
    }
    // Returns the number of copies, so a missing piece (0), a worn one (1) and a doubled one (2)
    // can be told apart.
    int count(const std::string& s) const {
        return static_cast<int>(std::count(skin->skinsToCombine->begin(), skin->skinsToCombine->end(), s));
    }
    CombinedSkin* skin = nullptr;
    SkinRandomizerVideo* sv = nullptr;
    Label* nick = nullptr;
    GameObject* showcase = nullptr;
};

} // namespace

TEST_F(Showcase, EveryPassLeavesAWholeLookAndANewOneComesOnTime) {
    // A fixed seed makes the looks and mouths below repeatable; it is set before the scene is
    // entered and draws can begin.
    world.context().seedRandom(21);
    world.enterScene(showcase);
    std::set<std::vector<std::string>> looks;
    std::set<int> mouths;
    int lastPass = 0;
    for (int i = 0; i < 2000; ++i) {
        frame();
        // Most frames finish no pass, so the look is examined just when the counter has moved.
        if (sv->passes() == lastPass) continue;
        lastPass = sv->passes();
        // The whole list is the key, so the same pieces in another order count as another look.
        looks.insert(*skin->skinsToCombine);
        mouths.insert(sv->mouthID);
        // The pieces that only pass through are gone at the end of every pass.
        EXPECT_EQ(count("hero/straws"), 0);
        EXPECT_EQ(count(sv->hair[2]), 0);
        EXPECT_EQ(count(sv->head[3]), 0);
        // Body 2 goes without the waist cloth; every other body wears it unless armour replaced both.
        if (sv->isArmorOn) {
            EXPECT_EQ(count(sv->body[static_cast<std::size_t>(sv->bodyID)]), 0);
            EXPECT_EQ(count("hero/waist_material"), 0);
        } else {
            EXPECT_EQ(count(sv->body[static_cast<std::size_t>(sv->bodyID)]), 1);
            // bodyID is a zero-based index, so 2 means "hero/body_3".
            EXPECT_EQ(count("hero/waist_material"), sv->bodyID == 2 ? 0 : 1);
        }
        // Nothing is worn twice, however many passes put it on.
        std::multiset<std::string> all(skin->skinsToCombine->begin(), skin->skinsToCombine->end());
        for (const std::string& s : all)
            EXPECT_EQ(all.count(s), 1u) << s;
        EXPECT_EQ(count("hero/moustache"), sv->isMoustacheOn ? 1 : 0);
    }
    // 2000 frames of 1/60 s at a pass every 0.5 s plus a frame: about 60 passes.
    EXPECT_GE(sv->passes(), 55);
    // 2000 frames are 33.3 s; divided by 0.517 s that gives about 64 passes, inside both bounds.
    EXPECT_LE(sv->passes(), 68);
    EXPECT_GT(looks.size(), 30u);
    EXPECT_TRUE(mouths.count(4)) << "mouths are drawn over their own list, not the bodies'";
    EXPECT_FALSE(nick->text.empty());
}

TEST_F(Showcase, AThinSceneStandsStillWithOneLine) {
    test::LogCapture log;
    // One hair piece instead of four, set before entering the scene so the randomizer meets the
    // short list from the start.
    sv->hair = {"hero/hair"};
    world.enterScene(showcase);
    std::vector<std::string> before = *skin->skinsToCombine;
    // 120 frames are 2 s, time for several passes at 0.5 s each.
    for (int i = 0; i < 120; ++i)
        frame();
    EXPECT_EQ(*skin->skinsToCombine, before);
    EXPECT_EQ(sv->passes(), 0);
    // ASSERT rather than EXPECT, because the next line indexes the first entry.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("four hair pieces"), std::string::npos);
}
