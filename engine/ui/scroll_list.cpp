/*
 * Keeps one scroll position, scroll_, and derives the children's offsets from it in layout().
 * Drags, the wheel, flings and the scrollTo calls change scroll_ and then go through layout(),
 * which first bounds it against the current content height. A drag moves scroll_ directly and
 * records samples_; onEndDrag() turns those into velocity_, which update() spends frame by frame.
 * While dragging_ is set, update() applies no velocity, so a fling cannot pull against the
 * pointer.
 */
#include "engine/ui/scroll_list.h"

#include <algorithm>
#include <cmath>

#include "engine/core/describe.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"

namespace seven {

SEVEN_DESCRIBE(ScrollList) {
    d.field("spacing", &ScrollList::spacing, "pixels between children");
    d.field("padding", &ScrollList::padding, "pixels above the first child and below the last");
    d.field("sidePadding", &ScrollList::sidePadding, "pixels left and right of fitted children");
    d.field("fitWidth", &ScrollList::fitWidth, "children take the list's width");
    d.field("deceleration", &ScrollList::deceleration, "share of the fling speed kept after a second, 0..1");
    d.field("wheelStep", &ScrollList::wheelStep, "pixels per wheel notch");
    d.field("clip", &ScrollList::clip, "children are cut to the list's rectangle");
    d.op("ScrollToTop", &ScrollList::scrollToTop, "shows the first child");
    d.op("ScrollToBottom", &ScrollList::scrollToBottom, "shows the last child");
    d.op("ScrollToChild", &ScrollList::scrollToChild, "shows the child of that index");
}
SEVEN_REGISTER_COMPONENT(ScrollList);

namespace {
constexpr float kRestSpeed = 8.0f;    // pixels per second below which a fling stops
constexpr double kSampleWindow = 0.1; // seconds of drag that give the release speed
} // namespace

// Must count the same children that layout() places, or the scroll range would not fit what is
// shown. Three children 50 high with spacing and padding 8 give 150 + 16 + 16 = 182.
float ScrollList::contentHeight() const {
    float h = 0.0f;
    int n = 0;
    for (GameObject* c : gameObject().children()) {
        if (!c->activeSelf() || c->removed()) continue;
        auto* r = c->getComponent<UiRect>();
        if (!r) continue;
        h += r->size.y;
        ++n;
    }
    if (n > 1) h += spacing * static_cast<float>(n - 1);
    return n > 0 ? h + 2.0f * padding : 0.0f;
}

float ScrollList::maxScroll() const {
    float view = UiRect::rectOf(gameObject()).size.y;
    return std::max(0.0f, contentHeight() - view);
}

// Runs on every layout(), so a list whose content has shrunk is pulled back to its new end.
void ScrollList::keepInRange() {
    float top = maxScroll();
    if (scroll_ < 0.0f || scroll_ > top) {
        scroll_ = std::clamp(scroll_, 0.0f, top);
        if (!dragging_) velocity_ = 0.0f; // an end stops a fling
    }
}

void ScrollList::layout() {
    keepInRange();
    Rect me = UiRect::rectOf(gameObject());
    // Negative once the content has moved far enough: padding 8 and scroll_ 50 put the first child
    // at -42.
    float y = padding - scroll_;
    for (GameObject* c : gameObject().children()) {
        if (!c->activeSelf() || c->removed()) continue;
        auto* r = c->getComponent<UiRect>();
        if (!r) continue;
        r->stretch = false;
        r->anchor = {0.5f, 0.0f};
        r->pivot = {0.5f, 0.0f};
        if (fitWidth) {
            r->size.x = std::max(0.0f, me.size.x - 2.0f * sidePadding);
            r->offset.x = 0.0f;
        }
        r->offset.y = y;
        y += r->size.y + spacing;
    }
}

void ScrollList::setScroll(float pixels) {
    // NaN would slip through keepInRange(), where both comparisons are false, and stay in scroll_.
    scroll_ = std::isfinite(pixels) ? pixels : 0.0f;
    layout();
}

void ScrollList::fling(float pixelsPerSecond) {
    velocity_ = std::isfinite(pixelsPerSecond) ? pixelsPerSecond : 0.0f;
}

void ScrollList::start() {
    layout();
}

void ScrollList::update() {
    float dt = world().time.unscaledDeltaTime;
    if (!dragging_ && velocity_ != 0.0f && dt > 0.0f) {
        scroll_ += velocity_ * dt;
        float keep = std::clamp(deceleration, 0.0f, 1.0f);
        // The power makes the slowdown independent of frame rate: at 0.135, two steps of half a
        // second multiply by about 0.367 each, the same as one step of a second.
        velocity_ *= std::pow(keep, dt);
        if (std::fabs(velocity_) < kRestSpeed) velocity_ = 0.0f;
    }
    layout();
}

// scroll_ is kept, so the list comes back where it was left.
void ScrollList::onDisable() {
    dragging_ = false;
    velocity_ = 0.0f;
    samples_.clear();
}

void ScrollList::onBeginDrag(Vec2 screen) {
    dragging_ = true;
    velocity_ = 0.0f;
    lastY_ = screen.y;
    samples_.clear();
}

void ScrollList::onDrag(Vec2 screen) {
    if (!dragging_) onBeginDrag(screen);
    // Content follows the finger: moving it up scrolls down the list.
    setScroll(scroll_ - (screen.y - lastY_));
    // Set after setScroll(), which needs the previous height. It advances even when the scroll was
    // held at an end, so turning back moves the content at once.
    lastY_ = screen.y;
    double now = world().time.unscaledTime;
    samples_.push_back({now, screen.y});
    while (!samples_.empty() && now - samples_.front().t > kSampleWindow)
        samples_.pop_front();
}

void ScrollList::onEndDrag(Vec2 screen) {
    if (!dragging_) return;
    // Takes in a last move that onDrag() has not seen. dragging_ is still set here, otherwise
    // onDrag() would begin a new drag and drop the samples.
    if (screen.y != lastY_) onDrag(screen);
    dragging_ = false;
    velocity_ = 0.0f;
    // The speed of the last moments of the drag; a pointer that rested before letting go has
    // no recent moves and does not fling.
    double now = world().time.unscaledTime;
    while (!samples_.empty() && now - samples_.front().t > kSampleWindow)
        samples_.pop_front();
    if (samples_.size() >= 2) {
        const Sample& a = samples_.front();
        const Sample& b = samples_.back();
        double dt = b.t - a.t;
        // Negated because screen y grows downwards: a pointer going from 400 to 340 in 0.05
        // seconds gives +1200. Samples from the same instant are left out to avoid dividing by
        // zero.
        if (dt > 1e-6) velocity_ = static_cast<float>(-(b.y - a.y) / dt);
    }
    samples_.clear();
    keepInRange();
}

void ScrollList::scrollToShow(const GameObject& obj) {
    const GameObject* child = &obj;
    // Climbs to the direct child that holds obj. For an object outside the list, or the list
    // itself, this ends at null and nothing changes.
    while (child && child->parent() != &gameObject())
        child = child->parent();
    if (!child) return;
    // Brings the children's offsets up to date with scroll_ before their rectangles are measured.
    layout();
    Rect me = UiRect::rectOf(gameObject());
    Rect r = UiRect::rectOf(obj);
    // With the list's padding round it, so the first and last rows land where they rest.
    float over = me.min.y + padding - r.min.y;      // pixels it sticks out above
    float under = r.max().y + padding - me.max().y; // pixels it sticks out below
    velocity_ = 0.0f;
    // With a list from 100 to 300, padding 8 and a row from 290 to 340, over is -182 and under is
    // 48, so scroll_ grows by 48. A row from 120 to 420 gives -12 and 128, and the smaller 12
    // brings its top to the padding line.
    if (over > 0.0f)
        setScroll(scroll_ - over);
    else if (under > 0.0f)
        setScroll(scroll_ + std::min(under, -over)); // a child taller than the list shows its top
}

void ScrollList::wheel(float notches) {
    velocity_ = 0.0f;
    setScroll(scroll_ - notches * wheelStep);
}

void ScrollList::scrollToTop() {
    velocity_ = 0.0f;
    setScroll(0.0f);
}

void ScrollList::scrollToBottom() {
    velocity_ = 0.0f;
    setScroll(maxScroll());
}

void ScrollList::scrollToChild(int index) {
    int i = 0;
    for (GameObject* c : gameObject().children()) {
        if (!c->activeSelf() || c->removed() || !c->getComponent<UiRect>()) continue;
        // A negative index, or one past the last counted child, matches nothing and leaves the
        // scroll alone.
        if (i++ == index) {
            scrollToShow(*c);
            return;
        }
    }
}

bool ScrollList::clipRect(Vec2& min, Vec2& size) const {
    // min and size are left unwritten in this case, so a caller must check the result first.
    if (!clip) return false;
    Rect r = UiRect::rectOf(gameObject());
    min = r.min;
    size = r.size;
    return true;
}

} // namespace seven
