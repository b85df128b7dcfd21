// Sound: the device, clips by name and the AudioSource component.
//
// Clips are rendered by the synthesizer from content/sounds/<name>.json and kept for the rest
// of the run. A clip's length is known as soon as its description is read; its samples are made
// only when something needs them: on worker threads ahead of time once a device is open
// (clips::renderAhead), else when first asked for. A frame of play therefore never synthesises,
// unless a clip that must sound now is not ready yet, and then it waits only for that one.
// Rendered clips may be kept in a cache folder, keyed by a hash of the description, so a later
// run reads them instead. Sources play clips on the sound device, one mixer channel per source,
// so many sources sound at once. Clips longer than a few seconds (music) are never made whole:
// they play as streams, rendered a piece at a time by a feeder thread into a buffer of about
// 1.5 s that the device drains, and loop without a seam; ahead of time only their loudness
// peak is worked out (and kept in the cache folder). Without a device (headless, or it failed to open)
// everything works the same, silently and without synthesis: starts are still counted, traced and timed.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/synth.h"
#include "engine/core/descriptor.h"
#include "engine/core/object.h"

namespace seven {

/// The process's one sound device.
class AudioDevice {
  public:
    /// Opens the device unless `headless`. Headless, or when it fails, no device is opened and
    /// one line is logged; the game runs on silently. True when a device is open.
    static bool open(bool headless);
    /// Stops every sound and closes the device (clips keep their samples).
    static void close();
    /// True while a device is open.
    static bool isOpen();

    /// Silences everything (a game that lost focus) or lets it sound again. Sounds keep their
    /// place and resume where they were; starts while muted are silent. Works without a device.
    static void setMuted(bool muted);
    static bool muted();
    /// The player's volumes, 0..1: music for sources marked `music`, effects for the rest.
    /// Applied at each start.
    static void setVolumes(float music, float effects);
    static float musicVolume();
    static float effectsVolume();
};

namespace clips {
struct Samples;
}
class SoundStream;

/// A named clip of 16-bit PCM at 44100 Hz. Owned by the clip cache; valid for the whole run
/// (until clips::clear). Main thread.
struct SoundClip {
    std::string name;       ///< The clip's name ("hero_step").
    void* device = nullptr; ///< The device's copy, made on first play; owned by the cache.

    /// Length in seconds, known without rendering.
    double length() const;
    /// The samples: rendered now, or waited for when a worker is rendering them.
    const synth::Pcm& pcm() const;
    /// True once the samples exist (rendered, read from the cache folder or added).
    bool rendered() const;
    /// True when the clip plays as a stream (longer than a few seconds): pcm() still makes the
    /// whole clip when asked, but playing never does.
    bool streamed() const;

    std::shared_ptr<clips::Samples> samples; ///< Shared with the worker that renders them.
};

namespace clips {
/// The clip of that name: rendered from <content>/sounds/<name>.json on first use, then cached.
/// A missing or broken file logs once and gives a short silent clip of that name.
/// nullptr only for an empty name.
SoundClip* get(const std::string& name);
/// Reads the description of every clip under <content>/sounds and, when `render` is true,
/// queues their rendering on worker threads (short clips first). Later get() calls of new names
/// queue theirs too while rendering ahead is on. Off (the default), samples are rendered only
/// when pcm() asks for them, which a source without a device never does.
void renderAhead(bool render);
/// Blocks until every queued rendering has finished (benchmarks warm the cache with it).
void waitForRendering();
/// Keeps rendered clips in `dir` (made when missing), one file per clip named by a hash of its
/// description, and reads them back instead of rendering. Empty: no cache folder (the default).
void setCacheDir(const std::string& dir);
/// Number of clips rendered by the synthesizer since start (not read from the cache folder),
/// on any thread (tests and the summary).
int renderCount();
/// Registers a clip made by code under `name` (replacing a cached one). Returns the cached clip.
SoundClip* add(const std::string& name, synth::Pcm pcm);
/// True when a clip of that name is cached.
bool cached(const std::string& name);
/// Forgets every clip and frees their device copies. Nothing may be playing (tests).
void clear();
/// Folder that holds sounds/ (tests); an empty one returns to the game's content folder.
void setContentDir(const std::string& dir);
/// The folder set by setContentDir, else seven::contentDir().
const std::string& contentDir();
} // namespace clips

/// A sound source: plays one clip at a time on its own mixer channel.
/// Hiding or removing its object stops it.
class AudioSource : public Component {
    SEVEN_COMPONENT(AudioSource)
  public:
    std::string clip;         ///< Name of the clip to play (see clips::get).
    float volume = 1.0f;      ///< 0..1, applied at each start.
    bool loop = false;        ///< Repeat the clip seamlessly until stopped.
    bool playOnAwake = false; ///< Start whenever the object becomes active in the scene.
    bool music = false;       ///< Follows the music volume instead of the effects volume.

    AudioSource() = default;
    ~AudioSource() override;

    /// Sets the clip for the next play(); a clip already sounding plays on. nullptr clears it.
    void setClip(SoundClip* c);
    /// The clip that play() would start, or nullptr when none is set.
    SoundClip* currentClip() const;
    /// Starts the clip from its beginning (restarting it when it plays) and reports the start
    /// to the context (EngineContext::soundStarted). Without a clip it logs once and does
    /// nothing; hidden, it does nothing.
    void play();
    /// Stops the sound.
    void stop();
    /// True while the clip sounds (without a device: until its length has passed, in real time).
    bool isPlaying() const;

    void onActiveChanged(bool active) override;
    void onRemoved() override;

  private:
    double now() const;
    void releaseChannel();
    void endStream();
    void started(const SoundClip* c);

    int channel_ = -1;
    int channelGeneration_ = -1; // device generation the channel belongs to
    const SoundClip* playingClip_ = nullptr;
    int clipGeneration_ = -1;             // clip cache generation playingClip_ belongs to
    std::shared_ptr<SoundStream> stream_; // the streamed clip sounding, shared with the feeder
    double startedAt_ = 0.0;
    bool playing_ = false;
    bool warnedNoClip_ = false;
};

} // namespace seven
