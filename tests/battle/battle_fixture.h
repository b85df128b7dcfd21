// A battle scene built by hand for the director and level-choice tests: a level randomizer
// with test layouts, the director with its banners, music, gong, logo, totems and info
// panel, and a hero. Runs on the simulated clock in a context of its own (fresh data folder).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/level_info.h"
#include "battle/level_manager.h"
#include "battle/level_randomizer.h"
#include "data/content_records.h"
#include "engine/audio/audio.h"
#include "engine/audio/synth.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/ui/label.h"
#include "hero/player_controller.h"
#include "presentation/audio_manager.h"
#include "tests/core/test_world.h"

// Stages a whole level in memory and records what happens in it. SetUp hooks the log and the sound
// starts, then registers three test levels whose names tell the sizes of their two waves. A test
// calls build with one of those names, which creates the objects, wires them to each other and
// lets them enter the scene, and then steps game time with runUntil. Results are read from the
// wired pointers, from tag searches, and from the recorded messages and sounds. The pointers
// belong to the world, so they hold only between a build and the next world.clear().
class BattleFixture : public ::testing::Test {
  protected:
    static constexpr float kDt = 0.02f;

    /// Registers a Level record and a layout template that names it in the world's context.
    void addTestLevel(const std::string& name, int id, int wave1, int wave2) {
        auto l = std::make_unique<Level>();
        l->instanceID = id;
        l->assetPath = "levels/" + name;
        l->levelName = "Test " + name;
        l->levelOwner = "Owner of " + name;
        // A size of 0 gives an empty wave, which "empty_first" relies on. With 3 and 2, the level
        // asks for five creatures, all from the same template.
        l->wave1.assign(static_cast<std::size_t>(wave1), seven::TemplateRef{"test/battle_creature"});
        l->wave2.assign(static_cast<std::size_t>(wave2), seven::TemplateRef{"test/battle_creature"});
        world.context().content().add(std::move(l));
        // The "level" value must equal the assetPath set above, because that path is the only link
        // between the layout and its record.
        world.context().templates().add(
            "test/layouts/" + name,
            nlohmann::json{{"name", "Layout " + name},
                           {"components",
                            nlohmann::json::array({{{"type", "LevelInfo"}, {"level", "levels/" + name}}})}});
    }

    void SetUp() override {
        seven::log::setQuiet(true);
        seven::log::setCapture(
            [this](std::string_view m, bool warn) { (warn ? warnings : messages).emplace_back(m); });
        // Sounds are stamped with game time and stored as object name, space, clip name, so the
        // gong's entry reads "Gong gong". soundTimes needs that exact form.
        world.context().soundStarted = [this](const std::string& o, const std::string& c) {
            sounds.push_back({world.time.time, o + " " + c});
        };
        // These names must match the clips that build gives to the audio objects.
        for (const char* c : {"gong", "battle_music", "calm_music"})
            seven::clips::add(c, seven::synth::silence(0.05));
        seven::Templates& templates = world.context().templates();
        templates.add("test/battle_creature",
                      nlohmann::json::parse(R"({"name": "Creature", "tag": "Enemy"})"));
        templates.add("test/battle_reward", nlohmann::json::parse(R"({"name": "Reward", "tag": "Chest"})"));
        addTestLevel("three_two", 990001, 3, 2);
        addTestLevel("one_one", 990002, 1, 1);
        addTestLevel("empty_first", 990003, 0, 2);
    }
    void TearDown() override {
        // The world is emptied while the capture and the vectors it writes to still exist, so a
        // message logged during the clearing has somewhere to go.
        world.clear();
        seven::log::setCapture(nullptr);
        seven::clips::clear();
    }

    seven::GameObject* hidden(const std::string& name) {
        auto* o = world.createObject(name);
        o->setActive(false);
        return o;
    }

