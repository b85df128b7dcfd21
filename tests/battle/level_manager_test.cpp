// The battle director on the simulated clock: the introduction, the waves and kills, the end
// of the fight, the reward and the save, the totem roll and the outgoing logo.
#include <algorithm>
#include <cmath>
#include <set>

#include "tests/battle/battle_fixture.h"

#include "data/save_files.h"
#include "engine/core/operations.h"
#include "presentation/pause_menu.h"

using namespace seven;

using DirectorIntro = BattleFixture;
using DirectorWaves = BattleFixture;
using DirectorReward = BattleFixture;
using DirectorTotems = BattleFixture;

// Follows the battle director through a fight by stopping the clock at chosen moments and reading
// its fields and the objects around it. A moment is usually bracketed by one stop just before and
// one just after, such as 3.98 and 4.04 for the release at 4 s. Kills are reported by calling
// CreatureKilled directly or through the named operation, without removing any creature. Where
// placement is random, tests write waveNum and numOfCreatures themselves to repeat a step many
// times. The four suite names are aliases of one fixture, and each test gets its own instance of
// it.
TEST_F(DirectorIntro, HoldsTheHeroFourSecondsThenReleasesWaveOne) {
    build("three_two");
    world.runFrame(kDt);
    EXPECT_FALSE(hero->canMove);
    EXPECT_TRUE(director->isFightOn);
    EXPECT_TRUE(director->isPlayerIn);
    runUntil(3.98);
    EXPECT_FALSE(hero->canMove);
    EXPECT_TRUE(creatures().empty());
    EXPECT_EQ(director->waveNum, 0);
    runUntil(4.04);
    EXPECT_TRUE(hero->canMove);
    EXPECT_EQ(creatures().size(), 3u);
    EXPECT_EQ(director->waveNum, 1);
    EXPECT_EQ(director->numOfCreatures, 3.0f);
    EXPECT_EQ(director->level.path, "test/layouts/three_two");
}

// The banner outlasts the hero's hold by a second: it goes at 5 s, while the first wave is
// released at 4 s.
TEST_F(DirectorIntro, BannerAndGongFromOneToFiveSeconds) {
    build("three_two");
    runUntil(0.98);
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_TRUE(soundTimes("Gong gong").empty());
    runUntil(1.04);
    EXPECT_TRUE(banner->activeSelf());
    EXPECT_EQ(startText->text, "Hay Test three_two");
    EXPECT_EQ(ownerText->text, "by Owner of three_two");
    // Stops the test when there is no gong, since the next line reads the first element.
    ASSERT_EQ(soundTimes("Gong gong").size(), 1u);
    EXPECT_NEAR(soundTimes("Gong gong")[0], 1.0, 0.05);
    runUntil(4.98);
    EXPECT_TRUE(banner->activeSelf());
    runUntil(5.04);
    EXPECT_FALSE(banner->activeSelf());
}

TEST_F(DirectorIntro, BannerReadsTheRandomizersChoiceWhenItShows) {
    build("three_two");
    world.runFrame(kDt);
    // Changed after the director's first frame and before the banner appears at 1 s, so the new
    // text proves that the choice is read at that moment and not kept from the start.
    randomizer->levelChosen = {"test/layouts/one_one"};
    runUntil(1.04);
    EXPECT_EQ(startText->text, "Hay Test one_one");
    EXPECT_EQ(ownerText->text, "by Owner of one_one");
}

TEST_F(DirectorIntro, IncomingLogoShowsForOnePointSevenSeconds) {
    build("three_two");
    world.runFrame(kDt);
    EXPECT_TRUE(logo->activeSelf());
    EXPECT_TRUE(logoAnimator->getBool("transition_in"));
    EXPECT_FALSE(logoAnimator->getBool("transition_out"));
    EXPECT_TRUE(music->activeSelf());
    runUntil(1.68);
    EXPECT_TRUE(logo->activeSelf());
    runUntil(1.74);
    EXPECT_FALSE(logo->activeSelf());
}

TEST_F(DirectorIntro, OutgoingLogoStartsAtOnceAndEndsAfterOnePointSevenSeconds) {
    build("three_two");
    // By 2 s the incoming logo has ended, at 1.7 s, so the logo seen below comes from this call
    // alone. Its end is then due at 2.0 + 1.7 = 3.7 s.
    runUntil(2.0);
    ASSERT_FALSE(logo->activeSelf());
    ASSERT_TRUE(invokeOnObject(*directorObj, "PlayTransitionLogo", {}));
    EXPECT_TRUE(logo->activeSelf());
    EXPECT_FALSE(logoAnimator->getBool("transition_in"));
    EXPECT_TRUE(logoAnimator->getBool("transition_out"));
    runUntil(3.68);
    EXPECT_TRUE(logo->activeSelf());
    runUntil(3.74);
    EXPECT_FALSE(logo->activeSelf());
}

