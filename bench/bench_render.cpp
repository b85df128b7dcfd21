// The cost of drawing a busy frame headless: 1,000 world sprites and 60 labels that change
// text every frame (damage numbers, timers) against 60 that keep theirs (cached pictures). The
// floor: the same triangles in one SDL_RenderGeometry call and one copy of a ready picture per
// label, on a bare software renderer.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/render_pass.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

using namespace seven;

// Times the real drawing path first, then renders the same world once more into a canvas that only
// gathers triangles and counts texts, and finally times a bare software renderer drawing that
// gathered load. The order matters: nothing changes the labels after the last timed frame, so the
// gathered triangles match what was just drawn.
int main(int argc, char** argv) {
    log::setQuiet(true);
    auto platform = Platform::create({.headless = true});
    if (!platform) return 1;
    EngineContext context;
    World world(context);
    GameObject* cam = world.createObject("Cam");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>();
    world.enterScene(cam);
    for (int i = 0; i < 1000; ++i) {
        GameObject* o = world.createObject("S");
        // Forty columns by 25 rows, half a unit apart: sprite 0 lies at (-10, -6) and sprite 999
        // at (9.5, 6). At 0.4 units wide the sprites leave a gap of 0.1 and do not overlap.
        o->transform.localPosition = {float(i % 40) * 0.5f - 10.0f, float(i / 40) * 0.5f - 6.0f};
        auto* s = o->addComponent<SpriteRenderer>();
        s->shape = i % 2 ? "ellipse" : "rect";
        s->size = {0.4f, 0.4f};
        world.enterScene(o);
    }
    std::vector<Label*> changing;
    for (int i = 0; i < 120; ++i) {
        GameObject* o = world.createObject("L");
        auto* r = o->addComponent<UiRect>();
        r->anchor = r->pivot = {0, 0};
        // Ten columns by twelve rows of 120 x 40 boxes, so label 119 starts at (1080, 605). The
        // floor's copies below repeat this 120 and 55 spacing and must change with it.
        r->offset = {float(i % 10) * 120.0f, float(i / 10) * 55.0f};
        r->size = {120, 40};
        auto* l = o->addComponent<Label>();
        l->text = "300/ 300";
        l->outline = true;
        // Odd indices give 60 of the 120 labels. The pointers are borrowed from the world, which
        // outlives every use of this list.
        if (i % 2) changing.push_back(l);
        world.enterScene(o);
    }
    // The frame number goes into the text, so each timed frame shows the changing labels something
    // new: frame 7 gives "7/ 300". The even labels keep the text they were built with.
    auto frame = [&](int n) {
        for (auto* l : changing)
            l->text = std::to_string(n % 1000) + "/ 300";
        platform->beginFrame({0, 0, 0});
        renderScene(world, platform->canvas());
        platform->endFrame();
    };
    // An untimed first frame keeps one-time work, such as the first drawing of the unchanging
    // labels, out of the mean. Timing starts at 1 so that its first frame already differs from
    // this one.
    frame(0);
    const int reps = bench::quick(argc, argv) ? 2 : 60;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 1; i <= reps; ++i)
        frame(i);
    auto t1 = std::chrono::steady_clock::now();
    const double ours = std::chrono::duration<double, std::milli>(t1 - t0).count() / reps;

    // Every triangle of the frame in screen pixels, as SDL would be handed them.
    struct Collect : Canvas {
        std::vector<SDL_Vertex> v;
        int texts = 0;
        void worldTriangles(const Vertex* p, int n, TextureId) override { add(p, n, true); }
        void screenTriangles(const Vertex* p, int n, TextureId) override { add(p, n, false); }
        void screenText(const std::string&, Vec2, float, Color, TextAlign) override { ++texts; }
        void screenTextOutlined(const std::string&, Vec2, float, Color, Color, float, TextAlign) override {
            ++texts;
        }
        float textWidth(const std::string& t, float size) override { return t.size() * size * 0.5f; }
        // Brings world and screen vertices into one pixel space and one list, in drawing order.
        // Texture coordinates are zeroed because the floor draws the list in a single call without
        // a texture.
        void add(const Vertex* p, int n, bool world) {
            for (int i = 0; i < n; ++i) {
                Vec2 s = world ? worldToScreen(p[i].pos) : p[i].pos;
                v.push_back({{s.x, s.y},
                             {p[i].color.r8(), p[i].color.g8(), p[i].color.b8(), p[i].color.a8()},
                             {0, 0}});
            }
        }
    } collect;
    renderScene(world, collect);
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* raw = SDL_CreateSoftwareRenderer(surface);
    SDL_SetRenderDrawBlendMode(raw, SDL_BLENDMODE_BLEND);
    SDL_Surface* label = SDL_CreateRGBSurfaceWithFormat(0, 90, 24, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(label, nullptr, SDL_MapRGBA(label->format, 255, 255, 255, 200));
    SDL_Texture* picture = SDL_CreateTextureFromSurface(raw, label);
    SDL_SetTextureBlendMode(picture, SDL_BLENDMODE_BLEND);
    auto bare = [&] {
        SDL_SetRenderDrawColor(raw, 0, 0, 0, 255);
        SDL_RenderClear(raw);
        SDL_RenderGeometry(raw, nullptr, collect.v.data(), static_cast<int>(collect.v.size()), nullptr, 0);
        for (int i = 0; i < collect.texts; ++i) {
            // Centres the 90 x 24 picture in the label's 120 x 40 box: (120 - 90) / 2 = 15 and (40
            // - 24) / 2 = 8.
            SDL_Rect dst{(i % 10) * 120 + 15, (i / 10) * 55 + 8, 90, 24};
            SDL_RenderCopy(raw, picture, nullptr, &dst);
        }
        // SDL can queue draw calls until the present, so it belongs inside the timed body.
        SDL_RenderPresent(raw);
    };
    bare();
    auto f0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i)
        bare();
    const double floor =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - f0).count() / reps;
    // The texture belongs to the renderer and the renderer draws into the surface, so they are
    // released in that order.
    SDL_DestroyTexture(picture);
    SDL_FreeSurface(label);
    SDL_DestroyRenderer(raw);
    SDL_FreeSurface(surface);
    std::printf(
        "headless frame, 1000 sprites + 120 outlined labels (60 changing): ours %.2f ms  floor %.2f ms  "
        "ratio %.2f\n",
        ours, floor, floor > 0 ? ours / floor : 0.0);
    return 0;
}
