// The game in a browser page: the page's animation frames drive it, saves live in the
// browser's storage, and the page can ask what is on screen (the smoke test does).
#ifdef __EMSCRIPTEN__

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdio>

#include "app/game.h"
#include "app/scenes.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/serial/files.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

using namespace seven;

namespace {
constexpr float kLongestFrame = 0.1f; // a hidden tab or a stall is cut to this
Game* theGame = nullptr;
int frameCount = 0;
double lastFrameSeconds = -1.0;
std::string sceneName;

void onAnimationFrame(void* game) {
    static_cast<Game*>(game)->browserFrame(emscripten_get_now() / 1000.0);
}
} // namespace

int Game::runInBrowser(const Options& options) {
    opt_ = options;
    if (!startUp()) return 1;
    theGame = this;
    // Each finished save is handed to IndexedDB (the page's sevenstepStoreSaves coalesces
    // writes that come while one is under way), so a reload or a closed tab keeps it.
    files::setAfterWrite([](const std::string&) {
        EM_ASM({
            if (Module.sevenstepStoreSaves) Module.sevenstepStoreSaves();
        });
    });
    // 0 frames per second: the browser's own animation frame paces the game.
    emscripten_set_main_loop_arg(onAnimationFrame, this, 0, 0);
    return 0;
}

void Game::browserFrame(double seconds) {
    float dt = lastFrameSeconds < 0 ? 1.0f / 60.0f
                                    : static_cast<float>(std::clamp(seconds - lastFrameSeconds, 0.0, 0.1));
    lastFrameSeconds = seconds;
    frame(std::min(dt, kLongestFrame));
    if (world_->quitRequested()) {
        log::info("Quit: back to the main menu");
        world_->setHooks(nullptr);
        world_ = std::make_unique<World>(*context_);
        world_->setHooks(this);
        world_->loadSceneNow(defaultStartScene(context_->scenes()));
    }
    ++frameCount;
    sceneName = world_->sceneName();
}

std::string Game::whereOnWindow(const std::string& name) const {
    GameObject* o = world_ ? world_->find(name) : nullptr;
    if (!o || !o->activeInHierarchy()) return {};
    Vec2 at = platform_->screenToWindow(UiRect::rectOf(*o).center());
    char text[64];
    std::snprintf(text, sizeof text, "%.1f %.1f", at.x, at.y);
    return text;
}

std::string Game::heroPosition() const {
    GameObject* hero = world_ ? world_->findWithTag("Player") : nullptr;
    if (!hero) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.3f %.3f", hero->position().x, hero->position().y);
    return text;
}

std::string Game::worldPosition(const std::string& name) const {
    GameObject* o = world_ ? world_->find(name) : nullptr;
    if (!o || !o->activeInHierarchy() || o->removed()) return {};
    char text[64];
    std::snprintf(text, sizeof text, "%.3f %.3f", o->position().x, o->position().y);
    return text;
}

std::string Game::labelText(const std::string& name) const {
    GameObject* o = world_ ? world_->find(name) : nullptr;
    if (!o || !o->activeInHierarchy()) return {};
    auto* label = o->getComponent<Label>();
    return label ? label->text : std::string();
}

// What the page (and its smoke test) may ask.
extern "C" {
EMSCRIPTEN_KEEPALIVE int sevenstep_frames() {
    return frameCount;
}
EMSCRIPTEN_KEEPALIVE const char* sevenstep_scene() {
    return sceneName.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* sevenstep_hero() {
    static std::string answer;
    answer = theGame ? theGame->heroPosition() : std::string();
    return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* sevenstep_position(const char* name) {
    static std::string answer;
    answer = theGame && name ? theGame->worldPosition(name) : std::string();
    return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* sevenstep_text(const char* name) {
    static std::string answer;
    answer = theGame && name ? theGame->labelText(name) : std::string();
    return answer.c_str();
}
EMSCRIPTEN_KEEPALIVE const char* sevenstep_where(const char* name) {
    static std::string answer;
    answer = theGame && name ? theGame->whereOnWindow(name) : std::string();
    return answer.c_str();
}
}

#endif