// A director hidden during the introduction leaves nothing behind: the hero may move, and the
// banner and the logo go.
TEST_F(DirectorIntro, HiddenDuringTheIntroductionLetsGoOfTheHeroAndClearsTheScreen) {
    build("three_two");
    // At 1.5 s all three effects overlap: the hero is held until 4 s, the banner shows from 1 to 5
    // s and the logo until 1.7 s. No frame runs after the director is hidden, so the clearing up
    // has to happen within setActive itself.
    runUntil(1.5);
    ASSERT_FALSE(hero->canMove);
    ASSERT_TRUE(banner->activeSelf());
    ASSERT_TRUE(logo->activeSelf());
    directorObj->setActive(false);
    EXPECT_TRUE(hero->canMove);
    EXPECT_FALSE(banner->activeSelf());
    EXPECT_FALSE(logo->activeSelf());
    EXPECT_EQ(director->runningSequences(), 0);
}

TEST_F(DirectorIntro, PlayerInfoTogglesOnAndOff) {
    build("three_two");
    world.runFrame(kDt);
    director->TogglePlayerInfo();
    EXPECT_TRUE(info->activeSelf());
    EXPECT_TRUE(director->isPlayerInfoOn);
    ASSERT_TRUE(invokeOnObject(*directorObj, "TogglePlayerInfo", {}));
    EXPECT_FALSE(info->activeSelf());
    EXPECT_FALSE(director->isPlayerInfoOn);
}

// The fight waits while the player browses the backpack: the info panel holds game time and
// the hero as the pause menu does, without showing the menu; closing it lets the introduction
// go on from where it stood. The pause menu opened over it and closed again keeps the hold.
TEST_F(DirectorIntro, PlayerInfoHoldsTheFightUntilClosed) {
    build("three_two");
    GameObject* menuObj = world.createObject("PauseMenu");
    auto* menu = menuObj->addComponent<PauseMenu>();
    world.enterScene(menuObj);
    runUntil(1.0);
    const double opened = world.time.time;
    director->TogglePlayerInfo();
    ASSERT_TRUE(info->activeSelf());
    EXPECT_TRUE(menu->held());
    EXPECT_FALSE(menu->paused());
    // Frames are counted here because runUntil would never return while game time stands still.
    for (int i = 0; i < 300; ++i) // six seconds on the wall clock
        world.runFrame(kDt);
    EXPECT_NEAR(world.time.time, opened, 1e-6);
    EXPECT_FALSE(hero->enabled());
    EXPECT_TRUE(creatures().empty());

    // Resume must end only the pause menu's own hold. If it also ended the panel's, the next frame
    // would move game time on.
    menu->Pause();
    menu->Resume();
    world.runFrame(kDt);
    EXPECT_NEAR(world.time.time, opened, 1e-6) << "the pause menu's Resume ended the panel's hold";

    ASSERT_TRUE(invokeOnObject(*directorObj, "TogglePlayerInfo", {}));
    EXPECT_FALSE(menu->held());
    EXPECT_TRUE(hero->enabled());
    EXPECT_EQ(world.time.timeScale, 1.0f);
    // Opened at about 1 s, so this stops near 3.9 s, just short of the release. The wave still
    // comes at 4 s of game time, since the held frames added nothing to it.
    runUntil(opened + 2.9);
    EXPECT_TRUE(creatures().empty());
    runUntil(4.04);
    EXPECT_EQ(creatures().size(), 3u);
}

TEST_F(DirectorWaves, ThirdKillReleasesWaveTwoAndFifthEndsTheFight) {
    build("three_two");
    runUntil(4.04);
    ASSERT_EQ(creatures().size(), 3u);
    // Two of three kills leave one creature to go, so nothing new may be released yet.
    director->CreatureKilled();
    director->CreatureKilled();
    EXPECT_EQ(creatures().size(), 3u);
    EXPECT_EQ(director->waveNum, 1);
    // Kills come from the creatures through the named operation.
    ASSERT_TRUE(invokeOnObject(*directorObj, "CreatureKilled", {}));
    // The second wave appears inside the call that reports the third kill, with no frame in
    // between. The total is 3 + 2 = 5 because the killed objects are still in the scene.
    EXPECT_EQ(creatures().size(), 5u);
    EXPECT_EQ(director->waveNum, 2);
    EXPECT_EQ(director->numOfCreatures, 2.0f);
    director->CreatureKilled();
    EXPECT_EQ(count("Level cleared"), 0);
    EXPECT_TRUE(director->isFightOn);
    director->CreatureKilled();
    EXPECT_EQ(count("Level cleared"), 1);
    EXPECT_FALSE(director->isFightOn);
    EXPECT_TRUE(director->isFightFinished);
    EXPECT_FALSE(music->activeSelf());
    EXPECT_TRUE(calm->activeSelf());
    EXPECT_TRUE(clearBanner->activeSelf());
    EXPECT_EQ(creatures().size(), 5u);
}

