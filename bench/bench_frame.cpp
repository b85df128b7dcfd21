// The per-frame cost of the loop with 1,000 idle behaviours beside a plain loop making the
// same 1,000 virtual calls.
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "bench/bench_options.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

using namespace seven;

namespace {
volatile int g_sink = 0;

class Idle : public Behaviour {
  public:
    const char* typeName() const override { return "Idle"; }
    void update() override { g_sink = g_sink + 1; }
};
class IdleToo : public Behaviour {
  public:
    const char* typeName() const override { return "IdleToo"; }
    void update() override { g_sink = g_sink + 2; }
};

struct PlainBase {
    virtual ~PlainBase() = default;
    virtual void update() = 0;
};
struct Plain : PlainBase {
    void update() override { g_sink = g_sink + 1; }
};
// A second type keeps the compiler from turning the plain loop's calls into direct ones.
struct PlainToo : PlainBase {
    void update() override { g_sink = g_sink + 2; }
};

template <class F> double perCallMicros(int reps, F&& f) {
    f(); // warm up
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i)
        f();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / reps;
}
} // namespace

int main(int argc, char** argv) {
    log::setQuiet(true);
    constexpr int kCount = 1000;
    const int frames = bench::quick(argc, argv) ? 20 : 20000;

    EngineContext context;
    World world(context);
    for (int i = 0; i < kCount; ++i) {
        auto* o = world.createObject("idle");
        // Two kinds, alternating, like the plain loop below: the same calls on both sides.
        if (i % 2)
            o->addComponent<Idle>();
        else
            o->addComponent<IdleToo>();
        world.enterScene(o);
    }
    // A frame of 1/60 s runs the per-frame work once and a physics step most frames.
    double ours = perCallMicros(frames, [&] { world.runFrame(1.0f / 60.0f); });

    std::vector<std::unique_ptr<PlainBase>> plain;
    for (int i = 0; i < kCount; ++i) {
        if (i % 2)
            plain.push_back(std::make_unique<Plain>());
        else
            plain.push_back(std::make_unique<PlainToo>());
    }
    double floor = perCallMicros(frames, [&] {
        for (auto& p : plain)
            p->update();
    });

    std::printf("frame loop, 1000 idle behaviours: ours %.2f us/frame  floor %.2f us/frame  ratio %.2f\n",
                ours, floor, ours / floor);
    return 0;
}
