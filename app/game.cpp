#include "app/game.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/autoplay.h"
#include "app/scenes.h"
#include "app/soak.h"
#include "battle/content_check.h"
#include "data/content_loader.h"
#include "data/settings.h"
#include "engine/audio/audio.h"
#include "engine/core/content_dir.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_registry.h"
#include "engine/input/input_system.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/platform.h"
#include "engine/platform/sdl_input_bridge.h"
#include "engine/render/render_pass.h"
#include "engine/serial/files.h"
#include "engine/serial/save_transaction.h"
#include "engine/skeleton/skeleton_json.h"
#include "engine/ui/button.h"
#include "engine/ui/on_screen_control.h"
#include "engine/ui/on_screen_stick.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_navigation.h"
#include "presentation/pause_menu.h"
#include "presentation/touch_layout_editor.h"

using namespace seven;

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr float kMaxFrame = 0.1f; // longer real frames (a stall, a drag of the window) are cut
const Color kClear = Color::hex(0x1b2a1f);
// Taken as the program's statics are made, before main: the start-up figure counts from here.
const auto g_programStart = std::chrono::steady_clock::now();

// SIGTERM and SIGINT ask the game to quit at the next frame, so that the saves handed to the
// writer are finished first. A second signal, when the first went unanswered, ends the process
// the ordinary way: the saves are crash-safe anyway.
volatile std::sig_atomic_t g_stopSignal = 0;

extern "C" void askToStop(int sig) {
    if (g_stopSignal) {
        std::signal(sig, SIG_DFL);
        std::raise(sig);
        return;
    }
    g_stopSignal = sig;
}

void installStopSignals() {
    std::signal(SIGTERM, askToStop);
    std::signal(SIGINT, askToStop);
}

// The crash test's witness of every save the game meant to make (save_writer.h).
constexpr const char* kSaveJournalVariable = "SEVENSTEP_SAVE_JOURNAL";
} // namespace

Game::Game() = default;
Game::~Game() {
    shutDown();
}

void Game::trace(const std::string& text) {
    if (!trace_) return;
    double t = world_ ? world_->time.unscaledTime : 0.0;
    std::fprintf(trace_, "%.3f %s\n", t, text.c_str());
    std::fflush(trace_);
}

void Game::sceneStarted(World&, const std::string& name) {
    sceneLoadedThisFrame_ = true;
    trace("scene " + name);
}

