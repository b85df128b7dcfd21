#include "engine/platform/platform.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/log.h"
#include "engine/platform/sdl_canvas.h"
#include "engine/render/logical_size.h"

namespace seven {

// Headless: a software renderer draws straight into `surface` (the configured size), scaled
// from the logical screen. Windowed: frames are drawn straight into the window, which the
// renderer scales from the logical size with bars only past the aspects logicalScreenSize lays
// out for (the logical size follows the window's aspect). A frame that must stay readable after
// it is shown (a screenshot) is drawn into `screen`, a target texture of the logical size made on
// need, and copied into the window at the end; copying every frame cost about a third more than
// drawing directly.
struct Platform::Impl {
    PlatformConfig config;
    Uint32 sdlFlags = 0;
    bool imageStarted = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* screen = nullptr;
    bool readableFrame = true; // this frame is drawn where readPixels finds it
    std::unique_ptr<SdlCanvas> canvas;
    std::function<void(const void*)> hook;
    std::function<void(bool)> focusHook;
    bool focusedOnce = false; // X without a window manager reports a lost focus at creation
    bool closed = false;
    int logicalW = kScreenWidth, logicalH = kScreenHeight;
    int screenW = 0, screenH = 0; // the size `screen` was made at

    ~Impl() {
        canvas.reset(); // its textures belong to the renderer
        if (screen) SDL_DestroyTexture(screen);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (imageStarted) IMG_Quit();
        if (sdlFlags) SDL_QuitSubSystem(sdlFlags);
    }

    // Where the logical picture lands in the window's output, in output pixels.
    SDL_Rect letterbox(int outW, int outH) const {
        float scale = std::min(outW / float(logicalW), outH / float(logicalH));
        int w = static_cast<int>(logicalW * scale + 0.5f), h = static_cast<int>(logicalH * scale + 0.5f);
        return {(outW - w) / 2, (outH - h) / 2, w, h};
    }

    Vec2 windowPixels() const {
        if (!window) return {float(config.windowWidth), float(config.windowHeight)};
        int w = 0, h = 0;
        SDL_GetWindowSize(window, &w, &h);
        return {float(w), float(h)};
    }

    // Follows the window's aspect: the renderer scales the logical screen into the window (and
    // a headless picture is scaled from it).
    void updateLogicalSize() {
        Vec2 l = logicalScreenSize(windowPixels());
        int w = static_cast<int>(l.x), h = static_cast<int>(l.y);
        if (window) {
            int lw = 0, lh = 0;
            SDL_RenderGetLogicalSize(renderer, &lw, &lh);
            if (lw != w || lh != h) SDL_RenderSetLogicalSize(renderer, w, h);
        } else if (w != logicalW || h != logicalH || !surface) {
            if (surface) SDL_RenderSetScale(renderer, surface->w / float(w), surface->h / float(h));
        }
        logicalW = w;
        logicalH = h;
    }

    // The target of readable frames, at the logical size of this frame.
    bool makeScreenTexture() {
        if (screen && screenW == logicalW && screenH == logicalH) return true;
        if (screen) SDL_DestroyTexture(screen);
        screen =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, logicalW, logicalH);
        screenW = logicalW;
        screenH = logicalH;
        if (!screen) log::warning(std::string("The renderer cannot draw off-screen: ") + SDL_GetError());
        return screen != nullptr;
    }

    bool startWindow() {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        // Phones: ask for landscape; a portrait window still works (the layout follows it).
        SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
        window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(320, config.windowWidth), std::max(180, config.windowHeight),
                                  SDL_WINDOW_RESIZABLE |
                                      SDL_WINDOW_SHOWN
#ifdef __EMSCRIPTEN__
                                      // A phone's canvas is drawn at its device pixels.
                                      | SDL_WINDOW_ALLOW_HIGHDPI
#endif
        );
        if (!window) {
            log::info(std::string("Could not open a window: ") + SDL_GetError());
            return false;
        }
        SDL_SetWindowMinimumSize(window, 320, 180);
        renderer = SDL_CreateRenderer(
            window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer)
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE);
        if (!renderer) {
            log::info(std::string("Could not create a renderer: ") + SDL_GetError());
            return false;
        }
        updateLogicalSize();
        return true;
    }

    // The first draws on a GL renderer compile its shaders and make its buffers; done here,
    // behind the logo, the first frame of the game does not pay for them.
    void warmUp() {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_Vertex tri[3] = {
            {{0, 0}, {0, 0, 0, 0}, {0, 0}}, {{1, 0}, {0, 0, 0, 0}, {1, 0}}, {{0, 1}, {0, 0, 0, 0}, {0, 1}}};
        SDL_RenderGeometry(renderer, nullptr, tri, 3, nullptr, 0);
        SDL_RenderFlush(renderer);
    }

    bool startHeadless() {
        surface =
            SDL_CreateRGBSurfaceWithFormat(0, std::max(16, config.windowWidth),
                                           std::max(16, config.windowHeight), 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface) {
            log::info(std::string("Could not make the off-screen picture: ") + SDL_GetError());
            return false;
        }
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) {
            log::info(std::string("Could not create the software renderer: ") + SDL_GetError());
            return false;
        }
        logicalW = 0;
        updateLogicalSize();
        return true;
    }
};

