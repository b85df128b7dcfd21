// A battle with 10, 100 and 1,000 creatures hunting the hero, each measured against its floor:
//   simulation  one frame of the world (physics, creature agents, behaviours, sequences),
//               timed over 10 s of game time so that no single event of the battle decides it,
//               against its floor: the time Box2D's own step took inside those frames (the
//               same bodies) plus a bare loop calling the same behaviours' updates directly;
//   drawing     the render pass on the headless canvas against the raw SDL software renderer
//               drawing the same triangles in one call (counted with a recording canvas).
// Creatures come from "enemies/wolf" when that template exists; otherwise from a plain body
// that a small seek behaviour steers at the hero. The hero is in god mode so that it lives.
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "combat/enemy_controller.h"
#include "data/content_loader.h"
#include "engine/audio/audio.h"
#include "engine/core/content_dir.h"
#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/platform.h"
#include "engine/render/render_pass.h"
#include "engine/serial/files.h"
#include "hero/player_controller.h"

using namespace seven;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Fewer under --quick. 600 frames are 10 s of game time.
int g_warmFrames = 30;
int g_frames = 600;
int g_drawFrames = 30; // drawing does not depend on the battle's events

// Steers its body at the hero: the stand-in for a creature's path agent.
class BenchHunter : public Behaviour {
    SEVEN_COMPONENT(BenchHunter)
  public:
    float speed = 2.0f;

  protected:
    void fixedUpdate() override {
        auto* body = gameObject().getComponent<Rigidbody2D>();
        GameObject* hero = world().findWithTag("Player");
        if (!body || !hero) return;
        Vec2 d = hero->position() - gameObject().position();
        float len = d.length();
        body->setVelocity(len > 0.5f ? d * (speed / len) : Vec2{});
    }
};

// Collects every triangle in screen pixels (what SDL would be handed) and counts text lines.
class CountingCanvas : public Canvas {
  public:
    std::vector<SDL_Vertex> vertices;
    int texts = 0;
    void worldTriangles(const Vertex* v, int count, TextureId) override { add(v, count, true); }
    void screenTriangles(const Vertex* v, int count, TextureId) override { add(v, count, false); }
    void screenText(const std::string&, Vec2, float, Color, TextAlign) override { ++texts; }
    float textWidth(const std::string& t, float size) override {
        return static_cast<float>(t.size()) * size * 0.5f;
    }

  private:
    void add(const Vertex* v, int count, bool world) {
        for (int i = 0; i < count; ++i) {
            Vec2 p = world ? worldToScreen(v[i].pos) : v[i].pos;
            auto byte = [](float c) { return static_cast<Uint8>(std::clamp(c, 0.0f, 1.0f) * 255.0f); };
            vertices.push_back(
                {{p.x, p.y},
                 {byte(v[i].color.r), byte(v[i].color.g), byte(v[i].color.b), byte(v[i].color.a)},
                 {0, 0}});
        }
    }
};

double msSince(Clock::time_point t0, int n) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / n;
}

struct Result {
    int creatures = 0;
    double simMs = 0, box2dMs = 0, behavioursMs = 0, worstMs = 0, drawMs = 0, drawFloorMs = 0;
    std::size_t triangles = 0;
    int texts = 0, bodies = 0, statics = 0;
    int respawned = 0;
};

// The behaviours of the world called straight from a plain loop, on the world's clock (a fixed
// update per 0.02 s, an update and a late update per frame): what they cost without the
// engine's lists, sequences and physics around them.
double bareBehaviourLoop(World& world) {
    std::vector<Behaviour*> list;
    for (auto& o : world.objects())
        if (!o->removed() && o->activeInHierarchy())
            for (auto& comp : o->components())
                if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && b->enabled()) list.push_back(b);
    double acc = 0;
    auto t0 = Clock::now();
    for (int i = 0; i < g_frames; ++i) {
        acc += kFrame;
        for (; acc >= 0.02; acc -= 0.02)
            for (Behaviour* b : list)
                b->fixedUpdate();
        for (Behaviour* b : list)
            b->update();
        for (Behaviour* b : list)
            b->lateUpdate();
    }
    return msSince(t0, g_frames);
}

