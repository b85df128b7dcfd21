// A battle with 10, 100 and 1,000 creatures hunting the hero, each measured against its floor:
//   simulation  one frame of the world (physics, creature agents, behaviours, sequences)
//               against raw Box2D stepping the same bodies and static shapes;
//   drawing     the render pass on the headless canvas against the raw SDL software renderer
//               drawing the same triangles in one call (counted with a recording canvas).
// Creatures come from "enemies/wolf" when that template exists; otherwise from a plain body
// that a small seek behaviour steers at the hero. The hero is in god mode so that it lives.
#include <SDL.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "bench/bench_options.h"
#include "combat/enemy_controller.h"
#include "data/content_loader.h"
#include "engine/core/content_dir.h"
#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/platform.h"
#include "engine/render/render_pass.h"
#include "engine/serial/files.h"
#include "hero/player_controller.h"

using namespace seven;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Fewer under --quick.
int g_warmFrames = 30;
int g_frames = 120;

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
    double simMs = 0, physicsFloorMs = 0, drawMs = 0, drawFloorMs = 0;
    std::size_t triangles = 0;
    int texts = 0, bodies = 0, statics = 0;
    int respawned = 0;
};

// Raw Box2D: the same dynamic bodies (circles walking at the middle) and static boxes,
// stepped on the same fixed clock as the world.
double physicsFloor(int bodies, const std::vector<Vec2>& statics) {
    b2World w({0, 0});
    for (Vec2 s : statics) {
        b2BodyDef def;
        def.position.Set(s.x, s.y);
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        w.CreateBody(&def)->CreateFixture(&box, 0.0f);
    }
    std::vector<b2Body*> moving;
    Random r(7);
    for (int i = 0; i < bodies; ++i) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(r.range(-6.0f, 6.0f), r.range(-4.0f, 4.0f));
        def.fixedRotation = true;
        b2CircleShape c;
        c.m_radius = 0.4f;
        b2Body* b = w.CreateBody(&def);
        b->CreateFixture(&c, 1.0f);
        moving.push_back(b);
    }
    double acc = 0;
    auto frame = [&] {
        acc += kFrame;
        while (acc >= 0.02) {
            for (b2Body* b : moving) {
                b2Vec2 d = -b->GetPosition();
                float len = d.Length();
                b->SetLinearVelocity(len > 0.5f ? (2.0f / len) * d : b2Vec2(0, 0));
            }
            w.Step(0.02f, 8, 3);
            acc -= 0.02;
        }
    };
    for (int i = 0; i < g_warmFrames; ++i)
        frame();
    auto t0 = Clock::now();
    for (int i = 0; i < g_frames; ++i)
        frame();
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
    for (int i = 0; i < g_frames / 4; ++i)
        frame();
    double ms = msSince(t0, g_frames / 4);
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
    auto t0 = Clock::now();
    for (int i = 0; i < g_frames; ++i) {
        if (fight && real) fighting.frame();
        world.runFrame(kFrame);
    }
    res.simMs = msSince(t0, g_frames);
    res.respawned = fighting.kills;
    res.physicsFloorMs = physicsFloor(res.bodies, statics);

    auto draw = [&] {
        platform.beginFrame(Color::hex(0x1b2a1f));
        renderScene(world, platform.canvas());
        platform.endFrame();
    };
    draw();
    t0 = Clock::now();
    for (int i = 0; i < g_frames / 4; ++i)
        draw();
    res.drawMs = msSince(t0, g_frames / 4);

    CountingCanvas counting;
    renderScene(world, counting);
    res.triangles = counting.vertices.size() / 3;
    res.texts = counting.texts;
    res.drawFloorMs = drawFloor(counting.vertices);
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
    std::printf("%9s %8s %8s | %10s %10s %6s | %9s %10s %6s %9s %6s\n", "creatures", "bodies", "statics",
                "sim ms", "box2d ms", "ratio", "draw ms", "sdl ms", "ratio", "triangles", "texts");
    for (bool fight : {false, true}) {
        std::printf("%s\n", fight ? "fighting: the hero strikes, creatures die and new ones come"
                                  : "hunting: the creatures chase the hero");
        for (int n : {10, 100, 1000}) {
            Result r = run(context, n, *platform, fight);
            std::printf("%9d %8d %8d | %10.3f %10.3f %6.1f | %9.3f %10.3f %6.1f %9zu %6d", r.creatures,
                        r.bodies, r.statics, r.simMs, r.physicsFloorMs,
                        r.physicsFloorMs > 0 ? r.simMs / r.physicsFloorMs : 0.0, r.drawMs, r.drawFloorMs,
                        r.drawFloorMs > 0 ? r.drawMs / r.drawFloorMs : 0.0, r.triangles, r.texts);
            if (fight) std::printf("  (%d fell and came back in %d frames)", r.respawned, g_frames);
            std::printf("\n");
        }
    }
    return 0;
}
