// The engine context: the state that lives longer than a scene and that the worlds of one game
// share. The application makes one and hands it to each World it makes; a test makes a fresh one,
// so nothing one test registers, loads, presses or saves is seen by the next.
//
// It owns:
//   - templates and scenes by name (scene_registry.h), registered from content files or code;
//   - the content records (content_db.h);
//   - the input system with its devices and enabled actions (engine/input);
//   - the data folder that save files go to (engine/serial/files.h), and the writer that every
//     save goes through (engine/serial/save_writer.h);
//   - the random generator the game code draws from (random.h);
//   - the folder the content was read from, the conversion of finger positions to the logical
//     screen and the report of every sound start (filled in by the application, or a test).
// A fresh context is empty: no templates, scenes or records (load them with
// loadContentDescriptions and loadContentRecords), a keyboard and a mouse, the default data
// folder (made on first use), a generator seeded from the operating system.
//
// What stays process-wide, and why: the component types (ComponentRegistry, fixed once static
// registration is done), the caches of parsed animator and skeleton files (immutable, keyed by
// file path), the log sink, the sound device and the clips it plays (one device per process).
//
// The context must outlive every World made with it and everything that refers to its records.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/content_db.h"
#include "engine/core/content_parse.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/scene_registry.h"
#include "engine/core/screen.h"
#include "engine/serial/files.h"
#include "engine/serial/save_writer.h"

namespace seven {

namespace input {
class InputSystem;
}

class EngineContext {
  public:
    EngineContext();
    ~EngineContext();
    EngineContext(const EngineContext&) = delete;
    EngineContext& operator=(const EngineContext&) = delete;

    Templates& templates() { return templates_; } ///< Object templates by resource path.
    const Templates& templates() const { return templates_; }
    Scenes& scenes() { return scenes_; } ///< Scenes by name.
    const Scenes& scenes() const { return scenes_; }
    /// The workers parsing template and scene files behind the game (startContentDescriptions).
    ContentParse& contentParse() { return contentParse_; }
    ContentDb& content() { return content_; } ///< The loaded content records.
    const ContentDb& content() const { return content_; }
    input::InputSystem& input() { return *input_; } ///< Devices, queued writes, actions.
    const input::InputSystem& input() const { return *input_; }
    files::DataFolder& dataFolder() { return dataFolder_; } ///< Where save files go.
    Random& random() { return random_; }                    ///< The game's shared generator.
    /// Every save's way to the disk: writes in order, batches, reads that wait for writes.
    files::SaveWriter& saves() { return saves_; }

    /// Reseeds the shared generator (--seed); fresh per-draw generators are seeded from it.
    void seedRandom(std::uint64_t seed) { random_ = Random(seed); }

    /// The folder the game's content is read from (the application fills it; empty in a bare
    /// context). Holds records/, templates/, scenes/, sounds/, ...
    std::string contentDir;

    /// A developer build or --dev: developer panels answer their toggles.
    bool developerMode = false;

    /// The logical screen of this frame and its safe-area margins (the application updates it
    /// as the window changes; a bare context has 1280x720 without margins).
    ScreenLayout screen;

    /// Turns a finger position (0..1 of the window, y down) into logical screen pixels, letterbox
    /// bars included. Empty: 0..1 is scaled to the whole logical screen (see on_screen_control.h).
    std::function<Vec2(Vec2 window01)> touchToScreen;

    /// Turns the platform's text input on (`on`, near the rectangle at `min` of `size`, logical
    /// screen pixels: an on-screen keyboard shows, typed text arrives) or off. A TextField calls it
    /// when it starts and stops editing; the application fills it. May be empty (headless, tests).
    std::function<void(bool on, Vec2 min, Vec2 size)> textInput;

    /// Called at every clip start of an AudioSource in this context's worlds, with the source's
    /// object name and the clip name (the application's --trace; tests count starts). May be empty.
    std::function<void(const std::string& objectName, const std::string& clipName)> soundStarted;

    /// The wall clock: seconds since 1970-01-01 00:00 UTC, with fractions. Things that grow by
    /// the real clock (the garden) read it through utcNow(), so a test can put its own clock
    /// here. Empty: the system clock.
    std::function<double()> wallClock;
    /// wallClock(), or the system clock when it is empty.
    double utcNow() const;

  private:
    // Records first: templates and worlds built later refer to them.
    ContentDb content_;
    Templates templates_;
    Scenes scenes_;
    std::unique_ptr<input::InputSystem> input_;
    files::DataFolder dataFolder_;
    Random random_;
    files::SaveWriter saves_;
    // Last, so that its workers are joined first when the context goes.
    ContentParse contentParse_;
};

} // namespace seven