    /// Builds the scene around a layout; `setup` may change the director's fields first.
    template <class F> void build(const std::string& layout, F setup) {
        randomizerObj = world.createObject("LevelRandomizer");
        randomizer = randomizerObj->addComponent<LevelRandomizer>();
        // level_0 gets this same layout as its single entry, so a pick from that list has one
        // possible outcome.
        randomizer->levelChosen = {"test/layouts/" + layout};
        randomizer->level_0 = {randomizer->levelChosen};

        heroObj = world.createObject("Hero");
        heroObj->tag = "Player";
        hero = heroObj->addComponent<PlayerController>();
        hero->thisGO = heroObj;
        hero->levelRandomizer = randomizerObj->getComponent<LevelRandomizer>();

        // The two labels are children of the banner, so they enter the scene and show or hide with
        // it. That is why the entry list below names only the banner.
        banner = hidden("LevelStartBanner");
        startText = world.createObject("LevelStartText", banner)->addComponent<seven::Label>();
        ownerText = world.createObject("LevelOwnerText", banner)->addComponent<seven::Label>();
        clearBanner = hidden("LevelClearBanner");
        music = hidden("MusicConflict");
        music->addComponent<seven::AudioSource>()->clip = "battle_music";
        calm = hidden("MusicOldDays");
        calm->addComponent<seven::AudioSource>()->clip = "calm_music";
        gong = world.createObject("Gong");
        gong->addComponent<seven::AudioSource>();
        gong->addComponent<AudioManager>()->audioClips = {"gong"};
        logo = hidden("TransitionLogo");
        logoAnimator = logo->addComponent<seven::Animator>();
        logoAnimator->controllerPath = "animators/transition_logo";
        info = hidden("PlayerInfo");

        directorObj = world.createObject("LevelManager");
        director = directorObj->addComponent<LevelManager>();
        director->levelRandomizer = randomizerObj;
        director->reward = {"test/battle_reward"};
        director->textLevelStartGO = banner;
        director->textLevelStart = startText;
        director->textLevelOwner = ownerText;
        director->textLevelClearGO = clearBanner;
        director->audioPlayer_gong = gong;
        director->musicConflict = music;
        director->musicOldDays = calm;
        director->transitionLogo = logo;
        director->transitionLogoAnimator = logoAnimator;
        director->playerInfoCanvas = info;
        // This link back to the director is set here because the director did not exist when the
        // hero was made.
        hero->levelManager = directorObj->getComponent<LevelManager>();
        // Runs after the default wiring and before anything enters the scene, so a test can
        // replace any field and the director never runs with the old value.
        setup(*director);

        // The director enters before the hero, as in the battle scene.
        for (auto* o :
             {randomizerObj, directorObj, heroObj, banner, clearBanner, music, calm, gong, logo, info})
            world.enterScene(o);
    }
    void build(const std::string& layout) {
        build(layout, [](LevelManager&) {});
    }

    /// Runs frames until game time reaches `t` seconds.
    void runUntil(double t) {
        // The margin absorbs rounding in the summed frame times: 52 frames of 0.02f come to
        // slightly less than 1.04, and without it a 53rd frame would run. Game time must be
        // moving, since the loop does not end while it is held.
        while (world.time.time < t - 1e-6)
            world.runFrame(kDt);
    }
    // Counts objects, not living creatures: reporting a kill to the director does not remove one,
    // so the number only grows with each wave.
    std::vector<seven::GameObject*> creatures() const { return world.findAllWithTag("Enemy"); }
    std::vector<seven::GameObject*> rewards() const { return world.findAllWithTag("Chest"); }
    // Matches whole messages, and leaves out warnings, which are captured in their own vector.
    int count(const std::string& m) const {
        return static_cast<int>(std::count(messages.begin(), messages.end(), m));
    }
    /// Times at which a sound of `object` started.
    std::vector<double> soundTimes(const std::string& objectAndClip) const {
        std::vector<double> out;
        for (auto& s : sounds)
            if (s.what == objectAndClip) out.push_back(s.time);
        return out;
    }

    struct Sound {
        double time;
        std::string what;
    };
    seven::test::TestWorld world;
    std::vector<std::string> messages, warnings;
    std::vector<Sound> sounds;
    seven::GameObject *randomizerObj = nullptr, *heroObj = nullptr, *directorObj = nullptr;
    seven::GameObject *banner = nullptr, *clearBanner = nullptr, *music = nullptr, *calm = nullptr,
                      *gong = nullptr, *logo = nullptr, *info = nullptr;
    seven::Label *startText = nullptr, *ownerText = nullptr;
    seven::Animator* logoAnimator = nullptr;
    LevelRandomizer* randomizer = nullptr;
    LevelManager* director = nullptr;
    PlayerController* hero = nullptr;
};