namespace {
// Output files may name folders that do not exist yet.
void makeParent(const std::string& file) {
    if (file.empty()) return;
    std::error_code ec;
    auto parent = std::filesystem::path(file).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
}

// A stamp of what the content check reads: every file under the content folder (name, size,
// time of change) and the program itself (its components and tags decide what is valid).
std::string contentStamp(const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> lines;
    std::error_code ec;
    auto describe = [&](const fs::path& p, const std::string& name) {
        std::error_code e;
        auto size = fs::file_size(p, e);
        auto time = fs::last_write_time(p, e).time_since_epoch().count();
        lines.push_back(name + " " + std::to_string(static_cast<unsigned long long>(size)) + " " +
                        std::to_string(static_cast<long long>(time)));
    };
    for (auto it = fs::recursive_directory_iterator(contentDir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        if (it->is_regular_file(ec)) describe(it->path(), it->path().string().substr(contentDir.size()));
    describe(fs::read_symlink("/proc/self/exe", ec), "program");
    std::sort(lines.begin(), lines.end());
    std::string out = "content " + contentDir + "\n";
    for (const auto& l : lines)
        out += l + "\n";
    return out;
}

// "scenes/, templates/, records/"
std::string folderList(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names)
        out += (out.empty() ? "" : ", ") + n + "/";
    return out;
}
} // namespace

// The content is the one essential the game cannot start without: say what is missing, where
// it was looked for and how to name it.
bool Game::chooseContentDir() {
    const std::string& given = opt_.contentDir;
    if (!given.empty()) {
        if (!std::filesystem::is_directory(given)) {
            std::fprintf(stderr, "sevenstep: the content folder %s (from --content-dir) does not exist\n",
                         given.c_str());
            return false;
        }
        if (auto missing = missingContentFolders(given); !missing.empty()) {
            std::fprintf(stderr,
                         "sevenstep: %s (from --content-dir) is not the game's content folder: no %s\n",
                         given.c_str(), folderList(missing).c_str());
            return false;
        }
        setContentDir(given);
        return true;
    }
    std::string found = findContentDir();
    if (found.empty()) {
        std::string looked;
        for (const auto& dir : contentDirCandidates())
            looked += "\n  " + dir;
        if (const char* env = std::getenv(kContentDirVariable); env && *env)
            looked += std::string(" (from ") + kContentDirVariable + ")";
        std::fprintf(stderr,
                     "sevenstep: the game's content folder (the one with %s) was not found; looked in:%s\n"
                     "sevenstep: pass --content-dir DIR naming it (content/ in the source tree)\n",
                     folderList({std::begin(kContentFolders), std::end(kContentFolders)}).c_str(),
                     looked.c_str());
        return false;
    }
    setContentDir(found);
    return true;
}

bool Game::startUp() {
    for (auto* f : {&opt_.logFile, &opt_.traceFile, &opt_.dumpFile})
        makeParent(*f);
    if (!opt_.logFile.empty() && !log::openFile(opt_.logFile))
        std::fprintf(stderr, "sevenstep: cannot write the log file %s\n", opt_.logFile.c_str());
    if (!opt_.traceFile.empty()) {
        trace_ = std::fopen(opt_.traceFile.c_str(), "w");
        if (!trace_)
            std::fprintf(stderr, "sevenstep: cannot write the trace file %s\n", opt_.traceFile.c_str());
    }
    // Everything the worlds of this run share: content, input, the data folder, the generator.
    context_ = std::make_unique<EngineContext>();
    EngineContext& ctx = *context_;
    if (opt_.seed) ctx.seedRandom(*opt_.seed);
    if (!opt_.dataDir.empty()) ctx.dataFolder().set(opt_.dataDir);
    if (!chooseContentDir()) return false;
    ctx.contentDir = contentDir();
    // Before anything loads or saves: a save cut short last time is completed when its commit
    // record was written, and its temporary files are removed when it was not.
    files::recoverDataFolder(ctx.dataFolder().path());
    if (const char* journal = std::getenv(kSaveJournalVariable); journal && *journal)
        ctx.saves().setJournal(journal);
    // Frames do not wait for the disk; reads, scene loads and the quit wait for the writes.
    ctx.saves().startThread();

    const std::string& content = ctx.contentDir;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(b - a).count());
    };
    const auto t0 = Clock::now();
    // Templates and scenes are parsed behind everything that follows (the window takes longest);
    // the start scene waits for its own files only, and a broken file is logged when parsed.
    startContentDescriptions(ctx, content);
    prefetchSkeletonData(content); // the figures' data likewise
    loadContentRecords(ctx.content(), content + "/records");
    registerScenes(ctx.scenes());
    const auto t1 = Clock::now();
    // Broken content is reported here, once; the game goes on with what is valid. The check
    // reads every file again and builds every template, most of the start-up: when neither the
    // content nor the program changed since a check that found nothing, it is not run again.
    const std::string stamp = contentStamp(content),
                      stampFile = ctx.dataFolder().path("/content-check.stamp");
    std::string lastStamp;
    if (files::readAllText(stampFile, lastStamp) && lastStamp == stamp) {
        log::info("Content check: no problems (unchanged since the last check)");
    } else if (checkContent(ctx, content).empty()) {
        files::writeAllText(stampFile, stamp);
    } else {
        std::error_code ec;
        std::filesystem::remove(stampFile, ec);
    }
    const auto t2 = Clock::now();

    // The environment says whether there is a display; the window is then opened directly, and
    // a window that cannot open leaves the game headless rather than stopped.
    bool headless = opt_.headless;
    if (!headless && !Platform::displayAvailable()) {
        log::info("No display found; running headless");
        headless = true;
    }
    PlatformConfig pc;
    pc.headless = headless;
    pc.windowWidth = opt_.width;
    pc.windowHeight = opt_.height;
    platform_ = Platform::create(pc);
    if (!platform_ && !headless) {
        log::info("The window could not be opened; running headless");
        headless = pc.headless = true;
        platform_ = Platform::create(pc);
    }
    opt_.headless = headless;
    if (!platform_) {
        std::fprintf(stderr, "sevenstep: the window or the off-screen picture could not be made\n");
        return false;
    }
    log::info("Start-up: content read in " + ms(t0, t1) + " ms, checked in " + ms(t1, t2) + " ms, " +
              (headless ? "off-screen picture" : "window") + " made in " + ms(t2, Clock::now()) + " ms");
    updateScreen();
    bridge_ = std::make_unique<platform::SdlInputBridge>(ctx.input());
    platform_->setEventHook([this](const void* ev) { bridge_->handle(ev); });
    // On-screen controls place fingers on the logical screen, honouring the window's bars.
    // A text field turns the system's text input (and a touch device's keyboard) on and off.
    ctx.textInput = [this](bool on, Vec2 min, Vec2 size) {
        if (!on) {
            platform::SdlInputBridge::stopTextInput();
            return;
        }
        Vec2 a = platform_->screenToWindow(min), b = platform_->screenToWindow(min + size);
        platform::SdlInputBridge::startTextInput(static_cast<int>(a.x), static_cast<int>(a.y),
                                                 static_cast<int>(b.x - a.x), static_cast<int>(b.y - a.y));
    };
    ctx.touchToScreen = [this](Vec2 t) {
        Vec2 win = platform_->windowSize();
        return platform_->windowToScreen({t.x * win.x, t.y * win.y});
    };
    // With a device, every clip is made on worker threads from now on (or read from the cache
    // of an earlier run), so no frame of play waits for the synthesizer. Without one nothing
    // is synthesised at all: silent sources need only the clips' lengths.
    const auto t3 = Clock::now();
    if (AudioDevice::open(headless)) {
        clips::setCacheDir(ctx.dataFolder().path("/sound-cache"));
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
        clips::renderAhead(true); // a page without threads makes each clip when it first sounds
#endif
    }
    const auto t4 = Clock::now();
    // The player's settings live in their own file; a missing or broken one gives defaults.
    activeSettings() = loadSettings(ctx);
    AudioDevice::setVolumes(activeSettings().musicVolume, activeSettings().effectsVolume);
    platform_->setFocusHook([this](bool focused) { focusChanged(focused); });
    if (platform_->hasTouchScreen()) ctx.input().setLastUsedScheme(input::ControlScheme::Touch);
    ctx.soundStarted = [this](const std::string& obj, const std::string& clip) {
        trace("sound " + obj + " " + clip);
    };

    if (!opt_.inputFile.empty()) {
        if (auto loaded = input::ScriptedInput::load(opt_.inputFile))
            script_ = std::make_unique<input::ScriptedInput>(std::move(*loaded));
        else
            log::warning("Scripted input " + opt_.inputFile + " could not be read");
    }
    if (!opt_.screenshotDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(opt_.screenshotDir, ec);
        if (opt_.every > 0) nextShot_ = opt_.every;
    }

    ui_ = std::make_unique<UiInput>();
    nav_ = std::make_unique<UiNavigator>();
    if (opt_.autoplay) {
        autoplay_ = std::make_unique<AutoPlayer>();
        autoplay_->setRuns(opt_.runs);
        autoplay_->setScreenToWindow([this](Vec2 s) { return platform_->screenToWindow(s); });
        if (opt_.seed) autoplay_->menus().seed(static_cast<unsigned>(*opt_.seed));
        // From the main menu (or for whole runs) it plays the screens too; a single scene or a
        // soak leaves them to the game.
        autoplay_->menus().setEnabled((opt_.scene.empty() || opt_.runs > 0) && opt_.soak == 0);
    }
    if (opt_.soak > 0)
        soak_ = std::make_unique<Soak>(opt_.soak, opt_.scene.empty() ? "Battle" : opt_.scene, autoplay_.get(),
                                       opt_.step);
    world_ = std::make_unique<World>(ctx);
    world_->setHooks(this);
    std::string scene = opt_.scene.empty() ? defaultStartScene(ctx.scenes()) : opt_.scene;
    const auto t5 = Clock::now();
    if (!world_->loadSceneNow(scene)) {
        std::fprintf(stderr, "sevenstep: no scene named \"%s\"\n", scene.c_str());
        return false;
    }
    // Not warmed here: the first picture is the scene's closed curtain, drawn alone; what lies
    // under it is drawn unseen at the end of the next frame (endFrame), still behind the curtain.
    frame_work::take(); // the start-up's work is not the first frame's
    log::info("Start-up: sound opened in " + ms(t3, t4) + " ms, scene " + scene + " built in " +
              ms(t5, Clock::now()) + " ms");
    return true;
}

