// Drawing a battle in a window, without vsync, against a raw replay of the same frames:
//   ours  each frame through the render pass and the SDL canvas into the window;
//   floor the same triangles and text, recorded from those frames, handed straight to a bare
//         SDL window with the same renderer (text pictures made beforehand, so the floor pays
//         only for the copies).
// Both sides report the P50 and P99 of their frame times. Needs a display (under Xvfb:
// `xvfb-run -s "-screen 0 1280x720x24" build/bench_window`); without one it says so and exits.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "data/content_loader.h"
#include "engine/core/content_dir.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/platform/text_cache.h"
#include "engine/render/render_pass.h"
#include "hero/player_controller.h"

using namespace seven;
using Clock = std::chrono::steady_clock;

namespace {

// The world advances by this fixed step however long a frame really takes, so the simulated time
// covered does not depend on the machine's speed.
constexpr float kFrame = 1.0f / 60.0f;

// Either a batch of triangles or one text, told apart by whether `text` is empty. The replay
// relies on this, so a text command must not have an empty string.
struct Command {
    std::vector<SDL_Vertex> vertices; // empty for text
    int texture = 0;                  // 1-based into Recorder::paths
    std::string text;
    float size = 0, x = 0, y = 0;
    SDL_Color color{};
    TextAlign align = TextAlign::Left;
};
using Frame = std::vector<Command>;

SDL_Color toSdl(Color c) {
    return {c.r8(), c.g8(), c.b8(), c.a8()};
}

// Writes down what a frame asks of the canvas, in screen pixels, as SDL would be handed it.
class Recorder : public Canvas {
  public:
    // Holds one frame at a time and is moved out after each, while `paths` keeps growing over the
    // whole recording so that texture numbers in earlier frames stay valid.
    Frame frame;
    std::vector<std::string> paths;
    // Borrowed, and must be set before anything is rendered into the recorder, because textWidth
    // uses it without a check.
    TextCache* measure = nullptr;

    void worldTriangles(const Vertex* v, int count, TextureId t) override { add(v, count, t, true); }
    void screenTriangles(const Vertex* v, int count, TextureId t) override { add(v, count, t, false); }
    void screenText(const std::string& s, Vec2 pos, float size, Color color, TextAlign align) override {
        // Text that would show nothing is left out. Letting an empty string through would also
        // make the replay take the command for triangles.
        if (s.empty() || size <= 0 || color.a <= 0) return;
        Command c;
        c.text = s;
        c.size = size;
        c.x = pos.x;
        c.y = pos.y;
        c.color = toSdl(color);
        c.align = align;
        frame.push_back(std::move(c));
    }
    float textWidth(const std::string& s, float size) override { return measure->width(s, size, size >= 30); }
    // Gives each path a number by linear search, counting from 1 so that 0 can mean no texture.
    // The first path asked for gets 1, the second 2, and asking for the first again returns 1.
    TextureId texture(const std::string& path) override {
        for (std::size_t i = 0; i < paths.size(); ++i)
            if (paths[i] == path) return static_cast<TextureId>(i + 1);
        paths.push_back(path);
        return static_cast<TextureId>(paths.size());
    }

