// What stays process-wide (the log sink, the sound device and its clips) is put back after every
// test, so a test that stops half-way, or forgets its TearDown, cannot hand its log capture or
// its clips to the next one. Everything else a test touches lives in its own engine context
// (test_world.h).
#include <gtest/gtest.h>

#include "data/settings.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"

namespace {

class PerTestState : public ::testing::EmptyTestEventListener {
    // Runs after the test's fixture is gone, so no source is left to play a cleared clip.
    void OnTestEnd(const ::testing::TestInfo&) override {
        seven::log::setCapture(nullptr);
        seven::log::setQuiet(false);
        seven::AudioDevice::close();
        seven::clips::clear();
        activeSettings() = Settings{};
        seven::AudioDevice::setMuted(false);
        seven::AudioDevice::setVolumes(1.0f, 1.0f);
    }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new PerTestState);
    return true;
}();

} // namespace
