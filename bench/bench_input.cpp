// Input dispatch for a frame of 100 device events with every binding of the hero's action set
// live, beside the bare cost of passing the same 100 events through SDL's queue
// (SDL_PushEvent + SDL_PollEvent).
#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/bench_options.h"
#include "engine/core/log.h"
#include "engine/input/input_system.h"
#include "engine/platform/sdl_input_bridge.h"
#include "hero/player_input_actions.h"

using namespace seven;

namespace {
// Sends one fixed list of 100 events through SDL's queue twice over: first with a loop that merely
// drains it, then with the bridge feeding the input system and its enabled actions. Both passes
// push and poll alike, so the difference between them is the cost of dispatch. Being volatile,
// this sink keeps the bare loop's reads from being optimised away.
volatile unsigned g_sink = 0;

// Mean microseconds of one call, after one untimed call; reps must be above zero.
template <class F> double perCallMicros(int reps, F&& f) {
    f(); // warm up
    auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < reps; ++i)
        f();
    auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double, std::micro>(t1 - t0).count() / reps;
}

// 100 events a player's frame might bring: bound keys going down and up, mouse motion and
// buttons, and two fingers moving.
std::vector<SDL_Event> frameEvents() {
    std::vector<SDL_Event> out;
    const SDL_Scancode keys[] = {SDL_SCANCODE_W, SDL_SCANCODE_A,  SDL_SCANCODE_SPACE,  SDL_SCANCODE_LSHIFT,
                                 SDL_SCANCODE_Q, SDL_SCANCODE_UP, SDL_SCANCODE_RETURN, SDL_SCANCODE_D};
    // Twenty groups of five: two keys, a motion, a button and a finger. Even groups press and odd
    // ones release.
    for (int i = 0; out.size() < 100; ++i) {
        SDL_Event e{};
        switch (i % 5) {
        case 0:
        case 1:
            e.type = (i / 5) % 2 ? SDL_KEYUP : SDL_KEYDOWN;
            e.key.state = e.type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            // The second key of a group is the first of the next, so group 0 presses W and A, and
            // group 1 releases A and Space. Over the list each key gets both presses and releases.
            e.key.keysym.scancode = keys[(i / 5 + i % 5) % 8];
            break;
        case 2:
            e.type = SDL_MOUSEMOTION;
            e.motion.x = 100 + i;
            e.motion.y = 200 - i;
            e.motion.xrel = 1;
            e.motion.yrel = -1;
            break;
        case 3:
            e.type = (i / 5) % 2 ? SDL_MOUSEBUTTONUP : SDL_MOUSEBUTTONDOWN;
            // i / 10 changes every two groups, so a press and its release name the same button:
            // right at i = 3 and 8, left at 13 and 18.
            e.button.button = (i / 10) % 2 ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
            e.button.state = e.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            break;
        case 4:
            // Finger 0 lands at i = 4 and finger 1 at i = 9; from i = 14 on they move in turn.
            e.type = i < 10 ? SDL_FINGERDOWN : SDL_FINGERMOTION;
            e.tfinger.fingerId = (i / 5) % 2;
            e.tfinger.x = 0.001f * i;
            e.tfinger.y = 0.5f;
            e.tfinger.dx = 0.001f;
            break;
        }
        out.push_back(e);
    }
    return out;
}
} // namespace

int main(int argc, char** argv) {
    log::setQuiet(true);
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "SDL_Init failed: %s\n", SDL_GetError());
        return 1;
    }
    const int frames = bench::quick(argc, argv) ? 20 : 20000;
    const std::vector<SDL_Event> events = frameEvents();

    double bare = perCallMicros(frames, [&] {
        // The cast is needed because SDL_PushEvent takes a non-const pointer. The queue stores a
        // copy, so the list can be sent again each frame.
        for (const SDL_Event& e : events)
            SDL_PushEvent(const_cast<SDL_Event*>(&e));
        SDL_Event got;
        // Draining to empty lets each repetition, and the second measurement, start with a clear
        // queue.
        while (SDL_PollEvent(&got))
            g_sink = g_sink + static_cast<unsigned>(got.type);
    });

    input::InputSystem input;
    platform::SdlInputBridge bridge(input);
    // The list holds no gamepad, joystick, pen or XR events; these devices are added so that
    // bindings to them are live as well.
    for (auto kind : {input::DeviceKind::Gamepad, input::DeviceKind::Joystick, input::DeviceKind::Touchscreen,
                      input::DeviceKind::Pen, input::DeviceKind::XRController})
        input.addDevice(kind);
    PlayerInputActions controls;
    controls.Enable(input);
    int callbacks = 0;
    for (auto* a : controls.actions())
        a->performed += [&](const input::CallbackContext&) { ++callbacks; };

    double ours = perCallMicros(frames, [&] {
        for (const SDL_Event& e : events)
            SDL_PushEvent(const_cast<SDL_Event*>(&e));
        SDL_Event got;
        while (SDL_PollEvent(&got))
            bridge.handle(&got);
        // Runs once per 100 events, inside the clock, so the per-frame work of the input system
        // counts too.
        input.beginFrame();
    });

    // The callback total includes the warm-up call, so a full run counts 20,001 frames and a quick
    // one 21.
    std::printf(
        "input dispatch, 100 events, all bindings live: ours %.2f us/frame  SDL push+poll %.2f us/frame  "
        "ratio %.2f  (%d callbacks)\n",
        ours, bare, ours / bare, callbacks);
    SDL_Quit();
    return 0;
}
