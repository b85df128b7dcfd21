/*
 * Builds and draws one frame. Screen items are gathered by walking the object tree, which hands
 * clip rectangles down to children; world items come from the flat object list and carry no clip.
 * The screen list is built first because a closed mask in it decides whether the world is drawn at
 * all. Both lists hold raw pointers into the live components, so they are good only while no
 * object is destroyed.
 */
#include "engine/render/render_pass.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/drawable.h"
#include "engine/render/screen_mask.h"

namespace seven {

Drawable::~Drawable() = default;

namespace {

// While `on` is false nothing cuts the item and the rectangle has no meaning.
struct Clip {
    bool on = false;
    Vec2 min, size;
};

// The overlap of two clips (an empty overlap keeps a zero size, which cuts everything).
Clip intersect(const Clip& a, Vec2 min, Vec2 size) {
    if (!a.on) return {true, min, size};
    // Along one axis, 0..100 and 60..200 give lo 60, hi 100 and size 40; 0..50 and 80..120 give lo
    // 80, hi 50 and a size clamped from -30 to 0.
    Vec2 lo{std::max(a.min.x, min.x), std::max(a.min.y, min.y)};
    Vec2 hi{std::min(a.min.x + a.size.x, min.x + size.x), std::min(a.min.y + a.size.y, min.y + size.y)};
    return {true, lo, {std::max(0.0f, hi.x - lo.x), std::max(0.0f, hi.y - lo.y)}};
}

// Appends parents before children. The clip is passed by value, so narrowing it here reaches this
// object's subtree but not its siblings. An inactive or removed object ends the walk for
// everything below it.
void collectTree(GameObject* obj, bool screen, std::vector<DrawItem>& out, Clip clip = {}) {
    if (!obj->activeInHierarchy() || obj->removed()) return;
    // Clip areas are gathered in a pass of their own before the drawables, so an area also cuts
    // drawables that come earlier in the same object's component list.
    if (screen)
        for (const auto& c : obj->components())
            if (auto* area = dynamic_cast<ClipArea*>(c.get())) {
                Vec2 min, size;
                if (area->clipRect(min, size)) clip = intersect(clip, min, size);
            }
    for (const auto& c : obj->components())
        if (auto* d = dynamic_cast<Drawable*>(c.get()); d && d->screenSpace() == screen)
            out.push_back({c.get(), d, clip.on, clip.min, clip.size});
    // Children may be added while drawing code runs elsewhere; index, do not iterate.
    const auto& kids = obj->children();
    for (std::size_t i = 0; i < kids.size(); ++i)
        collectTree(kids[i], screen, out, clip);
}

} // namespace

void collectWorldDrawables(World& world, std::vector<DrawItem>& out) {
    // The sort keys are read once per drawable, so the comparisons make no virtual calls and see
    // fixed values.
    struct Keyed {
        DrawItem item;
        int layer;
        int order;
        float y;
    };
    std::vector<Keyed> keyed;
    for (const auto& o : world.objects()) {
        if (!o->activeInHierarchy() || o->removed()) continue;
        for (const auto& c : o->components())
            if (auto* d = dynamic_cast<Drawable*>(c.get()); d && !d->screenSpace())
                keyed.push_back({{c.get(), d}, o->layer, d->sortingOrder(), o->position().y});
    }
    // Stability matters: items equal in layer, order and y keep the order of the object and
    // component lists, so they do not swap from frame to frame.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.y > b.y;
    });
    for (const auto& k : keyed)
        out.push_back(k.item);
}

void collectScreenDrawables(World& world, std::vector<DrawItem>& out) {
    // Only the part appended here is sorted; items the caller already had in the list stay in
    // front, untouched.
    std::size_t first = out.size();
    for (GameObject* root : world.roots())
        collectTree(root, true, out);
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [](const DrawItem& a, const DrawItem& b) {
                         return a.drawable->sortingOrder() < b.drawable->sortingOrder();
                     });
}

bool renderScene(World& world, Canvas& canvas, bool drawCovered) {
    // Set before anything is drawn, since the mask test below and the drawables read the size from
    // the canvas.
    canvas.screenSize = world.context().screen.size;
    if (Camera* cam = Camera::main(world)) {
        cam->applyTo(canvas);
        canvas.fillScreen(cam->backgroundColor);
    }
    std::vector<DrawItem> items;
    collectScreenDrawables(world, items);
    // The topmost closed mask hides everything drawn before it: while a scene waits behind its
    // curtain, only the curtain is drawn.
    std::size_t firstShown = 0;
    bool covered = false;
    // Searched from the top down, so the first hit is the highest closed mask and the most is
    // skipped. A clipped mask does not count, as it hides only its own rectangle.
    if (!drawCovered)
        for (std::size_t i = items.size(); i-- > 0;) {
            auto* mask = dynamic_cast<ScreenMask*>(items[i].component);
            if (mask && !items[i].clipped && mask->coversScreen(canvas.screenSize)) {
                firstShown = i;
                covered = true;
                break;
            }
        }
    if (!covered) {
        std::vector<DrawItem> worldItems;
        collectWorldDrawables(world, worldItems);
        for (auto& it : worldItems)
            it.drawable->draw(canvas);
    }
    // Tracks the clip last given to the canvas, so setClip is called only when the rectangle
    // changes between neighbouring items.
    bool clipped = false;
    Vec2 clipMin, clipSize;
    for (std::size_t i = firstShown; i < items.size(); ++i) {
        DrawItem& it = items[i];
        if (it.clipped != clipped ||
            (it.clipped && (it.clipMin.x != clipMin.x || it.clipMin.y != clipMin.y ||
                            it.clipSize.x != clipSize.x || it.clipSize.y != clipSize.y))) {
            clipped = it.clipped;
            clipMin = it.clipMin;
            clipSize = it.clipSize;
            canvas.setClip(clipped, clipMin, clipSize);
        }
        it.drawable->draw(canvas);
    }
    // Leaves the canvas unclipped for whatever is drawn after this pass.
    if (clipped) canvas.setClip(false, {}, {});
    return covered;
}

} // namespace seven