double drawFloor(const std::vector<SDL_Vertex>& v) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kScreenWidth, kScreenHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) return 0;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    auto frame = [&] {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderGeometry(renderer, nullptr, v.data(), static_cast<int>(v.size()), nullptr, 0);
        SDL_RenderPresent(renderer);
    };
    frame();
    auto t0 = Clock::now();
    for (int i = 0; i < g_drawFrames; ++i)
        frame();
    double ms = msSince(t0, g_drawFrames);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return ms;
}

// The fight: the hero swings at the nearest creature as often as its timer allows, creatures
// fall (they are made frail so that many do) and new ones come to keep the count.
struct Fight {
    World& world;
    int creatures;
    Random r{23};
    double nextSwing = 0.0;
    int kills = 0;

    void frame() {
        GameObject* heroObj = world.findWithTag("Player");
        auto* pc = heroObj ? heroObj->getComponent<PlayerController>() : nullptr;
        int alive = 0;
        GameObject* nearest = nullptr;
        float best = 1e9f;
        for (GameObject* e : world.findAllWithTag("Enemy")) {
            auto* ec = e->getComponent<EnemyController>();
            if (!ec || ec->isDead) continue;
            ++alive;
            if (ec->CurrentHealth > 20.0f) ec->CurrentHealth = 20.0f;
            float d = heroObj ? Vec2::distance(e->position(), heroObj->position()) : 0.0f;
            if (d < best) {
                best = d;
                nearest = e;
            }
        }
        if (pc && nearest && world.time.time >= nextSwing) {
            pc->isFacingRight = nearest->position().x >= heroObj->position().x;
            pc->statsROD.currentStamina = pc->statsROD.maxStamina;
            pc->Fire();
            nextSwing = world.time.time + 0.35;
        }
        for (; alive < creatures; ++alive) {
            world.instantiate("enemies/wolf", {r.range(-11.0f, 11.0f), r.range(-6.0f, 6.0f)});
            ++kills;
        }
    }
};

Result run(EngineContext& context, int creatures, Platform& platform, bool fight) {
    Result res;
    res.creatures = creatures;
    World world(context);
    world.loadSceneNow("Battle");
    world.runFrame(kFrame);
    GameObject* heroObj = world.findWithTag("Player");
    if (auto* pc = heroObj ? heroObj->getComponent<PlayerController>() : nullptr) pc->isGodModeOn = true;
    const bool real = context.templates().has("enemies/wolf");
    Random r(11);
    for (int i = 0; i < creatures; ++i) {
        Vec2 at{r.range(-11.0f, 11.0f), r.range(-6.0f, 6.0f)};
        GameObject* c = world.instantiate(real ? "enemies/wolf" : "test/dummy_enemy", at);
        if (c && !real) {
            c->addComponent<BenchHunter>();
        }
    }
    for (int i = 0; i < g_warmFrames; ++i)
        world.runFrame(kFrame);

    std::vector<Vec2> statics;
    for (auto& o : world.objects())
        if (!o->removed() && o->activeInHierarchy())
            for (auto& comp : o->components())
                if (auto* col = dynamic_cast<Collider2D*>(comp.get())) {
                    if (col->isStatic())
                        statics.push_back(col->worldCenter());
                    else
                        ++res.bodies;
                }
    res.statics = static_cast<int>(statics.size());

    Fight fighting{world, creatures};
    const double box2dBefore = world.physics().box2dSeconds();
    double simTotal = 0;
    for (int i = 0; i < g_frames; ++i) {
        if (fight && real) fighting.frame();
        auto f0 = Clock::now();
        world.runFrame(kFrame);
        double ms = std::chrono::duration<double, std::milli>(Clock::now() - f0).count();
        simTotal += ms;
        res.worstMs = std::max(res.worstMs, ms);
    }
    res.simMs = simTotal / g_frames;
    res.box2dMs = (world.physics().box2dSeconds() - box2dBefore) * 1000.0 / g_frames;
    res.respawned = fighting.kills;

    auto draw = [&] {
        platform.beginFrame(Color::hex(0x1b2a1f));
        renderScene(world, platform.canvas());
        platform.endFrame();
    };
    draw();
    auto t0 = Clock::now();
    for (int i = 0; i < g_drawFrames; ++i)
        draw();
    res.drawMs = msSince(t0, g_drawFrames);

    CountingCanvas counting;
    renderScene(world, counting);
    res.triangles = counting.vertices.size() / 3;
    res.texts = counting.texts;
    res.drawFloorMs = drawFloor(counting.vertices);
    // Last: the bare calls leave the world in no state to go on.
    res.behavioursMs = bareBehaviourLoop(world);
    world.clear();
    return res;
}

} // namespace

