#include "app/game.h"

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/autoplay.h"
#include "app/scenes.h"
#include "app/soak.h"
#include "battle/content_check.h"
#include "data/content_loader.h"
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
#include "engine/ui/button.h"
#include "engine/ui/on_screen_control.h"
#include "engine/ui/ui_input.h"

using namespace seven;

namespace {
constexpr float kHeadlessFrame = 1.0f / 60.0f;
constexpr float kMaxFrame = 0.1f; // longer real frames (a stall, a drag of the window) are cut
const Color kClear = Color::hex(0x1b2a1f);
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
    // Before anything saves: a save cut short last time may have left its temporary file.
    files::removeStrayTempFiles(ctx.dataFolder().path());

    const std::string& content = ctx.contentDir;
    loadContentRecords(ctx.content(), content + "/records");
    loadContentDescriptions(ctx, content);
    registerScenes(ctx.scenes());
    // Broken content is reported here, once; the game goes on with what is valid.
    checkContent(ctx, content);

    bool headless = opt_.headless;
    if (!headless && !Platform::displayAvailable()) {
        log::info("No display found; running headless");
        headless = true;
    }
    opt_.headless = headless;
    PlatformConfig pc;
    pc.headless = headless;
    platform_ = Platform::create(pc);
    if (!platform_) {
        std::fprintf(stderr, "sevenstep: the window or the off-screen picture could not be made\n");
        return false;
    }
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
    AudioDevice::open(headless);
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
        soak_ =
            std::make_unique<Soak>(opt_.soak, opt_.scene.empty() ? "Battle" : opt_.scene, autoplay_.get());
    world_ = std::make_unique<World>(ctx);
    world_->setHooks(this);
    std::string scene = opt_.scene.empty() ? defaultStartScene(ctx.scenes()) : opt_.scene;
    if (!world_->loadSceneNow(scene)) {
        std::fprintf(stderr, "sevenstep: no scene named \"%s\"\n", scene.c_str());
        return false;
    }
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

// Keyboard and pad over the interface (see UiInput::handleKeys).
void Game::handleUiKeys() {
    std::vector<TextEdit> typed = bridge_->takeTextEdits();
    if (autoplay_)
        for (TextEdit& e : autoplay_->takeTyped())
            typed.push_back(std::move(e)); // the built-in player's keyboard
    ui_->handleKeys(*world_, context_->input(), typed);
}

void Game::frame(float dt) {
    if (!platform_->pollEvents()) world_->quit();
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
    shotThisFrame_ = screenshotDue();
    auto t0 = std::chrono::steady_clock::now();
    world_->runFrame(dt);
    if (autoplay_)
        autoplay_->recordFrameTime(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    if (soak_ && !soak_->afterFrame(*world_)) world_->quit();
    if (autoplay_ && autoplay_->runsDone()) world_->quit();
}

bool Game::screenshotDue() const {
    return nextShot_ > 0 && world_->time.unscaledTime + kHeadlessFrame * 0.5 >= nextShot_ - 1e-9;
}

void Game::render(World& w) {
    // Headless, draw only when a picture is wanted.
    if (opt_.headless && !shotThisFrame_) return;
    platform_->beginFrame(kClear);
    renderScene(w, platform_->canvas());
    if (shotThisFrame_) {
        takeScreenshot();
        while (nextShot_ > 0 && nextShot_ <= w.time.unscaledTime + 1e-9)
            nextShot_ += opt_.every;
    }
    platform_->endFrame();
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
    if (!startUp()) return 1;
    auto last = std::chrono::steady_clock::now();
    while (!world_->quitRequested()) {
        float dt = kHeadlessFrame;
        if (!opt_.headless) {
            auto now = std::chrono::steady_clock::now();
            dt = std::min(kMaxFrame, std::chrono::duration<float>(now - last).count());
            last = now;
        }
        if (opt_.seconds >= 0 && world_->time.unscaledTime + dt * 0.5 > opt_.seconds) break;
        frame(dt);
    }
    trace("quit");
    if (autoplay_) std::printf("%s\n", autoplay_->summary(*world_).c_str());
    if (autoplay_ && opt_.runs > 0) std::printf("%s\n", autoplay_->runsReport().c_str());
    if (soak_) std::printf("%s\n", soak_->report(*context_).c_str());
    if (!opt_.screenshotDir.empty() && opt_.every <= 0) {
        shotThisFrame_ = true;
        platform_->beginFrame(kClear);
        renderScene(*world_, platform_->canvas());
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
    if (platform_) platform_->setEventHook(nullptr);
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
