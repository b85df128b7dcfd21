// Garden plots on a fake wall clock: the countdown texts, the growing and ready moments, the
// harvest (twice), its control, clock jumps, and scene values out of range.
#include <cstdlib>
#include <ctime>

#include "engine/ui/world_label.h"
#include "hub/garden_manager.h"
#include "tests/battle/level_fixture.h"

using namespace level_test;

namespace {

constexpr double kHour = 3600.0;
// Near this size a double still resolves well under a microsecond, so hours worked out from
// differences stay within the 1e-9 tolerances used below.
constexpr double kPlanted = 1.9e9; // an arbitrary UTC moment, seconds

// One bed whose growth follows the fake wall clock, while hero movement and harvest delays follow
// the frames. at() sets the clock and runs one frame; run() passes frames without touching now, so
// the two kinds of time can be tested apart.
class Garden : public LevelFixture {
  protected:
    void SetUp() override {
        LevelFixture::SetUp();
        world.context().wallClock = [this] { return now; };
    }
    void TearDown() override {
        // The callback holds this, so it is taken out before the rest of the fixture is torn down.
        world.context().wallClock = nullptr;
        LevelFixture::TearDown();
    }

    /// A bed at the origin growing plant `id` of two, ready after `opening` hours, growing once
    /// fewer than `growing` are left; planted at the fake clock's current moment.
    GardenManager* makePlot(double opening, double growing, int id = 1) {
        GameObject* o = world.createObject("Plot");
        auto* box = o->addComponent<BoxCollider2D>();
        box->isTrigger = true;
        box->size = {2.0f, 1.0f};
        GameObject* bed = world.createObject("Figure", o);
        bedAnim = bed->addComponent<Animator>();
        bedAnim->controllerPath = "animators/garden_plot";
        GameObject* plants = world.createObject("Plants", o);
        plot = o->addComponent<GardenManager>();
        // plants and animators run in parallel and are both indexed by plantID. The plants start
        // hidden, so one that is visible later was shown by the bed.
        for (int i = 0; i < 2; ++i) {
            GameObject* p = world.createObject(std::to_string(i), plants);
            auto* a = p->addComponent<Animator>();
            a->controllerPath = "animators/plant";
            p->setActive(false);
            plot->plants.emplace_back(p);
            plot->animators.emplace_back(a);
        }
        timer = world.createObject("Timer", o);
        label = world.createObject("Text", timer)->addComponent<WorldLabel>();
        // Not a child of the bed, so it enters the scene by itself and has to be destroyed by
        // itself.
        button = world.createObject("HarvestButton");
        world.enterScene(button);
        plot->player = hero;
        plot->openingTime = opening;
        plot->growingTime = growing;
        plot->plantID = id;
        plot->rewardID = 77;
        plot->animator = bedAnim;
        plot->plant.reset(plants);
        plot->timerText = label;
        plot->timer = timer;
        plot->harvestButton = button;
        enter(o);
        return plot;
    }
    /// The fake clock moves to `hours` after planting; one frame runs.
    void at(double hours) {
        // Hours count from kPlanted, not from the current moment, so calls do not add up and a
        // negative value goes back before the planting.
        now = kPlanted + hours * kHour;
        frame();
    }
    // Has no range check, so it is for beds whose plantID is inside the lists.
    Animator* plantAnim() { return plot->animators[static_cast<std::size_t>(plot->plantID)].get(); }

    double now = kPlanted;
    GardenManager* plot = nullptr;
    Animator* bedAnim = nullptr;
    GameObject* timer = nullptr;
    GameObject* button = nullptr;
    WorldLabel* label = nullptr;
};

} // namespace

TEST(GardenHours, WholeHoursRoundHalvesAwayFromZero) {
    // 2.5 is the telling case: rounding halves to even, as printf does, would give "2h".
    struct Case {
        double hours;
        const char* text;
    } cases[] = {{5.4, "5h"}, {2.5, "3h"}, {1.49, "1h"}, {0.3, "0h"}, {0.0, "0h"}, {12.0, "12h"}};
    for (const Case& c : cases)
        EXPECT_EQ(GardenManager::hoursText(c.hours), c.text) << c.hours;
}

