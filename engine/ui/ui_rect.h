// Rectangles of the user interface, laid out on the logical screen (pixels, y down).
#pragma once

#include "engine/core/descriptor.h"
#include "engine/core/math.h"

namespace seven {

/// A rectangle in screen pixels.
struct Rect {
    Vec2 min;  ///< Top-left corner.
    Vec2 size; ///< Width and height.

    Vec2 max() const { return min + size; }           ///< Bottom-right corner.
    Vec2 center() const { return min + size * 0.5f; } ///< Middle point.
    /// True when `p` lies inside (edges included).
    bool contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

/// Where a user-interface element sits: `anchor` picks a point of the parent rectangle, (0,0)
/// its top-left and (1,1) its bottom-right; `offset` moves from there in pixels; `pivot` is the
/// point of this element that lands there, in fractions of `size`. With `stretch` the size is
/// the parent's size plus `size` (so {0,0} fills the parent).
///
/// The parent rectangle is the nearest ancestor with a UiRect. A top-level element is placed
/// in the safe area of the logical screen (clear of notches and rounded corners), so anchoring
/// to an edge keeps it reachable on any window; a top-level `fullScreen` element (a backdrop,
/// a veil) is placed on the whole screen instead.
class UiRect : public Component {
    SEVEN_COMPONENT(UiRect)
  public:
    Vec2 anchor{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 offset;
    Vec2 size{100.0f, 100.0f};
    bool stretch = false;
    bool fullScreen = false; ///< At the top level: the whole screen, safe-area margins included.
    /// Size and offset are multiplied by this on a portrait screen, where the logical pixels are
    /// smaller on the glass (thumb controls stay thumb-sized).
    float portraitScale = 1.0f;
    /// The screen width the element was laid out for, over a map that FitViewWidth keeps whole:
    /// on a narrower screen the element and everything under it shrink evenly by screen width /
    /// fitWidth, so they stay on the zoomed-out map. 0 (the default) inherits the nearest
    /// ancestor's; no such ancestor means no shrinking.
    float fitWidth = 0.0f;
    /// With `portraitPlace`, a portrait screen uses these instead of anchor, pivot and offset:
    /// a side panel beside a column on a landscape screen goes under it on a tall phone.
    bool portraitPlace = false;
    Vec2 portraitAnchor{0.5f, 0.5f};
    Vec2 portraitPivot{0.5f, 0.5f};
    Vec2 portraitOffset;

    /// The shrink factor fitWidth gives this element on the current screen (1 when none applies).
    float fitScale() const;

    /// The element's rectangle on the screen this frame.
    Rect screenRect() const;
    /// The rectangle of the element's parent (nearest ancestor UiRect), or the whole screen.
    Rect parentRect() const;

    /// The rectangle of `obj` if it has a UiRect, else the whole screen.
    static Rect rectOf(const GameObject& obj);
    /// The whole logical screen of `world`'s context this frame.
    static Rect screen(const World& world);
    /// The part of it clear of the safe-area margins.
    static Rect safeScreen(const World& world);
};

} // namespace seven
