// The biome screen's tabs, play toggle and creature panel, and the cards.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/ui_rect.h"
#include "runmap/biome_screens.h"
#include "tests/core/test_world.h"

using namespace seven;

namespace {

// Every test starts from a manager that has run one frame, so its start-up choice of tab is
// already applied. The tests then call the manager's button handlers directly and read the result
// from the active state of the objects.
struct Biome : ::testing::Test {
    test::TestWorld world;
    BiomManager* bm = nullptr;
    // Builds the objects of one list in index order: entry 0 is the normal look and entry 1 the
    // selected one. Entries 0 and 1 both start active, so it is the manager's job to hide the one
    // that does not apply.
    std::vector<Ref<GameObject>> tab(const char* name, int looks) {
        std::vector<Ref<GameObject>> out;
        for (int i = 0; i < looks; ++i) {
            GameObject* o = world.createObject(std::string(name) + std::to_string(i));
            // Entry 2 starts hidden, as the scenes have it.
            if (i == 2) o->setActive(false);
            world.enterScene(o);
            out.emplace_back(o);
        }
        return out;
    }
    void SetUp() override {
        GameObject* o = world.createObject("BiomManager");
        bm = o->addComponent<BiomManager>();
        // The lists are filled before the manager enters the scene and runs its first frame, so
        // that it has looks to switch when it starts.
        bm->creatureTAB = tab("Creature", 2);
        bm->trapTAB = tab("Trap", 3);
        bm->propTAB = tab("Prop", 3);
        bm->infoTAB = tab("Info", 2);
        bm->player = tab("Player", 2);
        // With the second hero hidden, the first press of play has a definite pair to swap.
        bm->player[1]->setActive(false);
        world.enterScene(o);
        world.runFrame(0.02f);
    }
    // "N" normal look shown, "S" selected look shown, per tab in the order creature, trap, prop, info.
    std::string looks() {
        std::string s;
        for (auto* t : {&bm->creatureTAB, &bm->trapTAB, &bm->propTAB, &bm->infoTAB}) {
            bool normal = (*t)[0]->activeSelf(), selected = (*t)[1]->activeSelf();
            // A tab that shows both looks or neither gives '?', which matches no expected string,
            // so a half-finished switch fails the comparison.
            s += normal && !selected ? 'N' : selected && !normal ? 'S' : '?';
        }
        return s;
    }
};

} // namespace

TEST_F(Biome, TabsSelectOneAtATimeAndASecondPressDeselects) {
    EXPECT_EQ(looks(), "SNNN") << "the creature tab starts selected";
    // One handler call and the looks expected after it. The lambdas in the table capture nothing,
    // which is what lets them convert to plain function pointers.
    struct Press {
        void (*op)(BiomManager&);
        const char* after;
    };
    // The rows build on each other, since the manager is not reset between presses. Trap from
    // "NNNS" gives "NSNN", and trap again gives "NNNN"; moving a row changes what the later ones
    // must expect.
    const Press presses[] = {
        {[](BiomManager& b) { b.InfoTABSelect(); }, "NNNS"},     // info from the start state
        {[](BiomManager& b) { b.TrapTABSelect(); }, "NSNN"},     // trap
        {[](BiomManager& b) { b.TrapTABSelect(); }, "NNNN"},     // trap again: none selected
        {[](BiomManager& b) { b.PropTABSelect(); }, "NNSN"},     //
        {[](BiomManager& b) { b.CreatureTABSelect(); }, "SNNN"}, //
        {[](BiomManager& b) { b.CreatureTABSelect(); }, "NNNN"},
    };
    for (const Press& p : presses) {
        p.op(*bm);
        EXPECT_EQ(looks(), p.after);
        // The public flags must agree with the looks on screen: for "NSNN" the trap flag is true
        // and the other three are false.
        EXPECT_EQ(bm->isCreatureTABSelected, p.after[0] == 'S');
        EXPECT_EQ(bm->isTrapTABSelected, p.after[1] == 'S');
        EXPECT_EQ(bm->isPropTABSelected, p.after[2] == 'S');
        EXPECT_EQ(bm->isInfoTABSelected, p.after[3] == 'S');
    }
    // The trap and prop tabs' third look came with their first press and stays.
    EXPECT_TRUE(bm->trapTAB[2]->activeSelf());
    // Prop was deselected by the creature press after it, yet its third look is still shown.
    EXPECT_TRUE(bm->propTAB[2]->activeSelf());
}

TEST_F(Biome, PlayTogglesBetweenTheTwoHeroesAndBack) {
    bm->PlayButton();
    EXPECT_FALSE(bm->player[0]->activeSelf());
    EXPECT_TRUE(bm->player[1]->activeSelf());
    bm->PlayButton();
    EXPECT_TRUE(bm->player[0]->activeSelf());
    EXPECT_FALSE(bm->player[1]->activeSelf());
}

TEST_F(Biome, TheCreaturePanelToggles) {
    GameObject* panel = world.createObject("Choosing");
    panel->setActive(false);
    world.enterScene(panel);
    // The panel is attached after the manager's first frame, so the toggle has to work with a
    // reference that was set late.
    bm->creatureChoosing = Ref<GameObject>(panel);
    bm->CreatureChoosingToggle();
    EXPECT_TRUE(panel->activeSelf());
    bm->CreatureChoosingToggle();
    EXPECT_FALSE(panel->activeSelf());
}

TEST(Card, ShowsChosenFromTheStartAndSelectingTwiceRestoresIt) {
    test::TestWorld world;
    GameObject* card = world.createObject("Card");
    auto* rect = card->addComponent<UiRect>();
    rect->size = {200, 300};
    GameObject* notChosen = world.createObject("NotChosen", card);
    GameObject* chosen = world.createObject("Chosen", card);
    GameObject* panel = world.createObject("Selected", card);
    panel->setActive(false);
    auto* cm = card->addComponent<CardManager>();
    // The position in the list carries the meaning: entry 0 is shown while the card is not chosen,
    // entry 1 while it is.
    cm->cardState = {Ref<GameObject>(notChosen), Ref<GameObject>(chosen)};
    cm->selectedPanel = Ref<GameObject>(panel);
    // The children and the component are in place before the card enters the scene, and the frame
    // that follows applies the chosen look.
    world.enterScene(card);
    world.runFrame(0.02f);
    EXPECT_FALSE(notChosen->activeSelf());
    EXPECT_TRUE(chosen->activeSelf());

    cm->Selected();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(card->transform.localScale.x, 1.1f);
    // Selecting enlarges both the transform scale and the layout size by a tenth: 200 * 1.1 = 220.
    EXPECT_FLOAT_EQ(rect->size.x, 220.0f);
    cm->Selected();
    EXPECT_FALSE(cm->isSelected);
    EXPECT_FALSE(panel->activeSelf());
    // Both scale and size have to return to their starting values, or repeated selecting would
    // make the card drift in size.
    EXPECT_EQ(card->transform.localScale, (Vec2{1.0f, 1.0f}));
    EXPECT_EQ(rect->size, (Vec2{200.0f, 300.0f}));

    // Writing the flag is not expected to change the looks by itself; a frame runs before they are
    // checked, and the same holds after ChooseCard below.
    cm->isCardChosen = false;
    world.runFrame(0.02f);
    EXPECT_TRUE(notChosen->activeSelf());
    EXPECT_FALSE(chosen->activeSelf());
    cm->ChooseCard();
    world.runFrame(0.02f);
    EXPECT_TRUE(chosen->activeSelf());
}
