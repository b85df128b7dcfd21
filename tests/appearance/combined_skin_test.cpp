/*
 * Checks how a list of skin names becomes the one combined skin that a skeleton wears. Most tests
 * edit the list, directly or through the put-on and take-off methods, and then compare the
 * attachment shown in a slot with the piece a named skin defines. Editing the list directly
 * changes nothing on the figure until a refresh, while the methods refresh by themselves when they
 * change it. Order matters throughout, because a later name wins over an earlier one for the same
 * piece. The small figure is registered in the shared skeleton cache before each test and cleared
 * after it.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "appearance/combined_skin.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_json.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// Slots: head (setup "head"), helmet (setup "helmet"), weapon (setup "weapon"). The two
// weapons and the two heads tie on their slot and attachment name.
const char* kFigure = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1}],
  "slots": [{"name": "head", "bone": "root", "attachment": "head"},
            {"name": "helmet", "bone": "root", "attachment": "helmet"},
            {"name": "weapon", "bone": "arm", "attachment": "weapon"}],
  "skins": {
    "hero/head": {"head": {"head": {"type": "ellipse"}}},
    "hero/head_2": {"head": {"head": {"type": "rect"}}},
    "equipment/helmets/helmet_set_1": {"helmet": {"helmet": {"type": "rect"}}},
    "equipment/weapons/stick": {"weapon": {"weapon": {"points": [0, 0, 1, 0, 1, 0.1]}}},
    "equipment/weapons/sword": {"weapon": {"weapon": {"points": [0, 0, 2, 0, 2, 0.2]}}}
  },
  "animations": {"raise": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 45}]}}}}
})";

using Names = std::vector<std::string>;

// The hero is built but does not enter the scene, so the first-frame handling of the list does not
// run here; tests that need it build their own world.
class CombinedSkinTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::setQuiet(true);
        // Registered under the same path that the component is given below, so the data comes from
        // the cache and no content file is read.
        registerSkeletonData("test/look", parseSkeletonData(nlohmann::json::parse(kFigure), "test/look"));
        hero = world.createObject("Hero");
        figure = hero->addComponent<SkeletonAnimation>();
        figure->skeletonDataPath = "test/look";
        look = hero->addComponent<CombinedSkin>();
    }
    // The cache is shared by the whole process, so the test figure must not remain for the next
    // test.
    void TearDown() override { clearSkeletonCache(); }

    // The piece the figure shows in a slot now, or null when the worn skin has none for it.
    const Attachment* shown(const char* slot) {
        Skeleton* sk = figure->skeleton();
        return sk->attachmentFor(sk->data().findSlot(slot));
    }
    // The piece one skin defines. In this figure each attachment has the name of its slot, so the
    // slot serves for both. Comparing this pointer with shown() tells which skin won. The skin
    // must exist, because the result of findSkin is used unchecked.
    const Attachment* skinPiece(const char* skin, const char* slot) {
        const SkeletonData& d = *figure->data();
        return d.findSkin(skin)->attachment(d.findSlot(slot), slot);
    }
    Names& list() { return *look->skinsToCombine; }

    test::TestWorld world;
    GameObject* hero = nullptr;
    SkeletonAnimation* figure = nullptr;
    CombinedSkin* look = nullptr;
};

} // namespace

TEST_F(CombinedSkinTest, LaterNameWinsWhereTwoSkinsDrawTheSamePiece) {
    list() = {"equipment/weapons/sword", "hero/head", "equipment/weapons/stick"};
    look->RefreshSkeleton();
    EXPECT_EQ(shown("weapon"), skinPiece("equipment/weapons/stick", "weapon"));
    EXPECT_EQ(look->combinedSkin()->name(), "combined");
    // The sword was worn already but lost to the stick. Putting it on must bring it to the end of
    // the list, where it wins.
    look->PutOnSword();
    EXPECT_EQ(shown("weapon"), skinPiece("equipment/weapons/sword", "weapon")) << "a newly put-on piece wins";
    EXPECT_EQ(list().back(), "equipment/weapons/sword");
}

TEST_F(CombinedSkinTest, RemoveTakesOnlyTheFirstOccurrence) {
    list() = {"hero/head", "equipment/weapons/sword", "hero/head"};
    // The entry at the front goes and the one at the end stays, so the order of the rest is kept.
    look->RemoveSkin("hero/head");
    EXPECT_EQ(list(), (Names{"equipment/weapons/sword", "hero/head"}));
    EXPECT_NE(shown("head"), nullptr) << "the remaining entry still shows the piece";
    look->TakeOff("hero/Head"); // exact, case-sensitive
    EXPECT_EQ(list().size(), 2u);
}

// The list works as a count: two entries less one leaves one, and one is enough to show the piece.
TEST_F(CombinedSkinTest, AddingTwiceAndRemovingOnceKeepsThePieceVisible) {
    look->PutOn("hero/head_2");
    look->PutOn("hero/head_2");
    look->TakeOff("hero/head_2");
    EXPECT_EQ(list(), Names{"hero/head_2"});
    EXPECT_EQ(shown("head"), skinPiece("hero/head_2", "head"));
}

TEST_F(CombinedSkinTest, RemovingAMissingNameDoesNotRefresh) {
    list() = {"hero/head"};
    look->RefreshSkeleton();
    // A hand-set angle serves as a marker. A refresh resets the pose to 0, so an angle still at 33
    // proves that removing the missing name did not refresh.
    figure->skeleton()->findBone("arm")->pose.rotation = 33.0f;
    look->RemoveSkin("equipment/weapons/scythe");
    EXPECT_FLOAT_EQ(figure->skeleton()->findBone("arm")->pose.rotation, 33.0f);
    look->RefreshSkeleton();
    EXPECT_FLOAT_EQ(figure->skeleton()->findBone("arm")->pose.rotation, 0.0f) << "a refresh resets the pose";
}

TEST_F(CombinedSkinTest, FirstFrameMovesAWornHelmetToTheEndAndLeavesOtherListsAlone) {
    const std::string helmet = "equipment/helmets/helmet_set_1";
    struct Case {
        Names before, after;
    };
    // The second row has the helmet twice: only the first occurrence is moved, so helmet, head,
    // helmet becomes head, helmet, helmet.
    const Case cases[] = {
        {{"hero/head", helmet, "equipment/weapons/stick"}, {"hero/head", "equipment/weapons/stick", helmet}},
        {{helmet, "hero/head", helmet}, {"hero/head", helmet, helmet}},
        {{"hero/head", "equipment/weapons/stick"}, {"hero/head", "equipment/weapons/stick"}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        test::TestWorld w;
        GameObject* o = w.createObject("Hero");
        o->addComponent<SkeletonAnimation>()->skeletonDataPath = "test/look";
        auto* cs = o->addComponent<CombinedSkin>();
        *cs->skinsToCombine = c.before;
        // Entering the scene and running a frame triggers the reordering; the test does not call a
        // refresh itself.
        w.enterScene(o);
        w.runFrame(0.02f);
        EXPECT_EQ(*cs->skinsToCombine, c.after);
    }
}

TEST_F(CombinedSkinTest, RefreshIsIdempotent) {
    list() = {"hero/head", "equipment/helmets/helmet_set_1", "equipment/weapons/sword"};
    look->RefreshSkeleton();
    figure->updateWorldTransform();
    FigureMesh once;
    // The mesh after one refresh is the reference for the mesh after three, so leftovers from an
    // earlier refresh would show up as extra batches or moved vertices.
    once.build(*figure->skeleton());
    look->RefreshSkeleton();
    look->RefreshSkeleton();
    FigureMesh thrice;
    thrice.build(*figure->skeleton());
    ASSERT_EQ(once.batchCount(), thrice.batchCount());
    const auto& a = once.begin()->vertices;
    const auto& b = thrice.begin()->vertices;
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        EXPECT_EQ(a[i].pos, b[i].pos);
    // Three names with one piece each make three attachments, however often the skin is rebuilt.
    EXPECT_EQ(look->combinedSkin()->size(), 3u);
}

TEST_F(CombinedSkinTest, UnknownNamesAreKeptAndWarnedAboutOnce) {
    // A name that matches no skin used to vanish from the figure without a word.
    std::vector<std::string> lines;
    log::setCapture([&](std::string_view m, bool) { lines.emplace_back(m); });
    // Assigning the list does not refresh, so AddSkin causes the first refresh and a single line
    // has to name both unknown skins in list order.
    list() = {"hero/head", "hero/does_not_exist"};
    look->AddSkin("equipment/armors/unknown");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"hero/does_not_exist\", \"equipment/armors/unknown\""), std::string::npos)
        << lines[0];
    // Two more refreshes with the same unknown names must add no further line.
    look->RefreshSkeleton();
    look->RemoveSkin("hero/head");
    // The capture refers to the local vector, so it has to be removed before the test returns.
    log::setCapture(nullptr);
    EXPECT_EQ(lines.size(), 1u) << "told once";
    EXPECT_EQ(list(), (Names{"hero/does_not_exist", "equipment/armors/unknown"}));
    EXPECT_EQ(look->combinedSkin()->size(), 0u);
}

TEST_F(CombinedSkinTest, EmptyListGivesAnEmptySkin) {
    list() = {"hero/head", "equipment/weapons/stick"};
    look->RefreshSkeleton();
    ASSERT_NE(shown("weapon"), nullptr);
    // Empties the list and refreshes in one call, so the pieces shown until now disappear at once.
    look->ResetSkinsToCombine();
    EXPECT_TRUE(list().empty());
    EXPECT_TRUE(look->combinedSkin()->empty());
    EXPECT_EQ(shown("head"), nullptr);
    EXPECT_EQ(shown("weapon"), nullptr);

    // A list emptied by hand without a refresh still ends with the empty skin.
    list() = {"hero/head"};
    look->RefreshSkeleton();
    // After this the list is empty but the figure still wears the head. The reset must therefore
    // refresh even when it finds nothing to remove.
    list().clear();
    look->ResetSkinsToCombine();
    EXPECT_EQ(shown("head"), nullptr);
}

TEST_F(CombinedSkinTest, WithoutASkeletonTheListStillChangesAndTheNextRefreshShowsIt) {
    test::TestWorld w;
    GameObject* o = w.createObject("Avatar");
    auto* fig = o->addComponent<SkeletonAnimation>(); // no data path yet: no skeleton
    auto* cs = o->addComponent<CombinedSkin>();
    // With no skeleton to dress, the name still goes into the list and no combined skin is made.
    // The choice is kept until a later refresh finds a figure.
    cs->PutOn("hero/head_2");
    EXPECT_EQ(*cs->skinsToCombine, Names{"hero/head_2"});
    EXPECT_EQ(cs->combinedSkin(), nullptr);
    fig->skeletonDataPath = "test/look";
    cs->RefreshSkeleton();
    EXPECT_EQ(fig->skeleton()->attachmentFor(fig->data()->findSlot("head")),
              fig->data()->findSkin("hero/head_2")->attachment(fig->data()->findSlot("head"), "head"));
}

TEST_F(CombinedSkinTest, SharedListIsSeenByTheOtherComponentAtItsNextRefresh) {
    GameObject* avatar = world.createObject("Avatar");
    auto* avatarFigure = avatar->addComponent<SkeletonGraphic>();
    avatarFigure->skeletonDataPath = "test/look";
    auto* avatarLook = avatar->addComponent<CombinedSkin>();
    // Copies the pointer, not the names: both components now edit and read one list, but each has
    // its own combined skin and needs its own refresh.
    avatarLook->skinsToCombine = look->skinsToCombine;
    look->PutOn("equipment/weapons/sword");
    // Slot 2 is the weapon, counting head, helmet, weapon from 0 in the order of the figure's
    // slots.
    EXPECT_EQ(avatarFigure->skeleton()->attachmentFor(2), nullptr) << "not refreshed yet";
    avatarLook->RefreshSkeleton();
    EXPECT_NE(avatarFigure->skeleton()->attachmentFor(2), nullptr);
}

TEST_F(CombinedSkinTest, RefreshShowsTheCurrentAnimationPoseAtOnce) {
    // The clip has one key of 45 degrees at time 0 and no frame is run. An angle of 45 after the
    // refresh therefore means the animation was applied on top of the reset pose; without that it
    // would be 0.
    figure->state()->setAnimation(0, "raise", true);
    list() = {"equipment/weapons/stick"};
    look->RefreshSkeleton();
    EXPECT_FLOAT_EQ(figure->skeleton()->findBone("arm")->pose.rotation, 45.0f);
}

TEST_F(CombinedSkinTest, OperationsAreCallableByName) {
    EXPECT_TRUE(invokeOnComponent(*look, "PutOn", OpArg::str("hero/head")));
    // The test figure has no scythe skin, yet the call succeeds: the result tells whether the
    // operation was found, not whether the piece can be drawn.
    EXPECT_TRUE(invokeOnComponent(*look, "PutOnScythe", OpArg::none()));
    EXPECT_TRUE(invokeOnComponent(*look, "TakeOffScythe", OpArg::none()));
    EXPECT_FALSE(invokeOnComponent(*look, "Explode", OpArg::none()));
    // The scythe was put on and taken off, and the unknown operation changed nothing, so only the
    // head remains.
    EXPECT_EQ(list(), Names{"hero/head"});
    nlohmann::json dump;
    look->dumpFields(dump);
    EXPECT_EQ(dump["skinsToCombine"], nlohmann::json::array({"hero/head"}));
}
