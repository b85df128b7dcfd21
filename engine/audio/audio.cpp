/*
 * Plays named clips through one process-wide sound device, and keeps the same bookkeeping when
 * none is open. A source stores only a clip name; play() looks it up in a cache that reads the
 * description on first use, then starts a stream or plays a whole device copy made once per clip.
 * Sources remember the device and clip generations they started under, so a channel or clip
 * pointer from before a close or clear is recognised as stale. Teardown order matters: channels
 * let go before streams end, and device copies are freed before the device closes.
 */
#include "engine/audio/audio.h"

#include <algorithm>

#include "engine/core/describe.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unordered_map>

#include "engine/audio/clip_samples.h"
#include "engine/audio/sound_stream.h"
#include "engine/core/content_dir.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/sound_device.h"

namespace seven {
namespace {

// Bumped whenever the device closes or the cache is cleared, so that channels and clip
// pointers taken before are known to be stale.
int g_deviceGeneration = 0;
// The player's mix, kept for the process like the device it applies to.
bool g_muted = false;
float g_musicVolume = 1.0f;
float g_effectsVolume = 1.0f;
// Advanced by clips::clear() alone; isPlaying() compares it before it follows a source's clip
// pointer, which clearing leaves dangling.
int g_clipGeneration = 0;
// Shared by the headless and the failed case, so repeated open() calls log one line between them.
bool g_openLogged = false;

// Clips are held by unique_ptr so that the SoundClip pointers handed out stay valid when the map
// rehashes.
std::unordered_map<std::string, std::unique_ptr<SoundClip>>& cache() {
    static std::unordered_map<std::string, std::unique_ptr<SoundClip>> c;
    return c;
}

// Empty: the game's content folder.
std::string& contentFolder() {
    static std::string dir;
    return dir;
}
// While this is empty, cacheFileFor() returns an empty path and samples are neither read from disk
// nor written to it.
std::string& cacheFolder() {
    static std::string dir;
    return dir;
}
bool g_renderAhead = false;

// Clearing each pointer matters as much as freeing the chunk: play() makes a new copy only when it
// finds null, so clips work again after the device is reopened.
void freeDeviceCopies() {
    for (auto& [name, clip] : cache()) {
        platform::sound::freeChunk(clip->device);
        clip->device = nullptr;
    }
}

// Names become file names: keep them to one plain path segment.
bool plainName(const std::string& name) {
    // Dots and slashes are refused, so "hero_step" passes while "../hero" cannot lead out of the
    // sounds folder.
    if (name.empty() || name.size() > 128) return false;
    for (char ch : name) {
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                        ch == '_' || ch == '-';
        if (!ok) return false;
    }
    return true;
}

} // namespace

// --- device ---

bool AudioDevice::open(bool headless) {
    // An open device wins over the headless flag: the call then returns true and changes nothing.
    if (platform::sound::isOpen()) return true;
    if (headless) {
        if (!g_openLogged) log::info("Sound: headless, no sound device opened");
        g_openLogged = true;
        return false;
    }
    std::string error;
    if (!platform::sound::open(error)) {
        if (!g_openLogged)
            log::warning("Sound: the sound device could not be opened (" + error + "); playing silently");
        g_openLogged = true;
        return false;
    }
    ++g_deviceGeneration;
    return true;
}

void AudioDevice::close() {
    if (!platform::sound::isOpen()) return;
    // Chunks belong to the open device, so they go first; the samples stay in the cache for a
    // later open().
    freeDeviceCopies();
    platform::sound::close();
    ++g_deviceGeneration;
}

bool AudioDevice::isOpen() {
    return platform::sound::isOpen();
}

// --- clips ---

namespace clips {

SoundClip* get(const std::string& name) {
    if (name.empty()) return nullptr;
    auto& c = cache();
    // Fallback clips are cached as well, so a bad name warns once and then returns the same
    // silence until clear().
    if (auto it = c.find(name); it != c.end()) return it->second.get();
    std::shared_ptr<Samples> samples;
    if (plainName(name)) {
        // Reading the description is cheap (a small file); the samples wait until needed.
        synth::Recipe recipe = synth::readFile(clips::contentDir() + "/sounds/" + name + ".json");
        // The file name hashes the recipe's text, so it must be worked out before the recipe is
        // moved away on the next line.
        std::string file = cacheFileFor(cacheFolder(), name, recipe);
        samples = Samples::toMake(std::move(recipe), std::move(file));
        if (g_renderAhead) queue(samples);
    } else {
        log::warning("Sound \"" + name +
                     "\": not a clip name (letters, digits, '_' and '-' only); using a short silence");
        samples = Samples::made(synth::silence(synth::kFallbackSeconds));
    }
    auto& slot = c[name];
    slot = std::make_unique<SoundClip>();
    slot->name = name;
    slot->samples = std::move(samples);
    return slot.get();
}

SoundClip* add(const std::string& name, synth::Pcm pcm) {
    auto& slot = cache()[name];
    // An existing clip is refilled in place, so pointers already handed out now lead to the new
    // samples; its old device copy is dropped so the next play makes one from them.
    if (!slot) slot = std::make_unique<SoundClip>();
    platform::sound::freeChunk(slot->device);
    slot->device = nullptr;
    slot->name = name;
    slot->samples = Samples::made(std::move(pcm));
    return slot.get();
}

void renderAhead(bool render) {
    // Set before the scan because get() reads it. Turning it off only stops later queueing; jobs
    // already queued still run.
    g_renderAhead = render;
    if (!render) return;
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::path(clips::contentDir()) / "sounds";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file(ec) && entry.path().extension() == ".json")
            names.push_back(entry.path().stem().string());
    // Directory order is unspecified; sorting makes the clips load in the same order on each run.
    std::sort(names.begin(), names.end());
    // get() queues new names itself; this call covers clips cached before rendering ahead was on.
    // A clip queued twice is made once, since prepare() acts only on one still waiting.
    for (const auto& n : names)
        queue(get(n)->samples);
}

void waitForRendering() {
    waitForQueue();
}

void setCacheDir(const std::string& dir) {
    cacheFolder() = dir;
}

int renderCount() {
    // Loudness peaks worked out for streamed clips add to this count too.
    return synthesized();
}

bool cached(const std::string& name) {
    return cache().count(name) != 0;
}

void clear() {
    streams::stopAll();
    // Drops the queued jobs and joins the workers, so a rendering in progress is waited for.
    stopWorkers();
    freeDeviceCopies();
    cache().clear();
    ++g_clipGeneration;
    g_renderAhead = false;
}

void setContentDir(const std::string& dir) {
    // Clips already cached keep the description they were read from; only names first asked for
    // later use the new folder.
    contentFolder() = dir;
}
const std::string& contentDir() {
    // The qualifier is needed: a plain contentDir() here would call this function again without
    // end.
    return contentFolder().empty() ? seven::contentDir() : contentFolder();
}

} // namespace clips