void Game::handlePointer() {
    auto& in = context_->input();
    UiInput& ui = *ui_;
    // Mouse and the first finger both press user-interface buttons. The mouse reports window
    // pixels, a finger 0..1 of the window; the interface is laid out on the logical screen.
    auto read = [&](const char* path) {
        auto controls = in.resolve(path);
        return controls.empty() ? Vec2{} : controls.front()->value().vec2();
    };
    Vec2 mouse = platform_->windowToScreen(read("<Mouse>/position"));
    Vec2 win = platform_->windowSize();
    Vec2 t = read("<Touchscreen>/touch0/position");
    Vec2 finger = platform_->windowToScreen({t.x * win.x, t.y * win.y});
    if (in.wasPressedThisFrame("<Mouse>/leftButton") || in.wasPressedThisFrame("<Touchscreen>/touch0/press"))
        nav_->hide();
    if (in.wasPressedThisFrame("<Mouse>/leftButton"))
        ui.pointerDown(*world_, mouse);
    else if (in.isPressed("<Mouse>/leftButton"))
        ui.pointerMove(*world_, mouse);
    if (in.wasReleasedThisFrame("<Mouse>/leftButton")) ui.pointerUp(*world_, mouse);
    Vec2 wheel = read("<Mouse>/scroll");
    if (wheel.y != 0.0f) ui.scroll(*world_, mouse, wheel.y);
    if (in.wasPressedThisFrame("<Touchscreen>/touch0/press"))
        ui.pointerDown(*world_, finger);
    else if (in.isPressed("<Touchscreen>/touch0/press"))
        ui.pointerMove(*world_, finger);
    if (in.wasReleasedThisFrame("<Touchscreen>/touch0/press")) ui.pointerUp(*world_, finger);
    // Hover: a finger is over what it holds down; a mouse is always somewhere.
    if (in.lastUsedScheme() == input::ControlScheme::Touch) {
        if (in.isPressed("<Touchscreen>/touch0/press"))
            ui.pointerHover(*world_, finger);
        else
            ui.pointerLeave();
    } else {
        ui.pointerHover(*world_, mouse);
    }
}

