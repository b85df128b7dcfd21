// The cost of drawing a busy frame headless: 1,000 world sprites and 60 labels that change
// text every frame (damage numbers, timers) against 60 that keep theirs (cached pictures).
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
        r->offset = {float(i % 10) * 120.0f, float(i / 10) * 55.0f};
        r->size = {120, 40};
        auto* l = o->addComponent<Label>();
        l->text = "300/ 300";
        l->outline = true;
        if (i % 2) changing.push_back(l);
        world.enterScene(o);
    }
    auto frame = [&](int n) {
        for (auto* l : changing)
            l->text = std::to_string(n % 1000) + "/ 300";
        platform->beginFrame({0, 0, 0});
        renderScene(world, platform->canvas());
        platform->endFrame();
    };
    frame(0);
    const int reps = bench::quick(argc, argv) ? 2 : 60;
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 1; i <= reps; ++i)
        frame(i);
    auto t1 = std::chrono::steady_clock::now();
    std::printf("headless frame, 1000 sprites + 120 outlined labels (60 changing): %.2f ms\n",
                std::chrono::duration<double, std::milli>(t1 - t0).count() / reps);
    return 0;
}
