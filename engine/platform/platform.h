// The desktop shell: window or off-screen picture, the SDL renderer behind the Canvas,
// device events and screenshots. This header is free of SDL; only this folder includes it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/canvas.h"

namespace seven {

struct PlatformConfig {
    bool headless = false; ///< No window and no sound device: draw into an off-screen picture.
    std::string title = "Sevenstep";
    /// Initial window size in pixels (the window is resizable); headless, the picture's size.
    int windowWidth = 1280;
    int windowHeight = 720;
};

/// One per process. Everything is drawn on the logical screen, whose size follows the window's
/// aspect (logicalScreenSize in engine/render/logical_size.h); the picture is scaled to fill
/// the window, with bars only past the widest and tallest aspects the game lays out for.
class Platform {
  public:
    /// Starts SDL and opens the window (or the off-screen picture). nullptr, with a log line
    /// saying what is missing, when SDL, the renderer or a font cannot start.
    static std::unique_ptr<Platform> create(const PlatformConfig& config);
    ~Platform();
    Platform(const Platform&) = delete;
    Platform& operator=(const Platform&) = delete;

    /// The canvas of the current frame (owned by the platform, valid for its lifetime).
    Canvas& canvas();
    /// Starts a picture: fills the logical screen with `clear`. In a window the picture is drawn
    /// straight into it unless `readable`, which draws it off-screen first so that savePng and
    /// readPixels can read it after it is shown. Headless pictures are always readable.
    void beginFrame(Color clear, bool readable = false);
    /// Finishes the picture; in a window, shows it. A readable picture stays readable.
    void endFrame();
    /// Finishes the picture without showing it: the renderer carries out its draws and waits
    /// for them (its first draws of each kind cost most), and the next beginFrame starts over.
    void drawUnseen();
    /// Writes the current picture (pictureSize(), opaque; a readable one, see beginFrame) as a
    /// PNG, creating the folder. False on failure (logged).
    bool savePng(const std::string& path);
    /// The current picture as RGBA bytes, row by row from the top (pictureSize()).
    bool readPixels(std::vector<std::uint8_t>& rgba);
    /// The colour of the picture at a point of the logical screen; black outside it.
    Color pixelAt(int x, int y);
    /// Pixels of the picture: the logical size in a window (scaled when shown), the configured
    /// size headless (the logical screen scaled into it).
    Vec2 pictureSize() const;
    /// The logical screen for the window's current size (see logicalScreenSize).
    Vec2 logicalSize() const;

    /// Handles pending device events, passing each to the event hook. False once the window was closed.
    bool pollEvents();
    /// Every SDL_Event polled goes to `hook` as a `const SDL_Event*` (the input layer installs it).
    void setEventHook(std::function<void(const void* sdlEvent)> hook);
    /// Told false when the window loses the keyboard focus, is hidden or minimised, or the app
    /// goes to the background; true when the focus comes back.
    void setFocusHook(std::function<void(bool focused)> hook);

    bool headless() const;
    /// True when the system reports a touch screen (a phone or tablet).
    bool hasTouchScreen() const;
    /// True when the environment names a display: SDL_VIDEODRIVER set to anything but "dummy"
    /// (so "offscreen" counts), else DISPLAY or WAYLAND_DISPLAY set. Nothing is opened to find
    /// out; create() fails when the guess was wrong.
    static bool displayAvailable();

    /// Window pixels (mouse and touch positions) to logical screen pixels, honouring the bars.
    /// Points on the bars map outside 0..kScreenWidth / 0..kScreenHeight.
    Vec2 windowToScreen(Vec2 windowPixels) const;
    /// Logical screen pixels to window pixels (the inverse of windowToScreen): where a
    /// pointer must be for the interface to see it at `screenPixels`.
    Vec2 screenToWindow(Vec2 screenPixels) const;
    /// Current window size in pixels (the logical size when headless).
    Vec2 windowSize() const;

    struct Impl;

  private:
    explicit Platform(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace seven
