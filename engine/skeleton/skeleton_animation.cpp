/*
 * Connects skeletons to the component life cycle. Loading happens on first use and again when the
 * data path changes, and creates the skeleton and its animation state as a pair. Each update
 * advances the clips, which may call operations on the event target, and then writes the pose;
 * drawing places the bones, builds the mesh and sends it to the canvas. The world and screen
 * variants differ in where they put the root and which kind of triangles they draw.
 */
#include "engine/skeleton/skeleton_animation.h"

#include <algorithm>

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"
#include "engine/skeleton/skeleton_json.h"
#include "engine/ui/ui_rect.h"

namespace seven {

namespace {
// Reads the name without loading, so a dump leaves an unloaded figure as it is.
template <class T> void dumpClip(const T& f, nlohmann::json& out) {
    out["currentAnimation"] = f.currentClipName();
}
} // namespace

SEVEN_DESCRIBE(SkeletonAnimation) {
    describeFigure(d);
    d.field("sortingOrder", &SkeletonAnimation::sortOrder, "draw order among world drawables");
    d.dumpExtra(&dumpClip<SkeletonAnimation>);
}
SEVEN_REGISTER_COMPONENT(SkeletonAnimation);

SEVEN_DESCRIBE(SkeletonGraphic) {
    describeFigure(d);
    d.field("screenPosition", &SkeletonGraphic::screenPosition,
            "origin in pixels when the object has no UiRect");
    d.field("pixelsPerUnit", &SkeletonGraphic::pixelsPerUnit, "pixels per skeleton unit");
    d.field("fitHeight", &SkeletonGraphic::fitHeight,
            "skeleton units shown over the UiRect's height; 0: off");
    d.field("fitContent", &SkeletonGraphic::fitContent, "fit the drawn pieces into the UiRect, centred");
    d.field("sortingOrder", &SkeletonGraphic::order, "order among user-interface drawables");
    d.dumpExtra(&dumpClip<SkeletonGraphic>);
}
SEVEN_REGISTER_COMPONENT(SkeletonGraphic);

// A new path replaces both objects, so pointers got from skeleton() or state() before it are dead.
// Clearing the path keeps the figure that is already loaded.
void SkeletonFigure::ensureLoaded() {
    if (skeletonDataPath.empty() || (skeleton_ && loadedPath_ == skeletonDataPath)) return;
    loadedPath_ = skeletonDataPath;
    auto data = loadSkeletonData(skeletonDataPath);
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_unique<AnimationState>(data);
    // Capturing this is sound as long as the component stays at its address, since it owns state_
    // and with it the callback.
    state_->onEvent = [this](const FiredEvent& e) { dispatchEvent(e); };
    if (!initialSkin.empty() && !skeleton_->setSkin(initialSkin))
        log::warning("Skeleton \"" + skeletonDataPath + "\" has no skin \"" + initialSkin + "\"");
    if (!initialAnimation.empty()) state_->setAnimation(0, initialAnimation, loop);
    // Poses the figure at once, so it does not show the setup pose until the first update.
    state_->apply(*skeleton_);
}

Skeleton* SkeletonFigure::skeleton() {
    ensureLoaded();
    return skeleton_.get();
}

AnimationState* SkeletonFigure::state() {
    ensureLoaded();
    return state_.get();
}

const SkeletonData* SkeletonFigure::data() {
    ensureLoaded();
    return skeleton_ ? &skeleton_->data() : nullptr;
}

// The skeleton and state are created together, so testing one covers both.
void SkeletonFigure::applyState() {
    ensureLoaded();
    if (skeleton_) state_->apply(*skeleton_);
}

void SkeletonFigure::setColorProperty(const std::string& name, Color c) {
    if (name == "_Overcolor") {
        overcolor_ = c;
        return;
    }
    for (auto& [n, v] : colorProperties_)
        if (n == name) {
            v = c;
            return;
        }
    colorProperties_.emplace_back(name, c);
}

Color SkeletonFigure::getColorProperty(const std::string& name) const {
    if (name == "_Overcolor") return overcolor_;
    for (const auto& [n, v] : colorProperties_)
        if (n == name) return v;
    // A name that was never set reads the same as a stored transparent black.
    return Color{0.0f, 0.0f, 0.0f, 0.0f};
}

void SkeletonFigure::awake() {
    ensureLoaded();
}

void SkeletonFigure::start() {
    // Fields set by code after the component was added take effect here.
    ensureLoaded();
    // Covers an initialAnimation assigned after awake had already loaded the data. A clip someone
    // has started on track 0 in the meantime is left running.
    if (state_ && !initialAnimation.empty() && !state_->current(0))
        state_->setAnimation(0, initialAnimation, loop);
}

void SkeletonFigure::update() {
    ensureLoaded();
    if (!skeleton_) return;
    // Copied each frame, so a speed set directly on the state lasts only until the next update.
    state_->timeScale = timeScale;
    state_->update(world().time.deltaTime);
    state_->apply(*skeleton_);
}

void SkeletonFigure::buildMesh(Vec2 rootPosition, Vec2 rootScale) {
    ensureLoaded();
    if (!skeleton_) {
        mesh_.clear();
        return;
    }
    // Must come before the build, which reads the world transforms for both its comparison and its
    // vertices.
    skeleton_->updateWorldTransform(rootPosition, rootScale);
    mesh_.build(*skeleton_, color, overcolor_);
}

std::string SkeletonFigure::currentClipName() const {
    const TrackEntry* e = state_ ? state_->current(0) : nullptr;
    return e && e->animation ? e->animation->name : std::string();
}

void SkeletonFigure::dispatchEvent(const FiredEvent& e) {
    GameObject* target = eventTarget_ ? eventTarget_.get() : &gameObject();
    const EventKey& ev = *e.event;
    // Text wins, then a non-zero float, then the integer: float 0.5 with integer 3 sends 0.5,
    // float 0 with integer 3 sends 3.
    OpArg arg = ev.stringValue.empty() ? OpArg::num(ev.floatValue != 0.0f ? ev.floatValue : ev.intValue)
                                       : OpArg::str(ev.stringValue);
    if (invokeOnObject(*target, ev.name, arg)) return;
    // Content is checked at load; an event that still finds no answer says so once.
    if (std::find(unanswered_.begin(), unanswered_.end(), ev.name) != unanswered_.end()) return;
    // Remembered by event name, so a looping clip does not log on each pass. The call itself is
    // still tried every time.
    unanswered_.push_back(ev.name);
    log::warning(gameObject().name + ": animation event \"" + ev.name + "\" of " + skeletonDataPath +
                 " finds no operation on '" + target->name + "'");
}

// Uses the same placement as draw, so code that needs bone positions earlier in the frame gets
// matching ones.
void SkeletonAnimation::updateWorldTransform() {
    if (Skeleton* sk = skeleton())
        sk->updateWorldTransform(gameObject().position(), gameObject().lossyScale());
}

void SkeletonAnimation::draw(Canvas& canvas) {
    buildMesh(gameObject().position(), gameObject().lossyScale());
    mesh_.draw(canvas, false);
}

void SkeletonGraphic::placement(Vec2& origin, float& ppu) const {
    origin = screenPosition;
    ppu = pixelsPerUnit;
    if (const auto* rect = gameObject().getComponent<UiRect>()) {
        Rect r = rect->screenRect();
        // With y growing downwards, the maximum y is the bottom edge. A rectangle at (100, 50)
        // sized 80 by 200 gives the origin (140, 250), and a fitHeight of 4 gives 50 pixels per
        // unit.
        origin = {r.min.x + r.size.x * 0.5f, r.max().y};
        if (fitHeight > 0.0f) ppu = r.size.y / fitHeight;
    }
}

void SkeletonGraphic::draw(Canvas& canvas) {
    Vec2 origin;
    float ppu = 0.0f;
    placement(origin, ppu);
    Vec2 s = gameObject().lossyScale();
    // Screen pixels grow downwards: flipping y maps the figure's y-up space onto the screen.
    buildMesh(origin, {ppu * s.x, -ppu * s.y});
    // Replaces the scale and position from placement but keeps the mirroring, leaving 8% of the
    // box free at each end of the tighter axis. Because fitInto drops the mesh keys, such a figure
    // is rebuilt on each draw.
    if (fitContent)
        if (const auto* rect = gameObject().getComponent<UiRect>()) {
            Rect r = rect->screenRect();
            mesh_.fitInto(r.min, r.max(), 0.08f);
        }
    mesh_.draw(canvas, true);
}

} // namespace seven