  private:
    void add(const Vertex* v, int count, TextureId t, bool world) {
        // Triangles join the previous command only if that one is also triangles with the same
        // texture. Drawing order is kept: texture 1, texture 1, a text, then texture 1 becomes
        // three commands, since merging across the text would change what lies on top.
        if (frame.empty() || !frame.back().text.empty() || frame.back().texture != t) {
            frame.emplace_back();
            frame.back().texture = t;
        }
        auto& out = frame.back().vertices;
        // Ignores vertices beyond the last whole triangle, so 8 vertices give 6. A stray one would
        // shift the grouping of everything later merged into this command.
        for (int i = 0; i < count - count % 3; ++i) {
            Vec2 p = world ? worldToScreen(v[i].pos) : v[i].pos;
            out.push_back({{p.x, p.y}, toSdl(v[i].color), {v[i].uv.x, v[i].uv.y}});
        }
    }
};

// Takes the nearest rank, not an interpolated value. With 6 times, P50 is rank 3 (index 2) and P99
// is ceil(5.94) = 6 (index 5), the slowest frame. The vector is passed by value, so sorting leaves
// the caller's order alone.
double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    std::size_t k = static_cast<std::size_t>(std::ceil(p / 100.0 * v.size()));
    return v[std::max<std::size_t>(k, 1) - 1];
}

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The floor: a bare window with the game's renderer, replaying the recorded frames.
std::vector<double> replay(const std::vector<Frame>& frames, const std::vector<std::string>& paths,
                           std::string& rendererName) {
    std::vector<double> times;
    // An empty result is how failure reaches main, which then reports that the raw window could
    // not be opened.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) return times;
    SDL_Window* w = SDL_CreateWindow("raw", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth,
                                     kScreenHeight, SDL_WINDOW_SHOWN);
    SDL_Renderer* r = w ? SDL_CreateRenderer(w, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    if (!r) return times;
    SDL_RendererInfo info;
    SDL_GetRendererInfo(r, &info);
    rendererName = info.name;
    // The recorded coordinates are in kScreenWidth x kScreenHeight pixels, and the logical size
    // keeps them valid whatever the real output size is.
    SDL_RenderSetLogicalSize(r, kScreenWidth, kScreenHeight);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Texture*> textures;
    for (const auto& p : paths) {
        std::string file = contentDir() + "/" + p;
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) file += ".png";
        SDL_Surface* s = IMG_Load(file.c_str());
        // A picture that fails to load still takes a place as nullptr. Skipping it would shift
        // every later texture number, as commands find their texture by position.
        textures.push_back(s ? SDL_CreateTextureFromSurface(r, s) : nullptr);
        if (textures.back()) SDL_SetTextureBlendMode(textures.back(), SDL_BLENDMODE_BLEND);
        if (s) SDL_FreeSurface(s);
    }
    // Every text picture made up front: the floor pays for copies only.
    std::map<std::string, std::pair<SDL_Texture*, SDL_Point>> pictures;
    std::map<std::pair<int, bool>, TTF_Font*> fonts;
    for (const Frame& f : frames)
        for (const Command& c : f) {
            if (c.text.empty()) continue;
            // Text, whole-number size and colour pick out a picture. The draw step below builds
            // the same key, so the two expressions must change together or its lookups would miss.
            std::string key = c.text + "\x1f" + std::to_string(int(c.size)) + "/" +
                              std::to_string(c.color.r) + std::to_string(c.color.g) +
                              std::to_string(c.color.b) + std::to_string(c.color.a);
            if (pictures.count(key)) continue;
            const bool bold = c.size >= 30;
            // A reference into the map: the first use inserts nullptr and the assignment below
            // fills that slot, so each size and weight is opened once. Size 30 gives round(30 /
            // 1.164) = 26 in bold, by the same threshold of 30 as the recorder's textWidth.
            TTF_Font*& font = fonts[{int(std::lround(c.size / 1.164f)), bold}];
            if (!font)
                font = TTF_OpenFont(bold ? kBoldFontPath : kRegularFontPath,
                                    std::max(1, int(std::lround(c.size / 1.164f))));
            SDL_Surface* s = font ? TTF_RenderUTF8_Blended(font, c.text.c_str(), c.color) : nullptr;
            SDL_Texture* t = s ? SDL_CreateTextureFromSurface(r, s) : nullptr;
            pictures[key] = {t, {s ? s->w : 0, s ? s->h : 0}};
            if (s) SDL_FreeSurface(s);
        }
    auto draw = [&](const Frame& f) {
        // The same background as the timed frames in main: 0x1b2a1f is 27, 42, 31.
        SDL_SetRenderDrawColor(r, 27, 42, 31, 255);
        SDL_RenderClear(r);
        for (const Command& c : f) {
            if (c.text.empty()) {
                SDL_Texture* t = c.texture > 0 ? textures[c.texture - 1] : nullptr;
                SDL_RenderGeometry(r, t, c.vertices.data(), static_cast<int>(c.vertices.size()), nullptr, 0);
                continue;
            }
            std::string key = c.text + "\x1f" + std::to_string(int(c.size)) + "/" +
                              std::to_string(c.color.r) + std::to_string(c.color.g) +
                              std::to_string(c.color.b) + std::to_string(c.color.a);
            const auto& [t, size] = pictures[key];
            // The recorded x is the anchor, not the left edge. For a picture 100 wide at x = 640,
            // centred text starts at 590 and right-aligned text at 540.
            float x = c.align == TextAlign::Center  ? c.x - size.x * 0.5f
                      : c.align == TextAlign::Right ? c.x - size.x
                                                    : c.x;
            SDL_Rect dst{int(std::lround(x)), int(std::lround(c.y)), size.x, size.y};
            SDL_RenderCopy(r, t, nullptr, &dst);
        }
        SDL_RenderPresent(r);
    };
    // One untimed draw takes the first-use costs, such as texture uploads the driver put off. It
    // needs at least one recorded frame; main records 6 or more.
    draw(frames.front());
    for (const Frame& f : frames) {
        auto t0 = Clock::now();
        draw(f);
        times.push_back(msSince(t0));
    }
    // Textures go before the renderer that made them, and fonts before TTF_Quit, which must not
    // run while any are open.
    for (auto& [k, p] : pictures)
        if (p.first) SDL_DestroyTexture(p.first);
    for (auto& [k, f] : fonts)
        if (f) TTF_CloseFont(f);
    for (SDL_Texture* t : textures)
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(w);
    TTF_Quit();
    return times;
}

} // namespace