TEST_F(Garden, TwoHourBedCountsDownGrowsAfterAnHourAndIsReadyAfterTwo) {
    makePlot(2.0, 1.0);
    EXPECT_TRUE(plot->plants[1]->activeSelf()) << "the bed shows its own plant";
    EXPECT_FALSE(plot->plants[0]->activeSelf());
    EXPECT_TRUE(plantAnim()->getBool("test"));

    // The text rounds the hours left: at 0.49 there are 1.51 left, "2h", and at 0.51 there are
    // 1.49, "1h". Both limits are strict. At 1.0 exactly one hour is left, which is not fewer than
    // one, so nothing grows yet; at 2.0 the bed is still not ready.
    struct Step {
        double hours;
        const char* text;
        bool growing, ready;
    } steps[] = {
        {0.0, "2h", false, false},   {0.49, "2h", false, false}, {0.51, "1h", false, false},
        {1.0, "1h", false, false},   {1.01, "1h", true, false},  {1.49, "1h", true, false},
        {1.51, "0h", true, false},   {1.95, "0h", true, false},  {2.0, "0h", true, false},
        {2.01, "Ready", true, true}, {5.0, "Ready", true, true},
    };
    for (const Step& s : steps) {
        at(s.hours);
        SCOPED_TRACE(s.hours);
        EXPECT_EQ(label->text, s.text);
        EXPECT_EQ(plot->isGrowing, s.growing);
        EXPECT_EQ(plantAnim()->getBool("growTRG"), s.growing);
        EXPECT_EQ(plot->isSeedReady, s.ready);
        EXPECT_EQ(plantAnim()->getBool("rdyTRG"), s.ready);
        EXPECT_EQ(timer->activeSelf(), !s.ready) << "the countdown display goes with the ripeness";
    }
    // The elapsed hours keep counting past the two-hour opening time rather than stopping there.
    EXPECT_NEAR(plot->currentOpeningTime, 5.0, 1e-9);
}

TEST_F(Garden, LastTenthOfAnHourReadsZeroLeft) {
    makePlot(2.0, 1.0);
    at(1.85);
    EXPECT_NEAR(plot->timeLeft, 0.15, 1e-9);
    // Only 0.05 of an hour is left, and it is stored as exactly zero, while the 0.15 above was
    // kept as it was.
    at(1.95);
    EXPECT_EQ(plot->timeLeft, 0.0);
    EXPECT_EQ(label->text, "0h");
}

TEST_F(Garden, BedWithNoWaitIsReadyOnceAnyTimeHasPassed) {
    makePlot(0.0, 0.0);
    EXPECT_FALSE(plot->isSeedReady) << "no time has passed at the first frame";
    // One second, written in hours.
    at(1.0 / kHour);
    EXPECT_TRUE(plot->isSeedReady);
    EXPECT_EQ(label->text, "Ready");
}

TEST_F(Garden, MovingTheClockMovesTheGrowth) {
    makePlot(2.0, 1.0);
    // Minus one hour has passed, so the time left is 2 - (-1) = 3 hours.
    at(-1.0);
    EXPECT_EQ(label->text, "3h") << "a clock put back lengthens the wait";
    EXPECT_FALSE(plot->isSeedReady);
    at(2.5);
    EXPECT_TRUE(plot->isSeedReady) << "a clock put forward brings the crop sooner";
}

TEST_F(Garden, HarvestBeforeReadyDoesNothing) {
    makePlot(2.0, 1.0);
    at(1.5);
    plot->Pickup();
    // Longer than the 1.5 s a harvest takes, so one wrongly started would have finished by the
    // checks.
    run(2.0f);
    EXPECT_EQ(pc->rewardIdToClaim, 0);
    EXPECT_FALSE(bedAnim->getBool("harvestTRG"));
    EXPECT_TRUE(plot->plants[1]->activeInHierarchy());
    EXPECT_TRUE(label->enabled);
}

TEST_F(Garden, TwoHarvestPressesEndLikeOne) {
    makePlot(0.5, 0.25);
    at(0.6);
    plot->Pickup();
    EXPECT_EQ(pc->rewardIdToClaim, 77);
    // Cleared so that the second press can be seen to set it again.
    pc->rewardIdToClaim = 0;
    run(0.5f);
    plot->Pickup();
    EXPECT_EQ(pc->rewardIdToClaim, 77) << "the second press hands the reward id again";
    // Now 1.6 s after the first press but 1.1 s after the second, so the plant's removal follows
    // the first press and the second does not put it off.
    run(1.1f);
    EXPECT_FALSE(plot->plants[1]->activeInHierarchy()) << "1.5 s after the first press the plant is gone";
    EXPECT_FALSE(label->enabled);
    // Goes past 1.5 s from the second press too, showing that its own delayed end changes nothing
    // more.
    run(1.0f);
    EXPECT_FALSE(plot->plants[1]->activeInHierarchy());
    EXPECT_FALSE(label->enabled);
    EXPECT_EQ(pc->rewardIdToClaim, 77);
}