// Typing into a text field, and Tab between the interface's controls (see UiInput::typeKeys);
// arrows, the pad, Submit and Cancel go through the navigator (handleNavigation).
void Game::handleUiKeys() {
    std::vector<TextEdit> typed = bridge_->takeTextEdits();
    if (autoplay_)
        for (TextEdit& e : autoplay_->takeTyped())
            typed.push_back(std::move(e)); // the built-in player's keyboard
    // Escape while typing ends the typing; it must not also close the panel round the field.
    typedThisFrame_ = UiInput::editingField(*world_) != nullptr;
    ui_->typeKeys(*world_, context_->input(), typed);
}

void Game::focusChanged(bool focused) {
    if (!focused) {
        if (focusMuted_) return;
        trace("focus lost");
        if (PauseMenu* menu = PauseMenu::find(*world_); menu && !menu->paused()) {
            menu->Pause();
            trace("pause");
        }
        AudioDevice::setMuted(true);
        focusMuted_ = true;
        trace("mute");
        return;
    }
    trace("focus back");
    // A game paused for the lost focus stays paused (and quiet) until the player resumes.
    unmuteWhenResumed();
}

void Game::unmuteWhenResumed() {
    if (!focusMuted_) return;
    PauseMenu* menu = PauseMenu::find(*world_);
    if (menu && menu->paused()) return;
    AudioDevice::setMuted(false);
    focusMuted_ = false;
    trace("unmute");
}