// --- clip ---

double SoundClip::length() const {
    return samples ? samples->seconds() : 0.0;
}

const synth::Pcm& SoundClip::pcm() const {
    // Static because a reference is returned, which must outlive the call.
    static const synth::Pcm kNone;
    return samples ? samples->get() : kNone;
}

bool SoundClip::rendered() const {
    return !samples || samples->ready();
}

bool SoundClip::streamed() const {
    return samples && samples->streamed();
}

// --- source ---

AudioSource::~AudioSource() {
    releaseChannel();
}

void AudioSource::setClip(SoundClip* c) {
    // Keeping the name rather than the pointer lets the source find its clip again after the cache
    // is cleared.
    clip = c ? c->name : std::string();
}

void AudioDevice::setMuted(bool on) {
    if (on == g_muted) return;
    g_muted = on;
    platform::sound::holdAll(on);
}
bool AudioDevice::muted() {
    return g_muted;
}
void AudioDevice::setVolumes(float musicVolume, float effectsVolume) {
    g_musicVolume = std::clamp(musicVolume, 0.0f, 1.0f);
    g_effectsVolume = std::clamp(effectsVolume, 0.0f, 1.0f);
}
float AudioDevice::musicVolume() {
    return g_musicVolume;
}
float AudioDevice::effectsVolume() {
    return g_effectsVolume;
}

SoundClip* AudioSource::currentClip() const {
    // Not a plain getter: the first call for a name reads its description and adds it to the
    // cache.
    return clips::get(clip);
}

double AudioSource::now() const {
    return gameObject().world().time.unscaledTime;
}