Platform::Platform(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Platform::~Platform() = default;

std::unique_ptr<Platform> Platform::create(const PlatformConfig& config) {
    auto impl = std::make_unique<Impl>();
    impl->config = config;
    // Headless needs no video driver at all: the software renderer draws into a plain surface.
    Uint32 flags = SDL_INIT_EVENTS;
    if (!config.headless) flags |= SDL_INIT_VIDEO;
    if (SDL_InitSubSystem(flags) != 0) {
        log::info(std::string("Could not start SDL: ") + SDL_GetError());
        return nullptr;
    }
    impl->sdlFlags = flags;
    // SDL starts text input with the video system on desktops; a text field turns it on when needed.
    SDL_StopTextInput();
    if (!config.headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        impl->sdlFlags |= SDL_INIT_GAMECONTROLLER; // optional: pads work when it starts

    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        log::info(std::string("Could not start SDL_image for PNG: ") + IMG_GetError());
        return nullptr;
    }
    impl->imageStarted = true;

    if (!(config.headless ? impl->startHeadless() : impl->startWindow())) return nullptr;
    if (!config.headless) impl->warmUp();
    SDL_SetRenderDrawBlendMode(impl->renderer, SDL_BLENDMODE_BLEND);
    impl->canvas = std::make_unique<SdlCanvas>(impl->renderer);
    if (!impl->canvas->open()) return nullptr;
    return std::unique_ptr<Platform>(new Platform(std::move(impl)));
}

Canvas& Platform::canvas() {
    return *impl_->canvas;
}
bool Platform::headless() const {
    return impl_->config.headless;
}
bool Platform::hasTouchScreen() const {
    return !impl_->config.headless && SDL_GetNumTouchDevices() > 0;
}

void Platform::beginFrame(Color clear, bool readable) {
    Impl& m = *impl_;
    m.canvas->discard();
    m.updateLogicalSize();
    m.readableFrame = !m.window || (readable && m.makeScreenTexture());
    if (m.window) SDL_SetRenderTarget(m.renderer, m.readableFrame ? m.screen : nullptr);
    // The background is the clear itself: no full-screen quad is drawn over it.
    SDL_SetRenderDrawColor(m.renderer, clear.r8(), clear.g8(), clear.b8(), 255);
    SDL_RenderClear(m.renderer);
}

void Platform::endFrame() {
    Impl& m = *impl_;
    m.canvas->flush();
    if (!m.window) return;
    SDL_Renderer* r = m.renderer;
    if (m.readableFrame) {
        SDL_SetRenderTarget(r, nullptr);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, m.screen, nullptr, nullptr);
    }
    SDL_RenderPresent(r);
    if (m.readableFrame) SDL_SetRenderTarget(r, m.screen);
}

void Platform::drawUnseen() {
    Impl& m = *impl_;
    m.canvas->flush();
    if (!m.window) return;
    SDL_RenderFlush(m.renderer);
#ifndef __EMSCRIPTEN__
    // Reading one pixel back waits until the driver has drawn everything queued (a page's
    // WebGL would stall its whole pipeline for it; there the flush is enough).
    std::uint32_t pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(m.renderer, &one, SDL_PIXELFORMAT_RGBA32, &pixel, 4);
#endif
}

Vec2 Platform::pictureSize() const {
    if (impl_->surface) return {float(impl_->surface->w), float(impl_->surface->h)};
    return {float(impl_->logicalW), float(impl_->logicalH)};
}

Vec2 Platform::logicalSize() const {
    return logicalScreenSize(impl_->windowPixels());
}

