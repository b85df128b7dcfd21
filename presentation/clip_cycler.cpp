/*
 * Steps a skeleton figure through a list of clips in one endless sequence, begun at start if the
 * list has entries.
 */
#include "presentation/clip_cycler.h"

#include "engine/core/describe.h"

#include "engine/core/world.h"
#include "engine/skeleton/skeleton_animation.h"

using namespace seven;

SEVEN_DESCRIBE(ClipCycler) {
    d.field("clips", &ClipCycler::clips, "Clip names, played in order, then again from the start.");
    d.field("secondsEach", &ClipCycler::secondsEach, "How long each clip shows.");
    d.field("caption", &ClipCycler::caption, "Shows the clip's name (optional).");
}

SEVEN_REGISTER_COMPONENT(ClipCycler);

void ClipCycler::start() {
    // With an empty list Cycle would read clips[0] and take a remainder by zero, so the list must
    // also stay filled while the sequence runs.
    if (!clips.empty()) startSequence(Cycle());
}

Seq ClipCycler::Cycle() {
    for (std::size_t i = 0;; i = (i + 1) % clips.size()) {
        // Looked up again each turn, so a figure that appears later is picked up; without one the
        // caption still advances.
        auto* figure = gameObject().getComponentInChildren<SkeletonAnimation>();
        if (figure && figure->state()) figure->state()->setAnimation(0, clips[i], true, 0.15f);
        if (auto* l = caption.get()) l->text = clips[i];
        // A cycle that shows nothing would spin in one frame: wait at least a frame.
        co_await wait(secondsEach > 0.0f ? secondsEach : 0.0f);
    }
}
