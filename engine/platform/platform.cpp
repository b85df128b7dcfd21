#include "engine/platform/platform.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <SDL.h>
#include <SDL_image.h>

#include "engine/core/log.h"
#include "engine/platform/sdl_canvas.h"

namespace seven {

// Headless: a software renderer draws straight into `surface`. Windowed: everything is drawn
// into `screen`, a 1280x720 target texture, which endFrame scales into the window with bars;
// so a picture is the same size in both modes and stays readable after it is shown.
struct Platform::Impl {
    PlatformConfig config;
    Uint32 sdlFlags = 0;
    bool imageStarted = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* screen = nullptr;
    std::unique_ptr<SdlCanvas> canvas;
    std::function<void(const void*)> hook;
    bool closed = false;

    ~Impl() {
        canvas.reset(); // its textures belong to the renderer
        if (screen) SDL_DestroyTexture(screen);
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        if (window) SDL_DestroyWindow(window);
        if (imageStarted) IMG_Quit();
        if (sdlFlags) SDL_QuitSubSystem(sdlFlags);
    }

    // Where the 1280x720 picture lands in the window's output, in output pixels.
    SDL_Rect letterbox(int outW, int outH) const {
        float scale = std::min(outW / float(kScreenWidth), outH / float(kScreenHeight));
        int w = static_cast<int>(kScreenWidth * scale + 0.5f),
            h = static_cast<int>(kScreenHeight * scale + 0.5f);
        return {(outW - w) / 2, (outH - h) / 2, w, h};
    }

    bool startWindow() {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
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
        screen = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kScreenWidth,
                                   kScreenHeight);
        if (!screen || SDL_SetRenderTarget(renderer, screen) != 0) {
            log::info(std::string("The renderer cannot draw off-screen: ") + SDL_GetError());
            return false;
        }
        return true;
    }

    bool startHeadless() {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surface) {
            log::info(std::string("Could not make the off-screen picture: ") + SDL_GetError());
            return false;
        }
        renderer = SDL_CreateSoftwareRenderer(surface);
        if (!renderer) {
            log::info(std::string("Could not create the software renderer: ") + SDL_GetError());
            return false;
        }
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
    if (!config.headless && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
        impl->sdlFlags |= SDL_INIT_GAMECONTROLLER; // optional: pads work when it starts

    if ((IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        log::info(std::string("Could not start SDL_image for PNG: ") + IMG_GetError());
        return nullptr;
    }
    impl->imageStarted = true;

    if (!(config.headless ? impl->startHeadless() : impl->startWindow())) return nullptr;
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

void Platform::beginFrame(Color clear) {
    impl_->canvas->discard();
    if (impl_->screen) SDL_SetRenderTarget(impl_->renderer, impl_->screen);
    SDL_SetRenderDrawColor(impl_->renderer, clear.r8(), clear.g8(), clear.b8(), 255);
    SDL_RenderClear(impl_->renderer);
}

void Platform::endFrame() {
    impl_->canvas->flush();
    if (!impl_->window) return;
    SDL_Renderer* r = impl_->renderer;
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(r, &ow, &oh);
    SDL_Rect dst = impl_->letterbox(ow, oh);
    SDL_RenderCopy(r, impl_->screen, nullptr, &dst);
    SDL_RenderPresent(r);
    SDL_SetRenderTarget(r, impl_->screen);
}

bool Platform::readPixels(std::vector<std::uint8_t>& rgba) {
    impl_->canvas->flush();
    rgba.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4, 0);
    if (impl_->screen) SDL_SetRenderTarget(impl_->renderer, impl_->screen);
    if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(),
                             kScreenWidth * 4) != 0) {
        log::warning(std::string("Could not read the picture back: ") + SDL_GetError());
        return false;
    }
    return true;
}

Color Platform::pixelAt(int x, int y) {
    std::vector<std::uint8_t> px;
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight || !readPixels(px)) return {0, 0, 0, 1};
    const std::uint8_t* p = &px[(static_cast<std::size_t>(y) * kScreenWidth + x) * 4];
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
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), kScreenWidth, kScreenHeight, 32,
                                                        kScreenWidth * 4, SDL_PIXELFORMAT_RGBA32);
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
    }
    return !impl_->closed;
}

void Platform::setEventHook(std::function<void(const void*)> hook) {
    impl_->hook = std::move(hook);
}

bool Platform::displayAvailable() {
#ifdef __EMSCRIPTEN__
    return true; // the page's canvas
#endif
    static int known = -1;
    if (known >= 0) return known == 1;
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    known = 0;
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    // The dummy and offscreen drivers open "windows" that nobody can see.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::strcmp(driver, "dummy") != 0 && std::strcmp(driver, "offscreen") != 0) {
        if (SDL_Window* w = SDL_CreateWindow("probe", 0, 0, 16, 16, SDL_WINDOW_HIDDEN)) {
            SDL_DestroyWindow(w);
            known = 1;
        }
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return known == 1;
}

Vec2 Platform::windowToScreen(Vec2 p) const {
    if (!impl_->window) return p;
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    if (w <= 0 || h <= 0) return p;
    SDL_Rect box = impl_->letterbox(w, h);
    return {(p.x - box.x) * kScreenWidth / float(box.w), (p.y - box.y) * kScreenHeight / float(box.h)};
}

Vec2 Platform::screenToWindow(Vec2 p) const {
    if (!impl_->window) return p;
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    if (w <= 0 || h <= 0) return p;
    SDL_Rect box = impl_->letterbox(w, h);
    return {box.x + p.x * box.w / float(kScreenWidth), box.y + p.y * box.h / float(kScreenHeight)};
}

Vec2 Platform::windowSize() const {
    if (!impl_->window) return {float(kScreenWidth), float(kScreenHeight)};
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {float(w), float(h)};
}

} // namespace seven
