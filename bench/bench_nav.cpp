// The cost of a frame with 10, 100 and 1,000 agents seeking one moving target across a field
// of obstacles: agents on dynamic bodies with circle colliders, the whole frame measured
// (agents, Box2D, the rest of the loop) against its floor, Box2D's own step inside those frames.
// The path work is shown apart, both ways: each agent searching on its own (held to a budget of
// cells per step) and the flow fields agents seeking one target share (one search per re-plan
// interval, each agent then walking downhill), the latter beside its floor.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <queue>
#include <utility>
#include <vector>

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

// The least work that knows every agent's way to the target: one bare Dijkstra over a grid
// of the same cells, without obstacles, per re-plan interval. Milliseconds per frame.
double fieldFloorMs(int width, int height, double framesPerInterval) {
    const int n = width * height;
    if (n <= 0) return 0.0;
    std::vector<float> dist(static_cast<std::size_t>(n));
    const int runs = 20;
    auto t0 = std::chrono::steady_clock::now();
    for (int r = 0; r < runs; ++r) {
        std::fill(dist.begin(), dist.end(), std::numeric_limits<float>::infinity());
        std::priority_queue<std::pair<float, int>, std::vector<std::pair<float, int>>, std::greater<>> open;
        const int goal = (height / 2) * width + width - 2;
        dist[static_cast<std::size_t>(goal)] = 0.0f;
        open.push({0.0f, goal});
        while (!open.empty()) {
            auto [d, c] = open.top();
            open.pop();
            if (d > dist[static_cast<std::size_t>(c)]) continue;
            const int x = c % width, y = c / width;
            for (int k = 0; k < 8; ++k) {
                static constexpr int dx[8] = {1, -1, 0, 0, 1, 1, -1, -1}, dy[8] = {0, 0, 1, -1, 1, -1, 1, -1};
                const int nx = x + dx[k], ny = y + dy[k];
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                const float nd = d + (k >= 4 ? 1.41421356f : 1.0f);
                float& slot = dist[static_cast<std::size_t>(ny * width + nx)];
                if (nd < slot) {
                    slot = nd;
                    open.push({nd, ny * width + nx});
                }
            }
        }
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count() / runs;
    return ms / framesPerInterval;
}

struct Run {
    double mean = 0.0, worst = 0.0, box2d = 0.0, searchMs = 0.0, searches = 0.0, fields = 0.0;
    int gridW = 0, gridH = 0;
};

Run measure(int count, int frames, bool flowFields) {
    EngineContext context;
    World world(context);
    obstacleField(world);
    GameObject* hero = world.createObject("Hero");
    hero->tag = "Player";
    world.enterScene(hero);
    agents(world, count);
    NavSystem& nav = NavSystem::of(world);
    nav.setFlowFields(flowFields);

    const double box2dBefore = world.physics().box2dSeconds();
    const long long searchesBefore = nav.searches(), fieldsBefore = nav.fieldBuilds();
    const double searchBefore = nav.searchSeconds();
    Run r;
    double total = 0.0;
    for (int f = 0; f < frames; ++f) {
        // The hero walks a circle on the far side of the wall.
        float t = static_cast<float>(f) / 60.0f;
        hero->setPosition({12.0f + 4.0f * std::cos(t), 4.0f * std::sin(t)});
        auto t0 = std::chrono::steady_clock::now();
        world.runFrame(1.0f / 60.0f);
        double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        total += ms;
        r.worst = std::max(r.worst, ms);
    }
    r.box2d = (world.physics().box2dSeconds() - box2dBefore) * 1000.0 / frames;
    r.mean = total / frames;
    r.searchMs = (nav.searchSeconds() - searchBefore) * 1000.0 / frames;
    r.searches = static_cast<double>(nav.searches() - searchesBefore) / frames;
    r.fields = static_cast<double>(nav.fieldBuilds() - fieldsBefore) / frames;
    r.gridW = nav.grid().width();
    r.gridH = nav.grid().height();
    return r;
}

} // namespace

int main(int argc, char** argv) {
    log::setQuiet(true);
    const int frames = bench::quick(argc, argv) ? 10 : 600;
    for (int count : {10, 100, 1000}) {
        // Each agent searching on its own (as before flow fields), then the shared fields.
        const Run own = measure(count, frames, false);
        const Run shared = measure(count, frames, true);
        for (const Run* r : {&own, &shared})
            std::printf("nav, %4d agents, %-13s %.3f ms/frame mean, %.3f ms worst frame | floor (box2d step) "
                        "%.3f ms, ratio %.2f\n",
                        count, r == &own ? "own searches:" : "flow fields:", r->mean, r->worst, r->box2d,
                        r->box2d > 0 ? r->mean / r->box2d : 0.0);
        // A re-plan interval of 0.25 s is 15 frames.
        const double floor = fieldFloorMs(shared.gridW, shared.gridH, 15.0);
        std::printf("  path work: flow fields %.3f ms/frame (%.2f fields, %.1f routes a frame), own searches "
                    "%.3f ms/frame (%.1f a frame) | floor (bare Dijkstra over the %dx%d cells per 0.25 s) "
                    "%.3f ms, ratio %.2f\n",
                    shared.searchMs, shared.fields, shared.searches, own.searchMs, own.searches, shared.gridW,
                    shared.gridH, floor, floor > 0 ? shared.searchMs / floor : 0.0);
    }
    return 0;
}