// Keyboard and pad over the buttons: arrows or stick move the focus, Enter or the pad's south
// button presses it; Cancel (the pad's east or Back button, Escape) clicks the shown panel's
// close control. While a fight has the hero's controls (an on-screen stick is out and the game
// runs) the moves belong to the hero; Cancel still closes a panel open over the play (a shop or
// the inventory in "Home").
void Game::handleNavigation(float dt) {
    auto& in = context_->input();
    bool paused = world_->time.timeScale <= 0.0f;
    bool fighting = false;
    for (const auto& o : world_->objects())
        if (o->activeInHierarchy() && !o->removed() && o->getComponent<OnScreenStick>()) fighting = true;
    auto held = [&](std::initializer_list<const char*> paths) {
        for (const char* p : paths)
            if (in.isPressed(p)) return true;
        return false;
    };
    auto pressed = [&](std::initializer_list<const char*> paths) {
        for (const char* p : paths)
            if (in.wasPressedThisFrame(p)) return true;
        return false;
    };
    // Escape is also the pause key: the open pause menu answers it itself, and Escape that
    // closed a panel does not open the menu as well.
    PauseMenu* menu = PauseMenu::find(*world_);
    bool escape =
        in.wasPressedThisFrame("<Keyboard>/escape") && !typedThisFrame_ && !(menu && menu->paused());
    bool cancel = pressed({"<Gamepad>/buttonEast", "<Gamepad>/select"}) || escape;
    auto cancelled = [&] {
        trace("cancel");
        if (escape && menu) menu->escapeTaken();
    };
    if (fighting && !paused) {
        nav_->hide();
        NavInput only;
        only.cancel = cancel;
        if (cancel && nav_->frame(*world_, only)) {
            nav_->hide();
            cancelled();
        }
        return;
    }
    Vec2 dir;
    if (held({"<Keyboard>/leftArrow", "<Gamepad>/dpad/left"})) dir.x = -1;
    if (held({"<Keyboard>/rightArrow", "<Gamepad>/dpad/right"})) dir.x = 1;
    if (held({"<Keyboard>/upArrow", "<Gamepad>/dpad/up"})) dir.y = -1;
    if (held({"<Keyboard>/downArrow", "<Gamepad>/dpad/down"})) dir.y = 1;
    if (dir.x == 0 && dir.y == 0) {
        auto sticks = in.resolve("<Gamepad>/leftStick");
        Vec2 s = sticks.empty() ? Vec2{} : sticks.front()->value().vec2();
        if (s.length() > 0.6f) {
            if (std::abs(s.x) > std::abs(s.y))
                dir.x = s.x > 0 ? 1.0f : -1.0f;
            else
                dir.y = s.y > 0 ? -1.0f : 1.0f; // the stick's y is up, the screen's down
        }
    }
    // A held direction steps once, then repeats after a pause.
    NavInput nav;
    if (dir.x != navDir_.x || dir.y != navDir_.y) {
        navDir_ = dir;
        navRepeat_ = 0.4f;
        nav.move = dir;
    } else if (dir.x != 0 || dir.y != 0) {
        navRepeat_ -= dt;
        if (navRepeat_ <= 0.0f) {
            navRepeat_ = 0.15f;
            nav.move = dir;
        }
    }
    nav.submit = pressed({"<Keyboard>/enter", "<Gamepad>/buttonSouth"});
    nav.cancel = cancel;
    // A control picked up in the touch layout editor takes the moves until it is put down.
    if (TouchLayoutEditor* editor = TouchLayoutEditor::find(*world_); editor && editor->carrying()) {
        if (nav.move.x != 0 || nav.move.y != 0) editor->nudge(nav.move);
        if (nav.submit || nav.cancel) editor->putDown();
        return;
    }
    if (nav_->frame(*world_, nav) && nav.cancel) cancelled();
}

void Game::updateScreen() {
    ScreenLayout& screen = context_->screen;
    screen.size = platform_->logicalSize();
    screen.safeArea = {opt_.safeLeft, opt_.safeTop, opt_.safeRight, opt_.safeBottom};
}

