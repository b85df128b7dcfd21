// The cost of a frame with 10, 100 and 1,000 agents seeking one moving target across a field
// of obstacles: agents on dynamic bodies with circle colliders, the whole frame measured
// (agents, Box2D, the rest of the loop) against its floor, Box2D's own step inside those frames.
// The path searches are shown apart: one search per agent per re-plan interval, held to a
// budget of cells per step, so their cost stays flat however many agents there are.
#include <chrono>
#include <cmath>
#include <cstdio>

#include "bench/bench_options.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/nav/nav_agent.h"
#include "engine/nav/nav_system.h"
#include "engine/physics/physics.h"

using namespace seven;

namespace {

void obstacleField(World& world) {
    // A 10 x 6 grid of pillars with a long wall in the middle.
    for (int i = 0; i < 10; ++i)
        for (int j = 0; j < 6; ++j) {
            GameObject* o = world.createObject("Pillar");
            o->transform.localPosition = {-20.0f + i * 4.0f, -12.0f + j * 4.8f};
            o->addComponent<BoxCollider2D>()->size = {1.0f, 1.0f};
            world.enterScene(o);
        }
    GameObject* w = world.createObject("Wall");
    w->addComponent<BoxCollider2D>()->size = {1.0f, 16.0f};
    world.enterScene(w);
}

void agents(World& world, int count) {
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int i = 0; i < count; ++i) {
        GameObject* o = world.createObject("Agent");
        o->tag = "Enemy";
        o->transform.localPosition = {-22.0f + (i % side) * 0.6f, -10.0f + (i / side) * 0.6f};
        o->addComponent<Rigidbody2D>()->setFreezeRotation(true);
        o->addComponent<CircleCollider2D>()->radius = 0.25f;
        auto* a = o->addComponent<NavAgent>();
        a->radius = 0.25f;
        a->maxSpeed = 3.0f;
        a->seekTag = "Player";
        world.enterScene(o);
    }
}

} // namespace

int main(int argc, char** argv) {
    log::setQuiet(true);
    const int frames = bench::quick(argc, argv) ? 10 : 600;
    for (int count : {10, 100, 1000}) {
        EngineContext context;
        World world(context);
        obstacleField(world);
        GameObject* hero = world.createObject("Hero");
        hero->tag = "Player";
        world.enterScene(hero);
        agents(world, count);

        const double box2dBefore = world.physics().box2dSeconds();
        NavSystem& nav = NavSystem::of(world);
        const long long searchesBefore = nav.searches();
        const double searchBefore = nav.searchSeconds();
        double worst = 0.0, total = 0.0;
        for (int f = 0; f < frames; ++f) {
            // The hero walks a circle on the far side of the wall.
            float t = static_cast<float>(f) / 60.0f;
            hero->setPosition({12.0f + 4.0f * std::cos(t), 4.0f * std::sin(t)});
            auto t0 = std::chrono::steady_clock::now();
            world.runFrame(1.0f / 60.0f);
            double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            total += ms;
            worst = std::max(worst, ms);
        }
        const double floorMs = (world.physics().box2dSeconds() - box2dBefore) * 1000.0 / frames;
        const double mean = total / frames;
        std::printf("nav, %4d agents: %.3f ms/frame mean, %.3f ms worst frame | floor (box2d step) %.3f ms, "
                    "ratio %.2f | path search %.3f ms/frame (%.1f searches/frame)\n",
                    count, mean, worst, floorMs, floorMs > 0 ? mean / floorMs : 0.0,
                    (nav.searchSeconds() - searchBefore) * 1000.0 / frames,
                    static_cast<double>(nav.searches() - searchesBefore) / frames);
    }
    return 0;
}
