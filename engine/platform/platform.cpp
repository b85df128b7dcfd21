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

// Headless: a software renderer draws straight into `surface`. Windowed: frames are drawn
// straight into the window, which the renderer scales from the logical size (logicalSize) with
// bars. A frame that must stay readable after it is shown (a screenshot) is drawn into `screen`,
// a target texture made on first need, and copied into the window at the end; copying every frame
// cost about a third more than drawing directly.
struct Platform::Impl {
    PlatformConfig config;
    Uint32 sdlFlags = 0;
    bool imageStarted = false;
    SDL_Window* window = nullptr;
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* screen = nullptr;
    bool readableFrame = true; // this frame is drawn where readPixels finds it
    LogicalSize logical;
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

    // Where the logical picture lands in the window's output, in output pixels.
    SDL_Rect letterbox(int outW, int outH) const {
        LogicalSize ls = logicalSize(outW, outH);
        float scale = std::min(outW / float(ls.width), outH / float(ls.height));
        int w = static_cast<int>(ls.width * scale + 0.5f), h = static_cast<int>(ls.height * scale + 0.5f);
        return {(outW - w) / 2, (outH - h) / 2, w, h};
    }

    // The window's logical size follows its output (the renderer scales and adds the bars).
    void fitLogicalSize() {
        int ow = 0, oh = 0;
        SDL_GetRendererOutputSize(renderer, &ow, &oh);
        LogicalSize ls = logicalSize(ow, oh);
        int lw = 0, lh = 0;
        SDL_RenderGetLogicalSize(renderer, &lw, &lh);
        if (lw != ls.width || lh != ls.height) SDL_RenderSetLogicalSize(renderer, ls.width, ls.height);
        logical = ls;
    }

    bool makeScreenTexture() {
        if (screen) return true;
        screen = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, kScreenWidth,
                                   kScreenHeight);
        if (!screen) log::warning(std::string("The renderer cannot draw off-screen: ") + SDL_GetError());
        return screen != nullptr;
    }

    bool startWindow() {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(320, config.windowWidth), std::max(180, config.windowHeight),
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_SHOWN);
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
        fitLogicalSize();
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

void Platform::beginFrame(Color clear, bool readable) {
    Impl& m = *impl_;
    m.canvas->discard();
    m.readableFrame = !m.window || (readable && m.makeScreenTexture());
    if (m.window) {
        SDL_SetRenderTarget(m.renderer, m.readableFrame ? m.screen : nullptr);
        if (!m.readableFrame) m.fitLogicalSize();
    }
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
        m.fitLogicalSize();
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_RenderCopy(r, m.screen, nullptr, nullptr);
    }
    SDL_RenderPresent(r);
    if (m.readableFrame) SDL_SetRenderTarget(r, m.screen);
}

bool Platform::readPixels(std::vector<std::uint8_t>& rgba) {
    impl_->canvas->flush();
    rgba.assign(static_cast<std::size_t>(kScreenWidth) * kScreenHeight * 4, 0);
    if (!impl_->readableFrame) {
        log::warning("Could not read the picture back: the frame was drawn straight into the window");
        return false;
    }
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

// Decided from the environment alone: probing by opening the video driver and a hidden window
// cost a start and stop of the driver on every launch. When the guess is wrong, opening the
// window fails and the game falls back to headless.
bool Platform::displayAvailable() {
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
    LogicalSize ls = logicalSize(w, h);
    return {(p.x - box.x) * ls.width / float(box.w), (p.y - box.y) * ls.height / float(box.h)};
}

Vec2 Platform::screenToWindow(Vec2 p) const {
    if (!impl_->window) return p;
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    if (w <= 0 || h <= 0) return p;
    SDL_Rect box = impl_->letterbox(w, h);
    LogicalSize ls = logicalSize(w, h);
    return {box.x + p.x * box.w / float(ls.width), box.y + p.y * box.h / float(ls.height)};
}

Vec2 Platform::windowSize() const {
    if (!impl_->window) return {float(kScreenWidth), float(kScreenHeight)};
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return {float(w), float(h)};
}

} // namespace seven