void Game::frame(float dt) {
    if (!platform_->pollEvents()) world_->quit();
    if (g_stopSignal) {
        world_->quit();
        return;
    }
    updateScreen();
    double frameTime = world_->time.unscaledTime + dt;
    auto& in = context_->input();
    if (script_) {
        script_->apply(
            frameTime, in,
            [this](const std::string& name) {
                GameObject* o = world_->find(name);
                auto* b = o ? o->getComponent<Button>() : nullptr;
                if (b)
                    b->click();
                else
                    log::warning("Scripted click: no active button on \"" + name + "\"");
            },
            [](Vec2) {});
    }
    if (autoplay_) autoplay_->frame(*world_, in, dt);
    in.beginFrame(frameTime);
    handlePointer();
    handleUiKeys();
    handleNavigation(dt);
    shotThisFrame_ = screenshotDue();
    sceneLoadedThisFrame_ = false;
    warmedThisFrame_ = false;
    auto t0 = std::chrono::steady_clock::now();
    drawMs_ = 0.0;
    world_->runFrame(dt);
    const double frameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ++frameNumber_;
    frame_work::Tally work = frame_work::take();
    // Loading a scene, or warming its first draws behind its curtain, is allowed to take long.
    const bool loading = sceneLoadedThisFrame_ || warmedThisFrame_;
    if (!loading) slowFrames_.offer({frameNumber_, world_->time.unscaledTime, frameMs, drawMs_, work});
    if (autoplay_) autoplay_->recordFrameTime(frameMs, loading);
    if (warmedThisFrame_ && frameNumber_ == 2)
        log::info("Start-up: the first draws of the scene under its curtain warmed in " +
                  std::to_string(static_cast<int>(std::lround(warmMs_))) + " ms, frame 2");
    if (!firstFrameDone_) {
        // What a player waits for: from the program's start to the first picture shown.
        firstFrameDone_ = true;
        log::info("Start-up: first frame " +
                  std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now() - g_programStart)
                                     .count()) +
                  " ms after the program started");
        warmDue_ = coveredThisFrame_;
    }
    unmuteWhenResumed();
    if (soak_ && !soak_->afterFrame(*world_)) world_->quit();
    if (autoplay_ && autoplay_->runsDone()) world_->quit();
}

void Game::endFrame(World& w) {
    if (sceneLoadedThisFrame_) {
        warmDraw(w);
    } else if (warmDue_) {
        warmDraw(w);
        warmedThisFrame_ = true;
    }
    warmDue_ = false;
}