void AudioSource::play() {
    // A hidden source stays silent, as hiding stops one that plays.
    if (!gameObject().activeInHierarchy()) return;
    SoundClip* c = currentClip();
    if (!c) {
        if (!warnedNoClip_) log::warning("AudioSource on \"" + gameObject().name + "\" has no clip to play");
        warnedNoClip_ = true;
        return;
    }
    if (platform::sound::isOpen()) {
        // Reserved on first play and kept for later ones; a number from an earlier device means
        // nothing to this one.
        if (channel_ < 0 || channelGeneration_ != g_deviceGeneration) {
            channel_ = platform::sound::reserveChannel();
            channelGeneration_ = g_deviceGeneration;
        }
        // Fixed at the start of the sound: a source volume of 0.5 with music at 0.4 plays at 0.2.
        float gain = g_muted ? 0.0f : (music ? g_musicVolume : g_effectsVolume);
        if (c->streamed()) {
            // The stream's first piece waits for the clip's peak on the feeder, never here.
            std::shared_ptr<clips::Samples> samples = c->samples;
            // Captured by value, so the samples live as long as the stream needs them, even if the
            // cache drops the clip.
            auto scale = [samples] { return synth::scaleFor(samples->recipe(), samples->peak()); };
            std::shared_ptr<SoundStream> old = std::move(stream_);
            stream_ = std::make_shared<SoundStream>(samples->recipe(), loop, scale);
            streams::start(stream_);
            // The channel lets go of the old stream before it goes.
            platform::sound::playStream(
                channel_,
                [](void* s, std::int16_t* out, std::size_t frames) {
                    return static_cast<SoundStream*>(s)->pull(out, frames);
                },
                stream_.get(), volume * gain);
            if (old) streams::stop(old.get());
            return started(c);
        }
        // Only a clip that must sound now is waited for, when no worker has made it yet.
        if (!c->device) {
            const synth::Pcm& pcm = c->pcm();
            c->device = platform::sound::makeChunk(pcm.samples.data(), pcm.samples.size(), pcm.channels,
                                                   synth::kSampleRate);
        }
        platform::sound::play(channel_, c->device, loop, volume * gain);
        // The source may have been streaming before; that stream can end only now that the channel
        // plays the chunk.
        endStream();
    }
    // Reached without a device too, so silent starts are reported and timed alike.
    started(c);
}

void AudioSource::started(const SoundClip* c) {
    playingClip_ = c;
    clipGeneration_ = g_clipGeneration;
    startedAt_ = now();
    playing_ = true;
    if (const auto& report = world().context().soundStarted) report(gameObject().name, c->name);
}

void AudioSource::stop() {
    if (channelGeneration_ == g_deviceGeneration) platform::sound::stop(channel_);
    endStream();
    playing_ = false;
}

// Only after the channel has stopped or moved on: until then the device may pull from it.
void AudioSource::endStream() {
    if (!stream_) return;
    // Must come before the reset, while this source still keeps the stream alive.
    streams::stop(stream_.get());
    stream_.reset();
}

// Asks the device when the channel belongs to it, else goes by the clock: a 2 s clip started at
// 10.0 counts as playing until 12.0, a looping one until stopped.
bool AudioSource::isPlaying() const {
    if (!playing_ || clipGeneration_ != g_clipGeneration) return false;
    if (platform::sound::isOpen() && channelGeneration_ == g_deviceGeneration) {
        if (stream_) return platform::sound::playingStream(channel_) && !stream_->finished();
        return platform::sound::playing(channel_, playingClip_->device);
    }
    // No device: the clip counts as sounding for its length of real time.
    return loop || now() - startedAt_ < playingClip_->length();
}

void AudioSource::onActiveChanged(bool active) {
    if (active && playOnAwake)
        play();
    else if (!active)
        stop();
}

void AudioSource::onRemoved() {
    releaseChannel();
}

// Runs on removal and again on destruction; the second pass finds channel -1 and no stream and
// does nothing. A channel of an earlier device is not handed back, as its number may now be
// another source's.
void AudioSource::releaseChannel() {
    if (channel_ >= 0 && channelGeneration_ == g_deviceGeneration) platform::sound::releaseChannel(channel_);
    endStream();
    channel_ = -1;
    playing_ = false;
}

SEVEN_DESCRIBE(AudioSource) {
    d.field("clip", &AudioSource::clip, "Name of the clip to play (see clips::get).");
    d.field("volume", &AudioSource::volume, "0..1, applied at each start.");
    d.field("music", &AudioSource::music, "Follows the player's music volume instead of the effects volume.");
    d.field("loop", &AudioSource::loop, "Repeat the clip seamlessly until stopped.");
    d.field("playOnAwake", &AudioSource::playOnAwake,
            "Start whenever the object becomes active in the scene.");
}

SEVEN_REGISTER_COMPONENT(AudioSource);

} // namespace seven
