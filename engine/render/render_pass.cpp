#include "engine/render/render_pass.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/drawable.h"

namespace seven {

Drawable::~Drawable() = default;

namespace {

void collectTree(GameObject* obj, bool screen, std::vector<DrawItem>& out) {
    if (!obj->activeInHierarchy() || obj->removed()) return;
    for (const auto& c : obj->components())
        if (auto* d = dynamic_cast<Drawable*>(c.get()); d && d->screenSpace() == screen)
            out.push_back({c.get(), d});
    // Children may be added while drawing code runs elsewhere; index, do not iterate.
    const auto& kids = obj->children();
    for (std::size_t i = 0; i < kids.size(); ++i)
        collectTree(kids[i], screen, out);
}

} // namespace

void collectWorldDrawables(World& world, std::vector<DrawItem>& out) {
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
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        return a.y > b.y;
    });
    for (const auto& k : keyed)
        out.push_back(k.item);
}

void collectScreenDrawables(World& world, std::vector<DrawItem>& out) {
    std::size_t first = out.size();
    for (GameObject* root : world.roots())
        collectTree(root, true, out);
    std::stable_sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
                     [](const DrawItem& a, const DrawItem& b) {
                         return a.drawable->sortingOrder() < b.drawable->sortingOrder();
                     });
}

void renderScene(World& world, Canvas& canvas) {
    canvas.screenSize = world.context().screen.size;
    if (Camera* cam = Camera::main(world)) {
        cam->applyTo(canvas);
        std::vector<Vertex> bg;
        shapes::rect(bg, {0.0f, 0.0f}, canvas.screenSize, cam->backgroundColor);
        canvas.screenTriangles(bg.data(), static_cast<int>(bg.size()));
    }
    std::vector<DrawItem> items;
    collectWorldDrawables(world, items);
    for (auto& it : items)
        it.drawable->draw(canvas);
    items.clear();
    collectScreenDrawables(world, items);
    for (auto& it : items)
        it.drawable->draw(canvas);
}

} // namespace seven