TEST_F(DirectorWaves, RewardTwoSecondsAfterTheLastKillAndSaveFiveSecondsLater) {
    build("three_two");
    runUntil(4.04);
    // All five kills fall in one frame: the third releases wave two at once, so the fourth and
    // fifth already count against it and end the fight.
    for (int i = 0; i < 5; ++i)
        director->CreatureKilled();
    double killedAt = world.time.time;
    const std::string runFile = world.context().dataFolder().path(kHeroStatsRodFile);
    runUntil(killedAt + 1.96);
    EXPECT_TRUE(rewards().empty());
    runUntil(killedAt + 2.04);
    EXPECT_EQ(rewards().size(), 1u);
    // The save comes 2 + 5 = 7 s after the last kill. The file can serve as proof because the data
    // folder starts out without it.
    runUntil(killedAt + 6.96);
    EXPECT_FALSE(files::exists(runFile));
    EXPECT_EQ(count("game is saved"), 0);
    runUntil(killedAt + 7.04);
    EXPECT_TRUE(files::exists(runFile));
    EXPECT_EQ(count("game is saved"), 1);
    EXPECT_EQ(rewards().size(), 1u);
}

TEST_F(DirectorWaves, KillsBeforeAnyWaveReleaseTheFirstWave) {
    // Every creature death counts, also one the scene placed before the director released any.
    build("three_two");
    runUntil(2.0);
    director->CreatureKilled();
    EXPECT_EQ(director->waveNum, 1);
    EXPECT_EQ(creatures().size(), 3u);
    // The early kill is charged to the wave it releases: three creatures appear, but only two more
    // kills are needed.
    EXPECT_EQ(director->numOfCreatures, 2.0f);
}

TEST_F(DirectorWaves, AnEmptyWaveCountsAsClearedAtOnce) {
    build("empty_first");
    runUntil(4.04);
    EXPECT_EQ(director->waveNum, 2);
    EXPECT_EQ(creatures().size(), 2u);
    // Searches for a part of the text, so the rest of the warning may change. Exactly one is
    // expected, as only the first wave is empty.
    EXPECT_EQ(
        std::count_if(warnings.begin(), warnings.end(),
                      [](const std::string& w) { return w.find("has no creatures") != std::string::npos; }),
        1);
    director->CreatureKilled();
    director->CreatureKilled();
    EXPECT_EQ(count("Level cleared"), 1);
}

TEST_F(DirectorWaves, UnknownCreatureTemplatesAreNotCounted) {
    build("one_one");
    // The content store hands out const records. The cast lets the test alter this one in place,
    // so the director finds the changed wave when it looks the level up.
    auto* level = const_cast<Level*>(world.context().content().getPath<Level>("levels/one_one"));
    ASSERT_NE(level, nullptr);
    auto saved = level->wave1;
    level->wave1 = {TemplateRef{"test/no_such_creature"}, TemplateRef{"test/battle_creature"}};
    // The altered wave has to stay in place until the release at 4 s has read it; only then is the
    // old one put back.
    runUntil(4.04);
    level->wave1 = saved;
    EXPECT_EQ(creatures().size(), 1u);
    EXPECT_EQ(director->numOfCreatures, 1.0f);
    // One kill is enough to move on. Had the unknown template been counted, the director would
    // wait for a second creature that does not exist.
    director->CreatureKilled();
    EXPECT_EQ(director->waveNum, 2);
}