int main(int argc, char** argv) {
    const int frames = bench::quick(argc, argv) ? 6 : 600;
    const int creatures = 60;
    log::setQuiet(true);
    if (!bench::haveContent("bench_window")) return 1;
    if (!Platform::displayAvailable()) {
        std::printf("bench_window: no display; skipped (run it under xvfb-run)\n");
        // A missing display counts as skipped, with exit status 0, so a test run on a machine
        // without one does not fail.
        return 0;
    }
    // SDL reads this hint when a renderer is created, so it has to be set before Platform::create.
    // With vsync on, the times would show the display's refresh interval, not the drawing cost.
    SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
    EngineContext context;
    context.dataFolder().set((std::filesystem::temp_directory_path() / "sevenstep-bench-window").string());
    context.contentDir = contentDir();
    loadContentRecords(context.content(), context.contentDir + "/records");
    loadContentDescriptions(context, context.contentDir);
    auto platform = Platform::create({.headless = false});
    if (!platform) {
        std::printf("bench_window: the window could not be opened; skipped\n");
        return 0;
    }
    std::vector<Frame> recorded;
    std::vector<std::string> paths;
    std::vector<double> ours;
    {
        World world(context);
        world.loadSceneNow("Battle");
        world.runFrame(kFrame);
        if (GameObject* h = world.findWithTag("Player"))
            if (auto* pc = h->getComponent<PlayerController>()) pc->isGodModeOn = true;
        // A fixed seed asks for the same starting positions in every run, which keeps results
        // comparable.
        Random rng(11);
        for (int i = 0; i < creatures && context.templates().has("enemies/wolf"); ++i)
            world.instantiate("enemies/wolf", {rng.range(-11.0f, 11.0f), rng.range(-6.0f, 6.0f)});
        // Used for measuring text only. It is declared before the recorder that points to it and
        // lives as long.
        TextCache measure(nullptr);
        measure.open();
        Recorder rec;
        rec.measure = &measure;
        // Half a simulated second passes untimed, so recording starts with the battle under way.
        for (int i = 0; i < 30; ++i)
            world.runFrame(kFrame);
        for (int i = 0; i < frames; ++i) {
            // Each round advances the world once and then renders that state twice, first into the
            // recorder and then into the window. Only the second is timed, so neither simulation
            // nor recording counts, and both sides draw the same moments.
            world.runFrame(kFrame);
            // The frame was moved out in the previous round, and a moved-from vector has no
            // guaranteed contents, so it is emptied before reuse.
            rec.frame.clear();
            renderScene(world, rec);
            recorded.push_back(std::move(rec.frame));
            auto t0 = Clock::now();
            platform->beginFrame(Color::hex(0x1b2a1f));
            renderScene(world, platform->canvas());
            platform->endFrame();
            ours.push_back(msSince(t0));
        }
        // The recorder dies with this block, but the recorded commands still hold numbers that
        // refer to its paths.
        paths = rec.paths;
        world.clear();
    }
    // Closes the game's window before the replay opens its own, so the two are not open together.
    // The world is already gone by then.
    platform.reset();
    std::string renderer;
    std::vector<double> raw = replay(recorded, paths, renderer);
    if (raw.empty()) {
        std::printf("bench_window: the raw window could not be opened\n");
        return 1;
    }
    const double p50 = percentile(ours, 50), p99 = percentile(ours, 99);
    const double r50 = percentile(raw, 50), r99 = percentile(raw, 99);
    std::printf("window, battle with %d creatures, %d frames, renderer %s, no vsync:\n", creatures, frames,
                renderer.c_str());
    std::printf("  ours  P50 %.3f ms  P99 %.3f ms\n  floor P50 %.3f ms  P99 %.3f ms (raw replay)\n", p50, p99,
                r50, r99);
    // These compare the two sides' percentiles, not frame with frame: the slowest frames of one
    // side need not be the slowest of the other.
    std::printf("  ratio P50 %.2f  P99 %.2f\n", r50 > 0 ? p50 / r50 : 0.0, r99 > 0 ? p99 / r99 : 0.0);
    return 0;
}
