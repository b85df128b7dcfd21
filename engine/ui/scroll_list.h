// A vertical list that scrolls: its children stacked top to bottom, cut to its rectangle,
// moved by a drag (with a fling that slows down), the mouse wheel, or the focus moving.
#pragma once

#include <deque>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/render/drawable.h"
#include "engine/ui/ui_input.h"

namespace seven {

/// Stacks its active children that have a UiRect from its top edge down, `padding` pixels
/// inside and `spacing` apart, in hierarchy order; with `fitWidth` each child is as wide as
/// the list less twice `sidePadding`. Their anchors, pivots and offsets are the list's to set
/// (every frame, in update, and on any scroll). What lies outside the list's UiRect is not
/// drawn (ClipArea) and takes no presses.
///
/// Scrolling: `scroll()` is how many pixels the content has moved up, 0..maxScroll(). A drag
/// moves it with the pointer; on release it goes on at the drag's last speed, keeping
/// `deceleration` of that speed per second (0.135: almost still after two seconds), on the
/// unscaled clock, so lists work in paused screens. An end of the list stops a fling. A wheel
/// notch moves `wheelStep` pixels (UiInput::scroll). A child taking the keyboard/pad focus is
/// scrolled into view (UiInput calls scrollToShow).
///
/// Scene file keys: "spacing", "padding", "sidePadding", "fitWidth", "deceleration",
/// "wheelStep", "clip". Operations: "ScrollToTop", "ScrollToBottom", "ScrollToChild" (index of
/// the child among the laid-out ones).
class ScrollList : public Behaviour, public DragHandler, public ClipArea {
    SEVEN_COMPONENT(ScrollList)
  public:
    float spacing = 8.0f;        ///< Pixels between children.
    float padding = 8.0f;        ///< Pixels above the first child and below the last.
    float sidePadding = 8.0f;    ///< Pixels left and right of fitted children.
    bool fitWidth = true;        ///< Children take the list's width.
    float deceleration = 0.135f; ///< Share of the fling speed kept after one second, 0..1.
    float wheelStep = 60.0f;     ///< Pixels per wheel notch.
    bool clip = true;            ///< Cut children to the list's rectangle.

    /// Places the children for the current scroll (the list does it every frame).
    void layout();
    /// Pixels the content has moved up, 0..maxScroll().
    float scroll() const { return scroll_; }
    /// Sets the scroll, kept inside 0..maxScroll(), and lays out.
    void setScroll(float pixels);
    /// How far the content can move: its height less the list's, at least 0.
    float maxScroll() const;
    /// Height of the stacked children with their padding and spacing.
    float contentHeight() const;
    /// Fling speed in pixels per second (positive moves the content up); 0 at rest.
    float velocity() const { return velocity_; }
    /// Starts a fling at `pixelsPerSecond` (as a release after a drag does).
    void fling(float pixelsPerSecond);
    /// Stops a fling.
    void stop() { velocity_ = 0.0f; }

    /// Scrolls by the least amount that shows `obj` (a child or something inside one) whole,
    /// with `padding` round it; nothing when it is not inside this list.
    void scrollToShow(const GameObject& obj);
    /// Moves the wheel by `notches` (positive scrolls towards the top, as SDL reports it).
    void wheel(float notches);
    void scrollToTop();
    void scrollToBottom();
    void scrollToChild(int index);

    bool dragging() const { return dragging_; }

    void start() override;
    void update() override;
    void onDisable() override;
    void onBeginDrag(Vec2 screen) override;
    void onDrag(Vec2 screen) override;
    void onEndDrag(Vec2 screen) override;
    bool clipRect(Vec2& min, Vec2& size) const override;

  private:
    struct Sample {
        double t;
        float y;
    };
    void keepInRange();
    std::deque<Sample> samples_; // the drag's recent pointer heights, for the release speed
    float scroll_ = 0.0f;
    float velocity_ = 0.0f;
    float lastY_ = 0.0f;
    bool dragging_ = false;
};

} // namespace seven