TEST_F(DirectorWaves, CreaturesLandOnWholeSpotsFromMinusFourToThree) {
    build("three_two");
    runUntil(4.04);
    // Release many more waves' worth by putting the director back before wave 1.
    std::set<int> xs, ys;
    for (int round = 0; round < 150; ++round) {
        // With one creature left before wave one, a single kill releases that wave again. 150
        // rounds of 3 plus the first release make 453 creatures, enough that missing one of eight
        // equally likely spots on an axis is practically impossible.
        director->waveNum = 0;
        director->numOfCreatures = 1;
        director->CreatureKilled();
    }
    for (auto* c : creatures()) {
        Vec2 p = c->position();
        EXPECT_EQ(p.x, std::floor(p.x));
        EXPECT_EQ(p.y, std::floor(p.y));
        xs.insert(static_cast<int>(p.x));
        ys.insert(static_cast<int>(p.y));
    }
    std::set<int> all{-4, -3, -2, -1, 0, 1, 2, 3};
    // Comparing whole sets checks both limits and also that no spot between them is left out.
    EXPECT_EQ(xs, all);
    EXPECT_EQ(ys, all);
}

namespace {
// One set serves both axes, because the test puts the hero at the same value in x and y.
struct RewardCase {
    float heroX;
    std::set<float> xs; // every value the reward's x can take
};
} // namespace

TEST_F(DirectorReward, OffsetFromTheHeroIsClampedToThreeEachWay) {
    // The reward lies a whole step from -3 to 2 away from the hero, and the sum is then cut to
    // between -3 and 3. With the hero at 2.5, a draw of 2 gives 4.5, which becomes 3.
    const RewardCase cases[] = {
        {2.5f, {-0.5f, 0.5f, 1.5f, 2.5f, 3.0f}},         // a draw of 1 or 2 is cut to 3
        {-1.0f, {-3.0f, -2.0f, -1.0f, 0.0f, 1.0f}},      // -3 and -2 both give -3 (-4 is cut)
        {0.5f, {-2.5f, -1.5f, -0.5f, 0.5f, 1.5f, 2.5f}}, // nothing to cut
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heroX);
        // Removes the previous case's rewards, which would otherwise be counted again, and leaves
        // the fixture's pointers stale until build sets them anew.
        world.clear();
        sounds.clear();
        build("three_two");
        world.runFrame(kDt);
        heroObj->setPosition({c.heroX, c.heroX});
        for (int i = 0; i < 240; ++i) {
            // Puts the director back to the last creature of wave two, so every pass ends the
            // fight again and queues one more reward, 240 in all.
            director->waveNum = 2;
            director->numOfCreatures = 1;
            director->CreatureKilled();
        }
        runUntil(world.time.time + 2.05);
        heroObj->setPosition({c.heroX, c.heroX});
        std::set<float> xs, ys;
        auto made = rewards();
        ASSERT_EQ(made.size(), 240u);
        for (auto* r : made) {
            xs.insert(r->position().x);
            ys.insert(r->position().y);
        }
        // Exact comparison of floats works here because every value is a multiple of 0.5, which a
        // float holds without rounding.
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(ys, c.xs);
        // Despite the name, the field holds the final position of the latest reward, after the
        // cut, and not its distance from the hero.
        EXPECT_EQ(director->rewardOffsetX, made.back()->position().x);
        EXPECT_EQ(director->rewardOffsetY, made.back()->position().y);
    }
}

TEST_F(DirectorTotems, EachTotemShowsWithAChanceOfOneInFour) {
    std::vector<GameObject*> totems;
    // The totems are listed through the setup callback so that the director has them before it
    // enters the scene and rolls for them.
    build("three_two", [&](LevelManager& lm) {
        for (int i = 0; i < 800; ++i) {
            auto* t = hidden("Totem" + std::to_string(i));
            // Every tenth totem starts shown: losing the roll leaves it as the scene left it.
            if (i % 10 == 0) t->setActive(true);
            totems.push_back(t);
            lm.totems.emplace_back(t);
        }
    });
    for (auto* t : totems)
        world.enterScene(t);
    world.runFrame(kDt);
    int shown = 0;
    // The totems that started shown say nothing about the chance, since they are visible whether
    // they win or lose. They are left out of the count, which leaves 720 of the 800.
    for (std::size_t i = 0; i < totems.size(); ++i) {
        if (i % 10 == 0)
            EXPECT_TRUE(totems[i]->activeSelf());
        else if (totems[i]->activeSelf())
            ++shown;
    }
    // 720 rolled totems at 1 in 4: 180 expected, standard deviation about 11.6.
    EXPECT_GT(shown, 130);
    // Both limits lie 50 from the expected 180, a little over four standard deviations, so a fair
    // roll very rarely falls outside them.
    EXPECT_LT(shown, 230);
    // The field keeps the latest roll, one of the four values 0 to 3, which fits the chance of one
    // in four.
    EXPECT_GE(director->tempTotemRoll, 0);
    EXPECT_LT(director->tempTotemRoll, 4);
}