// A scene's first picture loads its textures, makes its text pictures and makes the renderer's
// first draws of each kind (the slowest); drawn once unseen, under the cover too, in the frame
// that loaded it (behind the closed curtain), the first frame of play does not pay.
void Game::warmDraw(World& w) {
    if (opt_.headless || !platform_) return;
    const auto t0 = std::chrono::steady_clock::now();
    platform_->beginFrame(kClear);
    renderScene(w, platform_->canvas(), true);
    platform_->drawUnseen();
    warmMs_ = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

bool Game::screenshotDue() const {
    return nextShot_ > 0 && world_->time.unscaledTime + kHeadlessFrame * 0.5 >= nextShot_ - 1e-9;
}

void Game::render(World& w) {
    // Headless, draw only when a picture is wanted.
    if (opt_.headless && !shotThisFrame_) return;
    const auto t0 = std::chrono::steady_clock::now();
    platform_->beginFrame(kClear, shotThisFrame_);
    coveredThisFrame_ = renderScene(w, platform_->canvas());
    nav_->draw(w, platform_->canvas());
    if (shotThisFrame_) {
        takeScreenshot();
        while (nextShot_ > 0 && nextShot_ <= w.time.unscaledTime + 1e-9)
            nextShot_ += opt_.every;
    }
    platform_->endFrame();
    drawMs_ += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void Game::takeScreenshot() {
    char name[64];
    std::snprintf(name, sizeof name, "shot-%04d.png", ++shotCount_);
    std::string path = (std::filesystem::path(opt_.screenshotDir) / name).string();
    if (platform_->savePng(path))
        std::printf("screenshot %s\n", path.c_str());
    else
        log::warning("Could not write the screenshot " + path);
}

int Game::checkContentOnly() {
    if (!chooseContentDir()) return 1;
    const std::string content = contentDir();
    // The problems are printed below, once each; the log would tell them again.
    log::setQuiet(true);
    EngineContext ctx;
    ctx.contentDir = content;
    ContentLoadResult records = loadContentRecords(ctx.content(), content + "/records");
    loadContentDescriptions(ctx, content);
    registerScenes(ctx.scenes());
    std::vector<ContentProblem> problems = checkContent(ctx, content);
    log::setQuiet(false);
    if (records.skipped > 0)
        problems.push_back({"records", std::to_string(records.skipped) + " record files could not be read"});
    for (const auto& p : problems)
        std::printf("%s: %s\n", p.asset.c_str(), p.message.c_str());
    std::printf("%zu content problem%s in %s\n", problems.size(), problems.size() == 1 ? "" : "s",
                content.c_str());
    return problems.empty() ? 0 : 1;
}

int Game::run(const Options& options) {
    opt_ = options;
    if (opt_.checkContent) return checkContentOnly();
    installStopSignals();
    if (!startUp()) return 1;
    auto last = std::chrono::steady_clock::now();
    while (!world_->quitRequested() && !g_stopSignal) {
        float dt = kHeadlessFrame;
        if (!opt_.headless) {
            auto now = std::chrono::steady_clock::now();
            dt = std::min(kMaxFrame, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        if (opt_.seconds >= 0 && world_->time.unscaledTime + dt * 0.5 > opt_.seconds) break;
        frame(dt);
    }
    if (g_stopSignal) log::info("Quitting on signal " + std::to_string(static_cast<int>(g_stopSignal)));
    trace("quit");
    // Every save handed over is on disk before the process ends.
    context_->saves().waitAll();
    if (autoplay_) std::printf("%s\n", autoplay_->summary(*world_).c_str());
    log::info("Slowest frames of play: " + slowFrames_.describe());
    if (autoplay_ && opt_.runs > 0) std::printf("%s\n", autoplay_->runsReport().c_str());
    if (soak_) std::printf("%s\n", soak_->report(*context_).c_str());
    if (!opt_.screenshotDir.empty() && opt_.every <= 0) {
        shotThisFrame_ = true;
        platform_->beginFrame(kClear, true);
        renderScene(*world_, platform_->canvas());
        nav_->draw(*world_, platform_->canvas());
        takeScreenshot();
        platform_->endFrame();
    }
    if (!opt_.dumpFile.empty() && !writeDump(*world_, opt_.dumpFile))
        log::warning("Could not write the dump " + opt_.dumpFile);
    shutDown();
    return 0;
}

void Game::shutDown() {
    if (world_) {
        world_->setHooks(nullptr);
        world_.reset();
    }
    if (context_) {
        context_->soundStarted = nullptr;
        context_->touchToScreen = nullptr;
        context_->textInput = nullptr;
    }
    AudioDevice::close();
    clips::clear(); // stops the workers before the process ends
    if (platform_) platform_->setEventHook(nullptr);
    if (platform_) platform_->setFocusHook(nullptr);
    bridge_.reset();
    platform_.reset();
    context_.reset();
    if (trace_) std::fclose(trace_);
    trace_ = nullptr;
    log::closeFile();
}

bool Game::writeDump(World& w, const std::string& path) {
    nlohmann::json objects = nlohmann::json::array();
    for (auto& o : w.objects()) {
        if (o->removed()) continue;
        nlohmann::json comps = nlohmann::json::object();
        for (auto& c : o->components()) {
            nlohmann::json fields = nlohmann::json::object();
            c->dumpFields(fields);
            comps[c->typeName()] = std::move(fields);
        }
        Vec2 p = o->position();
        objects.push_back({{"name", o->name},
                           {"tag", o->tag},
                           {"active", o->activeInHierarchy()},
                           {"position", {p.x, p.y}},
                           {"scale", {o->transform.localScale.x, o->transform.localScale.y}},
                           {"components", std::move(comps)}});
    }
    nlohmann::json dump{{"scene", w.sceneName()}, {"objects", std::move(objects)}};
    std::ofstream out(path, std::ios::binary);
    if (!out) return false;
    out << dump.dump(1);
    return static_cast<bool>(out);
}
