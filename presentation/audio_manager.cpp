#include "presentation/audio_manager.h"

#include "engine/core/context.h"
#include "engine/core/describe.h"

#include "engine/core/log.h"
#include "engine/core/random.h"

void AudioManager::Play() {
    if (!hasClips()) return;
    startSequence(PlayMe());
}

seven::Seq AudioManager::PlayMe() {
    if (!hasClips()) co_return;
    // Cut short (the player hidden or removed), the playback is over too, so a loop starts
    // again once the player is shown.
    seven::Cleanup idle([this] { isAudioPlaying = false; });
    // A looping playback hands over to a fresh cycle; one coroutine running the cycles in turn
    // behaves the same as a chain of sequences and keeps the count of running sequences at one.
    for (;;) {
        isAudioPlaying = true;
        RollAudioClip();
        co_await seven::wait(delay);
        if (seven::AudioSource* s = source()) s->play();
        // The loop flag is read only here: clearing it during the loopDelay wait still gives
        // one more cycle.
        if (!isLoop) break;
        co_await seven::wait(loopDelay);
    }
}

void AudioManager::Enable() {
    if (playOnEnable) Play();
}

void AudioManager::RollAudioClip() {
    if (audioClips.empty()) return;
    // A fresh generator per draw; every clip of the list can be drawn.
    seven::Random rng = world().context().random().fork();
    const int index = rng.range(0, static_cast<int>(audioClips.size()));
    if (seven::AudioSource* s = source())
        s->setClip(seven::clips::get(audioClips[static_cast<std::size_t>(index)]));
}

seven::AudioSource* AudioManager::source() {
    if (!audioSource) audioSource.reset(gameObject().getComponent<seven::AudioSource>());
    if (!audioSource && !warnedNoSource_) {
        seven::log::warning("AudioManager on \"" + gameObject().name +
                            "\" has no AudioSource; it plays silently");
        warnedNoSource_ = true;
    }
    return audioSource.get();
}

void AudioManager::awake() {
    for (const auto& name : audioClips)
        seven::clips::get(name);
}

void AudioManager::update() {
    if (!isAudioPlaying && isLoop && hasClips()) startSequence(PlayMe());
}

bool AudioManager::hasClips() {
    if (!audioClips.empty()) return true;
    if (!warnedNoClips_)
        seven::log::warning("AudioManager on \"" + gameObject().name + "\" has no clips to play");
    warnedNoClips_ = true;
    return false;
}

SEVEN_DESCRIBE(AudioManager) {
    d.field("audioSource", &AudioManager::audioSource, "Source that plays; unset: the one on this object.");
    d.field("audioClips", &AudioManager::audioClips, "Names of the clips to draw from.");
    d.field("delay", &AudioManager::delay, "Seconds of game time between drawing a clip and starting it.");
    d.field("isClipRandom", &AudioManager::isClipRandom,
            "Kept with the component; playback always draws at random.");
    d.field("isVolumeRandom", &AudioManager::isVolumeRandom,
            "Kept with the component; playback does not read it.");
    d.field("volumeOffset", &AudioManager::volumeOffset,
            "Kept with the component; playback does not read it.");
    d.field("isLoop", &AudioManager::isLoop, "While set, each playback is followed by another one.");
    d.field("loopDelay", &AudioManager::loopDelay,
            "Seconds after a clip starts before the next cycle begins.");
    d.field("isAudioPlaying", &AudioManager::isAudioPlaying, "Busy: a playback sequence is under way.");
    d.field("playOnEnable", &AudioManager::playOnEnable, "Whether Enable plays.");
    d.op("Play", &AudioManager::Play);
    d.op("PlayMe", &AudioManager::PlayMe);
    d.op("Enable", &AudioManager::Enable);
    d.op("RollAudioClip", &AudioManager::RollAudioClip);
}

SEVEN_REGISTER_COMPONENT(AudioManager);