SEVEN_DESCRIBE(BenchHunter) {
    d.field("speed", &BenchHunter::speed, "chase speed, units per second");
}
SEVEN_REGISTER_COMPONENT(BenchHunter);

int main(int argc, char** argv) {
    if (bench::quick(argc, argv)) {
        g_warmFrames = 2;
        g_frames = 8;
        g_drawFrames = 2;
    }
    log::setQuiet(true);
    if (!bench::haveContent("bench_battle")) return 1;
    EngineContext context;
    context.dataFolder().set((std::filesystem::temp_directory_path() / "sevenstep-bench-battle").string());
    context.contentDir = seven::contentDir();
    loadContentRecords(context.content(), context.contentDir + "/records");
    loadContentDescriptions(context, context.contentDir);
    auto platform = Platform::create({.headless = true});
    if (!platform || !context.scenes().has("Battle")) {
        std::fprintf(stderr, "bench_battle: needs the headless platform and the \"Battle\" scene\n");
        return 1;
    }
    std::printf("creatures: %s\n",
                context.templates().has("enemies/wolf") ? "enemies/wolf" : "test/dummy_enemy + seek");
    // Headless there is no device, so no clip is ever synthesised; warming the cache anyway keeps
    // the figures free of the synthesizer however the benchmark is run. (A build without threads,
    // the web's, has no workers to warm it with.)
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    clips::renderAhead(true);
    clips::waitForRendering();
#endif
    std::printf("%d frames (%.0f s of game time) a measurement; floor = Box2D's step inside the frames "
                "+ the same behaviours called from a bare loop\n",
                g_frames, g_frames * kFrame);
    std::printf("%9s %8s %8s | %9s %9s %9s %9s %6s %9s | %9s %10s %6s %9s %6s\n", "creatures", "bodies",
                "statics", "sim ms", "box2d ms", "behav ms", "floor ms", "ratio", "worst ms", "draw ms",
                "sdl ms", "ratio", "triangles", "texts");
    for (bool fight : {false, true}) {
        std::printf("%s\n", fight ? "fighting: the hero strikes, creatures die and new ones come"
                                  : "hunting: the creatures chase the hero");
        for (int n : {10, 100, 1000}) {
            Result r = run(context, n, *platform, fight);
            const double floorMs = r.box2dMs + r.behavioursMs;
            std::printf("%9d %8d %8d | %9.3f %9.3f %9.3f %9.3f %6.2f %9.3f | %9.3f %10.3f %6.1f %9zu %6d",
                        r.creatures, r.bodies, r.statics, r.simMs, r.box2dMs, r.behavioursMs, floorMs,
                        floorMs > 0 ? r.simMs / floorMs : 0.0, r.worstMs, r.drawMs, r.drawFloorMs,
                        r.drawFloorMs > 0 ? r.drawMs / r.drawFloorMs : 0.0, r.triangles, r.texts);
            if (fight) std::printf("  (%d fell and came back in %d frames)", r.respawned, g_frames);
            std::printf("\n");
        }
    }
    return 0;
}
