// The application: start-up, the main loop, and the developer outputs (trace, dump,
// screenshots, scripted input).
#pragma once

#include <cstdio>
#include <memory>
#include <string>

#include "app/options.h"
#include "engine/core/frame_work.h"
#include "engine/core/world.h"

namespace seven {
class EngineContext;
class Platform;
class UiInput;
class UiNavigator;
namespace input {
class ScriptedInput;
}
namespace platform {
class SdlInputBridge;
}
} // namespace seven

class AutoPlayer;
class Soak;

class Game : public seven::FrameHooks {
  public:
    Game();
    ~Game() override;

    /// Runs the game until quit or --seconds; returns the process exit code.
    int run(const Options& options);
#ifdef __EMSCRIPTEN__
    /// In a browser page: starts the game and hands it to the page's animation frames, then
    /// returns at once (the game must outlive main). 1 when it cannot start.
    int runInBrowser(const Options& options);
    /// One animation frame at page time `seconds`. Quitting goes back to the main menu: a page
    /// has no process to end.
    void browserFrame(double seconds);
    /// "x y": the window pixel at the centre of the active object `name`; empty if none.
    std::string whereOnWindow(const std::string& name) const;
    /// "x y": the hero's world position in this scene; empty without one.
    std::string heroPosition() const;
    /// "x y": the world position of the active object `name`; empty if none.
    std::string worldPosition(const std::string& name) const;
    /// The text of the label on the active object `name`; empty if none.
    std::string labelText(const std::string& name) const;
#endif

    void render(seven::World& w) override;
    void sceneStarted(seven::World& w, const std::string& name) override;
    void endFrame(seven::World& w) override;

    /// Writes one trace line "<seconds> <text>" when --trace is on.
    void trace(const std::string& text);
    /// Writes the scene dump JSON to a file.
    static bool writeDump(seven::World& w, const std::string& path);

  private:
    bool startUp();
    /// --check-content: loads the content, prints every problem, 1 when there are any.
    int checkContentOnly();
    bool chooseContentDir(); // --content-dir, else found next to the program; false (told) if none
    void frame(float dt);
    void handlePointer();
    void handleUiKeys();
    void updateScreen(); // the logical screen and safe area from the window and --safe-area
    void handleNavigation(float dt);
    void focusChanged(bool focused); // pause and mute on a lost focus (traced)
    void unmuteWhenResumed();
    bool screenshotDue() const;
    void takeScreenshot();
    void warmDraw(seven::World& w);
    void shutDown();

    Options opt_;
    // Made in this order and let go in reverse: the world and the bridge use the context.
    std::unique_ptr<seven::EngineContext> context_;
    std::unique_ptr<seven::Platform> platform_;
    std::unique_ptr<seven::platform::SdlInputBridge> bridge_;
    std::unique_ptr<seven::World> world_;
    std::unique_ptr<seven::input::ScriptedInput> script_;
    std::unique_ptr<AutoPlayer> autoplay_;
    std::unique_ptr<seven::UiInput> ui_;      // mouse and finger presses on buttons
    std::unique_ptr<seven::UiNavigator> nav_; // keyboard and pad focus on buttons
    seven::Vec2 navDir_;
    float navRepeat_ = 0.0f;
    bool focusMuted_ = false;
    bool typedThisFrame_ = false; // a text field was being edited as this frame's keys came
    std::unique_ptr<Soak> soak_;
    std::FILE* trace_ = nullptr;
    double nextShot_ = -1.0;
    int shotCount_ = 0;
    bool shotThisFrame_ = false;
    bool sceneLoadedThisFrame_ = false; // set by sceneStarted during a frame
    bool firstFrameDone_ = false;
    // The slowest frames of play with what ran in them, logged at the end of the run.
    seven::frame_work::SlowFrames slowFrames_;
    long long frameNumber_ = 0;
    double drawMs_ = 0.0;           // this frame's drawing and presenting
    bool coveredThisFrame_ = false; // this frame's picture left out what lay under a closed curtain
    bool warmDue_ = false;          // the next frame's end draws that unseen (after the first frame)
    bool warmedThisFrame_ = false;  // ... and did so in this frame
    double warmMs_ = 0.0;           // the last unseen warm draw
};
