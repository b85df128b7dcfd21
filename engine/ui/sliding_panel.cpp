/*
 * Moves a UiRect between two offsets by stepping a linear progress towards a target of 0 or 1 and
 * shaping it with a curve. The slide operations set the target, and update() walks the progress
 * there on unscaled time unless there is nothing to animate. Either way the slide ends in
 * arrive(), which places the panel, hides it if asked and tells the listeners. awake() must record
 * the shown offset before place() first writes to the rect.
 */
#include "engine/ui/sliding_panel.h"

#include <algorithm>

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"

namespace seven {

SEVEN_DESCRIBE(SlidingPanel) {
    d.field("hiddenOffset", &SlidingPanel::hiddenOffset, "UiRect offset when out, pixels");
    d.field("duration", &SlidingPanel::duration, "seconds of a whole slide");
    d.field("curve", &SlidingPanel::curve, "progress 0..1 over time 0..1; empty: ease in and out");
    d.field("startShown", &SlidingPanel::startShown, "in at the start of the scene");
    d.field("hideWhenOut", &SlidingPanel::hideWhenOut, "hide the object once it is out");
    d.op("SlideIn", &SlidingPanel::slideIn, "slides to its place (showing the object)");
    d.op("SlideOut", &SlidingPanel::slideOut, "slides out (hiding the object after)");
    d.op("Toggle", &SlidingPanel::toggle, "slides the other way");
}
SEVEN_REGISTER_COMPONENT(SlidingPanel);

void SlidingPanel::awake() {
    // The scene's offset is where it shows: taken when the panel enters the scene, after a
    // template instance's overrides have placed it and before anything moves it.
    if (auto* r = gameObject().getComponent<UiRect>(); r && !haveShown_) {
        shownOffset_ = r->offset;
        // Keeps a later awake() from recording an offset that place() has already moved.
        haveShown_ = true;
    }
    // A SlideIn before the first frame (on a hidden panel) is kept.
    if (target_ == 0.0f && progress_ == 0.0f) {
        progress_ = target_ = startShown ? 1.0f : 0.0f;
        place();
        if (!startShown && hideWhenOut) gameObject().setActive(false);
    }
}

void SlidingPanel::place() {
    auto* r = gameObject().getComponent<UiRect>();
    if (!r) return;
    float t = std::clamp(progress_, 0.0f, 1.0f);
    // Without keys, t = 0.25 gives 0.0625 * 2.5 = 0.156, and t = 0.5 gives 0.5.
    float k = curve.keys.empty() ? t * t * (3.0f - 2.0f * t) : curve.evaluate(t);
    r->offset = hiddenOffset + (shownOffset_ - hiddenOffset) * k;
}

void SlidingPanel::arrive() {
    place();
    if (target_ <= 0.0f && hideWhenOut) gameObject().setActive(false);
    // Copied so that a listener may add another without upsetting the loop.
    auto listeners = listeners_;
    for (auto& l : listeners)
        l(target_ >= 1.0f);
}

void SlidingPanel::slideIn() {
    // The active test lets a shown panel that other code has hidden be shown again.
    if (target_ >= 1.0f && progress_ >= 1.0f && gameObject().activeSelf()) return; // in already
    target_ = 1.0f;
    if (!gameObject().activeSelf()) gameObject().setActive(true);
    if (duration <= 0.0f) {
        progress_ = 1.0f;
        arrive();
    }
}

void SlidingPanel::slideOut() {
    if (target_ <= 0.0f && progress_ <= 0.0f) return; // out already
    target_ = 0.0f;
    // A hidden panel jumps straight out instead of waiting for update().
    if (duration <= 0.0f || !gameObject().activeInHierarchy()) {
        progress_ = 0.0f;
        arrive();
    }
}

void SlidingPanel::toggle() {
    if (shown())
        slideOut();
    else
        slideIn();
}

void SlidingPanel::snap(bool in) {
    target_ = progress_ = in ? 1.0f : 0.0f;
    if (in && !gameObject().activeSelf()) gameObject().setActive(true);
    arrive();
}

void SlidingPanel::update() {
    if (progress_ == target_) return;
    // With a duration of 0.3 s, a frame of 0.03 s moves the progress by 0.1.
    float step = duration > 0.0f ? world().time.unscaledDeltaTime / duration : 1.0f;
    if (progress_ < target_)
        progress_ = std::min(target_, progress_ + step);
    else
        progress_ = std::max(target_, progress_ - step);
    // Exact comparison works because min and max return the target itself at the end.
    if (progress_ == target_)
        arrive();
    else
        place();
}

void SlidingPanel::addArrivedListener(std::function<void(bool)> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

} // namespace seven