bool Platform::readPixels(std::vector<std::uint8_t>& rgba) {
    impl_->canvas->flush();
    Vec2 size = pictureSize();
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    rgba.assign(static_cast<std::size_t>(w) * h * 4, 0);
    if (!impl_->readableFrame) {
        log::warning("Could not read the picture back: the frame was drawn straight into the window");
        return false;
    }
    if (impl_->screen) SDL_SetRenderTarget(impl_->renderer, impl_->screen);
    // The read takes whole picture pixels, so the scale of a headless picture must not apply.
    float sx = 1.0f, sy = 1.0f;
    SDL_RenderGetScale(impl_->renderer, &sx, &sy);
    SDL_RenderSetScale(impl_->renderer, 1.0f, 1.0f);
    SDL_Rect all{0, 0, w, h};
    int failed = SDL_RenderReadPixels(impl_->renderer, &all, SDL_PIXELFORMAT_RGBA32, rgba.data(), w * 4);
    SDL_RenderSetScale(impl_->renderer, sx, sy);
    if (failed != 0) {
        log::warning(std::string("Could not read the picture back: ") + SDL_GetError());
        return false;
    }
    return true;
}

Color Platform::pixelAt(int x, int y) {
    std::vector<std::uint8_t> px;
    Vec2 size = pictureSize();
    int px0 = static_cast<int>(x * size.x / impl_->logicalW),
        py0 = static_cast<int>(y * size.y / impl_->logicalH);
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    if (px0 < 0 || py0 < 0 || px0 >= w || py0 >= h || !readPixels(px)) return {0, 0, 0, 1};
    const std::uint8_t* p = &px[(static_cast<std::size_t>(py0) * w + px0) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool Platform::savePng(const std::string& path) {
    std::vector<std::uint8_t> px;
    if (!readPixels(px)) return false;
    for (std::size_t i = 3; i < px.size(); i += 4)
        px[i] = 255; // screenshots are opaque
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    Vec2 size = pictureSize();
    int w = static_cast<int>(size.x), h = static_cast<int>(size.y);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        log::warning(std::string("Could not save ") + path + ": " + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok) log::warning(std::string("Could not save ") + path + ": " + IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

bool Platform::pollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (impl_->hook) impl_->hook(&e);
        if (e.type == SDL_QUIT) impl_->closed = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE) impl_->closed = true;
        if (!impl_->focusHook) continue;
        if (e.type == SDL_APP_WILLENTERBACKGROUND) impl_->focusHook(false);
        if (e.type != SDL_WINDOWEVENT) continue;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            // Only a focus the window once had can be lost.
            if (impl_->focusedOnce) impl_->focusHook(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            impl_->focusedOnce = true;
            impl_->focusHook(true);
            break;
        default:
            break;
        }
    }
    return !impl_->closed;
}

void Platform::setEventHook(std::function<void(const void*)> hook) {
    impl_->hook = std::move(hook);
}

void Platform::setFocusHook(std::function<void(bool)> hook) {
    impl_->focusHook = std::move(hook);
}

// Decided from the environment alone: probing by opening the video driver and a hidden window
// cost a start and stop of the driver on every launch. When the guess is wrong, opening the
// window fails and the game falls back to headless.
bool Platform::displayAvailable() {
#ifdef __EMSCRIPTEN__
    return true; // the page's canvas
#endif
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    // "dummy" opens windows nobody sees and cannot draw them; "offscreen" draws real (GL)
    // pictures without a screen, which is what tests and capture runs want.
    if (driver && *driver) return std::strcmp(driver, "dummy") != 0;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}

Vec2 Platform::windowToScreen(Vec2 p) const {
    if (!impl_->window) return p;
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    if (w <= 0 || h <= 0) return p;
    SDL_Rect box = impl_->letterbox(w, h);
    return {(p.x - box.x) * impl_->logicalW / float(box.w), (p.y - box.y) * impl_->logicalH / float(box.h)};
}

Vec2 Platform::screenToWindow(Vec2 p) const {
    if (!impl_->window) return p;
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    if (w <= 0 || h <= 0) return p;
    SDL_Rect box = impl_->letterbox(w, h);
    return {box.x + p.x * box.w / float(impl_->logicalW), box.y + p.y * box.h / float(impl_->logicalH)};
}

Vec2 Platform::windowSize() const {
    if (!impl_->window) return {float(impl_->logicalW), float(impl_->logicalH)};
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {float(w), float(h)};
}

} // namespace seven
