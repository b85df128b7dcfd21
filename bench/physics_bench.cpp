// Physics cost in a busy battle level: 60 walking bodies, 200 static walls and 40 trigger
// areas; reports the time of a step beside its floor (Box2D's own step inside it) and the time of
// a circle query.
#include <chrono>
#include <cstdio>

#include "bench/bench_options.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/physics.h"

using namespace seven;

int main(int argc, char** argv) {
    const bool quick = bench::quick(argc, argv);
    log::setQuiet(true);
    EngineContext context;
    World world(context);
    // Lays the walls out in 20 columns and 10 rows, 3 units apart: wall 45 has column 45 % 20 = 5
    // and row 45 / 20 = 2, so it stands at (15, 6).
    for (int i = 0; i < 200; ++i) {
        GameObject* o = world.createObject("wall");
        o->transform.localPosition = {static_cast<float>(i % 20) * 3.0f, static_cast<float>(i / 20) * 3.0f};
        o->addComponent<BoxCollider2D>()->size = {1, 1};
        world.enterScene(o);
    }
    for (int i = 0; i < 40; ++i) {
        GameObject* o = world.createObject("area");
        o->transform.localPosition = {static_cast<float>(i % 10) * 6.0f + 1.5f,
                                      static_cast<float>(i / 10) * 6.0f};
        auto* c = o->addComponent<CircleCollider2D>();
        c->radius = 1.0f;
        c->isTrigger = true;
        world.enterScene(o);
    }
    std::vector<Rigidbody2D*> walkers;
    for (int i = 0; i < 60; ++i) {
        GameObject* o = world.createObject("walker");
        // Ten walkers to a row, 5 units apart and shifted by 1.5 from the origin: walker 23 starts
        // at (16.5, 11.5).
        o->transform.localPosition = {static_cast<float>(i % 10) * 5.0f + 1.5f,
                                      static_cast<float>(i / 10) * 5.0f + 1.5f};
        walkers.push_back(o->addComponent<Rigidbody2D>());
        o->addComponent<CircleCollider2D>()->radius = 0.3f;
        world.enterScene(o);
    }

    using Clock = std::chrono::steady_clock;
    const int steps = quick ? 20 : 2000;
    // The counter keeps running over the life of the physics world, so only its growth across the
    // timed loop is used.
    const double box2dBefore = world.physics().box2dSeconds();
    auto t0 = Clock::now();
    for (int s = 0; s < steps; ++s) {
        // The heading depends on the walker and on the block of 50 steps: at step 100 walker 3
        // gets (2 + 3) * 37 % 360 = 185. A quick run has only 20 steps, so its headings stay as
        // first set.
        for (std::size_t i = 0; i < walkers.size(); ++i)
            walkers[i]->setVelocity(Vec2{3.0f, 0.0f}.rotated(static_cast<float>((s / 50 + i) * 37 % 360)));
        world.physics().step(0.02f);
        // Trigger delivery is inside the timed span, so it counts towards our time but not towards
        // the Box2D floor.
        world.physics().dispatchTriggers();
    }
    auto t1 = Clock::now();
    const double floorUs = (world.physics().box2dSeconds() - box2dBefore) * 1e6 / steps;
    const int queries = quick ? 200 : 20000;
    std::size_t found = 0;
    // The centres repeat after 60 queries, since 30 divides 60; query 75 asks at (15, 15). The
    // bodies stay where the last step left them, so repeated centres meet the same scene.
    for (int q = 0; q < queries; ++q)
        found += world.physics()
                     .overlapCircle({static_cast<float>(q % 60), static_cast<float>(q % 30)}, 2.0f)
                     .size();
    auto t2 = Clock::now();
    double stepUs = std::chrono::duration<double, std::micro>(t1 - t0).count() / steps;
    double queryUs = std::chrono::duration<double, std::micro>(t2 - t1).count() / queries;
    // Printing the hit total uses the query results, so the calls cannot be dropped as dead work.
    // The ratio prints as 0 when the floor measured nothing, which avoids a division by zero.
    std::printf("physics step: ours %.1f us  floor (box2d step) %.1f us  ratio %.2f   overlapCircle: %.2f us "
                "(%zu hits)\n",
                stepUs, floorUs, floorUs > 0 ? stepUs / floorUs : 0.0, queryUs, found);
    return 0;
}