TEST_F(Garden, HarvestControlShowsOnlyWhileTheHeroStandsAtTheRipeBed) {
    makePlot(1.0, 0.5);
    EXPECT_FALSE(button->activeSelf());
    stepTo({0.0f, 0.3f});
    EXPECT_FALSE(button->activeSelf()) << "nothing to harvest yet";
    // The hero is already standing in the area, so the control has to appear through ripening
    // alone, with no new entry.
    at(1.2);
    EXPECT_TRUE(button->activeSelf());
    stepAway();
    EXPECT_FALSE(button->activeSelf());
    stepTo({0.0f, 0.3f});
    EXPECT_TRUE(button->activeSelf());
    plot->Pickup();
    EXPECT_FALSE(button->activeSelf()) << "a harvested bed offers no second harvest";
    // Walking in again must not bring the control back once the bed is harvested.
    stepAway();
    stepTo({0.0f, 0.3f});
    EXPECT_FALSE(button->activeSelf());
}

TEST_F(Garden, PlantIdOutsideTheListsIsIgnored) {
    // One past the end of the two-entry lists, and one below the start.
    for (int id : {2, -1}) {
        makePlot(1.0, 0.5, id);
        SCOPED_TRACE(id);
        EXPECT_FALSE(plot->plants[0]->activeSelf());
        EXPECT_FALSE(plot->plants[1]->activeSelf());
        at(0.7);
        EXPECT_TRUE(plot->isGrowing);
        at(1.1);
        EXPECT_TRUE(plot->isSeedReady) << "the bed still ripens, with no plant to show it";
        plot->Pickup();
        EXPECT_EQ(pc->rewardIdToClaim, 77);
        pc->rewardIdToClaim = 0;
        // Puts the clock back so the next bed is planted at kPlanted, the moment at() counts from.
        // The button goes separately because the bed does not own it.
        now = kPlanted;
        world.destroy(&plot->gameObject());
        world.destroy(button);
        frame();
    }
    EXPECT_FALSE(warnings.empty());
}

TEST_F(Garden, SeedTriggerHidesItsObjectWhenTheHeroWalksIn) {
    GameObject* hint = world.createObject("Hint");
    world.enterScene(hint);
    GameObject* area1 = area("GardenGate", {0.0f, 0.0f});
    area1->addComponent<SeedTrigger>()->Collision = hint;
    enter(area1);

    GameObject* other = world.createObject("Crate");
    other->tag = "Enemy";
    // Without gravity the crate stays inside the trigger area while the frames run.
    other->addComponent<Rigidbody2D>()->gravityScale = 0.0f;
    other->addComponent<CircleCollider2D>()->radius = 0.3f;
    other->transform.localPosition = {0.0f, 0.0f};
    enter(other);
    run(0.1f);
    EXPECT_TRUE(hint->activeSelf()) << "only the hero hides it";

    stepTo({0.0f, 0.0f});
    EXPECT_FALSE(hint->activeSelf());
    // Shown again by hand, since a hint that is already hidden could not reveal whether leaving
    // hides it.
    hint->setActive(true);
    stepAway();
    EXPECT_TRUE(hint->activeSelf()) << "leaving does nothing";
}

// The planting moment is read on the UTC clock: a zone with daylight saving reads the same
// seconds as UTC, so its clock change cannot jump a countdown.
TEST(WallClock, ReadsUtcWhateverTheLocalZone) {
    const char* old = std::getenv("TZ");
    // Copied at once, because the setenv call below may invalidate the pointer from getenv.
    // Afterwards old is tested just for null, which tells a TZ that was unset from one set to an
    // empty text.
    std::string saved = old ? old : "";
    setenv("TZ", "America/New_York", 1);
    tzset();
    EngineContext context;
    double utc = context.utcNow();
    // std::time counts seconds in UTC whatever TZ says, so it serves as the reference. The
    // tolerance of 2 s covers the gap between the two readings and the dropped fraction.
    auto epoch = static_cast<double>(std::time(nullptr));
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // Makes the C library take up the restored zone, so later tests do not run in the one set
    // here.
    tzset();
    EXPECT_NEAR(utc, epoch, 2.0);
}
