// 100 hero figures per frame: each merges its skins, is posed by its clip and turned into
// triangles, then drawn through the headless platform canvas. Beside it, the floor: the raw
// SDL renderer drawing the same triangles from a vertex array prepared once.
#include <SDL2/SDL.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "appearance/combined_skin.h"
#include "bench/bench_options.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/render_pass.h"
#include "engine/skeleton/skeleton_animation.h"

using namespace seven;

namespace {
// Builds one world of 100 dressed, animated heroes and times three things in turn: the work up to
// finished triangles, a whole frame through the canvas, and SDL alone drawing a fixed copy of the
// triangles. The world carries over between the first two measurements, so the clips keep
// advancing, and the copy is taken from the pose the last drawn frame left. The closing line
// divides the second time by the third.
const std::vector<std::string> kLook = {"hero/body",
                                        "hero/head",
                                        "hero/hair",
                                        "hero/arm_L",
                                        "hero/arm_R",
                                        "hero/hand_L",
                                        "hero/hand_R",
                                        "hero/leg_L",
                                        "hero/leg_R",
                                        "hero/foot_L",
                                        "hero/foot_R",
                                        "hero/mouth",
                                        "hero/moustache",
                                        "hero/eye",
                                        "equipment/weapons/sword",
                                        "equipment/helmets/helmet_set_1",
                                        "equipment/boots/boots_set_2",
                                        "equipment/gloves/gloves_set_1"};
// The length is repeated as the 6 in main's index, so a clip added here is used only once that
// number grows too.
const char* kClips[] = {"idle", "walk", "attack_1", "attack_2", "attack_3", "dash"};

// Mean milliseconds of one call. The first call is untimed, which keeps first allocations out of
// the mean, so f runs reps + 1 times; reps must be above zero because the total is divided by it.
template <class F> double millisPerRep(int reps, F&& f) {
    f();
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i)
        f();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / reps;
}
} // namespace

int main(int argc, char** argv) {
    const int reps = bench::quick(argc, argv) ? 2 : 60;
    log::setQuiet(true);
    if (!bench::haveContent("bench_figures")) return 1;
    auto platform = Platform::create({.headless = true});
    if (!platform) return 1;
    EngineContext context;
    World world(context);
    GameObject* cam = world.createObject("Cam");
    cam->tag = "MainCamera";
    cam->addComponent<Camera>();
    world.enterScene(cam);
    std::vector<SkeletonAnimation*> figures;
    std::vector<CombinedSkin*> looks;
    for (int i = 0; i < 100; ++i) {
        GameObject* o = world.createObject("Hero");
        // A grid of ten by ten: figure 37 stands at x = 7 * 2 - 9 = 5 and y = 3 * 1.2 - 6 = -2.4.
        o->transform.localPosition = {float(i % 10) * 2.0f - 9.0f, float(i / 10) * 1.2f - 6.0f};
        o->transform.localScale = {i % 2 ? 0.1f : -0.1f, 0.1f};
        auto* f = o->addComponent<SkeletonAnimation>();
        f->skeletonDataPath = "skeletons/hero";
        // Mirroring goes by i % 2 and the clip by i % 6, so the two are tied: idle, attack_1 and
        // attack_3 are the mirrored ones.
        f->initialAnimation = kClips[i % 6];
        auto* l = o->addComponent<CombinedSkin>();
        *l->skinsToCombine = kLook;
        world.enterScene(o);
        figures.push_back(f);
        looks.push_back(l);
    }
    world.runFrame(1.0f / 60.0f);

    // CPU only: merge, pose and build triangles.
    std::vector<FigureMesh> meshes(figures.size());
    const double cpu = millisPerRep(reps, [&] {
        world.runFrame(1.0f / 60.0f);
        for (std::size_t i = 0; i < figures.size(); ++i) {
            // The order matters: the merged skin and the current pose must be in place before
            // build turns the skeleton into vertices.
            looks[i]->RefreshSkeleton();
            figures[i]->updateWorldTransform();
            meshes[i].build(*figures[i]->skeleton());
        }
    });
    // The whole frame through the canvas.
    const double drawn = millisPerRep(reps, [&] {
        world.runFrame(1.0f / 60.0f);
        // Merged again here so that the full frame carries the same skin work as the CPU figure.
        for (auto* l : looks)
            l->RefreshSkeleton();
        platform->beginFrame({0.3f, 0.45f, 0.3f});
        renderScene(world, platform->canvas());
        platform->endFrame();
    });

    // The floor: the same triangles, prepared once, drawn by SDL directly.
    std::vector<SDL_Vertex> prepared;
    Canvas& canvas = platform->canvas();
    // Flattens the batches in drawing order into plain vertex triples. Positions become pixels
    // now, so the floor pays for no transform.
    for (auto* f : figures)
        for (const FigureBatch& b : f->mesh())
            for (const Vertex& v : b.vertices) {
                Vec2 s = canvas.worldToScreen(v.pos);
                prepared.push_back(
                    {{s.x, s.y}, {v.color.r8(), v.color.g8(), v.color.b8(), v.color.a8()}, {0, 0}});
            }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* raw = SDL_CreateSoftwareRenderer(surface);
    // Geometry without a texture takes the renderer's draw blend mode, so translucent vertices
    // need this to blend.
    SDL_SetRenderDrawBlendMode(raw, SDL_BLENDMODE_BLEND);
    const double floor = millisPerRep(reps, [&] {
        // The same green as beginFrame above: 0.3 * 255 is about 76 and 0.45 * 255 about 115.
        SDL_SetRenderDrawColor(raw, 76, 115, 76, 255);
        SDL_RenderClear(raw);
        SDL_RenderGeometry(raw, nullptr, prepared.data(), static_cast<int>(prepared.size()), nullptr, 0);
        // SDL may queue draw commands until the present, so it belongs inside the clock.
        SDL_RenderPresent(raw);
    });
    // The renderer draws into the surface, so it goes first.
    SDL_DestroyRenderer(raw);
    SDL_FreeSurface(surface);

    // The CPU and full-frame times overlap, since both include runFrame and the merge; they are
    // not parts to add up.
    std::printf("100 hero figures, %zu triangles: merge+pose+mesh %.2f ms, full frame %.2f ms; raw "
                "SDL_RenderGeometry of the same triangles %.2f ms; frame/raw ratio %.2f\n",
                prepared.size() / 3, cpu, drawn, floor, drawn / floor);
    return 0;
}
