/*
 * Applies one-time changes to scene objects in start(): a random skin, a visibility, a vertical
 * squash, a tile layer shown or hidden, a timed removal. The two picture components share one
 * path, in which a generator is seeded from the object's position and showRandomPicture() finds
 * the figure and draws a skin for it. Another component here just carries slot data.
 */
#include "presentation/scene_dressing.h"

#include "engine/core/describe.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/render/tile_map_renderer.h"
#include "engine/skeleton/skeleton_animation.h"

using namespace seven;

SEVEN_DESCRIBE(GrassManager) {
    d.field("sprite", &GrassManager::sprite, "skin names of the figure, one per picture");
    d.field("spriteRenderer", &GrassManager::spriteRenderer, "the figure; its own when empty");
    d.field("randomVisibility", &GrassManager::randomVisibility, "the drawn visibility, 0..1");
    d.field("isVisibilityRandom", &GrassManager::isVisibilityRandom);
}
SEVEN_REGISTER_COMPONENT(GrassManager);

SEVEN_DESCRIBE(SpriteRandomizer) {
    d.field("sprite", &SpriteRandomizer::sprite, "skin names of the figure, one per picture");
    d.field("spriteRenderer", &SpriteRandomizer::spriteRenderer, "the figure; its own when empty");
}
SEVEN_REGISTER_COMPONENT(SpriteRandomizer);

SEVEN_DESCRIBE(GraphicRotation) {
    d.field("isCameraChanging", &GraphicRotation::isCameraChanging, "carried");
    d.field("angle", &GraphicRotation::angle, "tilt about the horizontal axis, degrees");
    d.field("camera", &GraphicRotation::camera, "carried");
}
SEVEN_REGISTER_COMPONENT(GraphicRotation);

SEVEN_DESCRIBE(CollisionController) {
    d.field("showCollsion", &CollisionController::showCollsion, "shows the tile layer on this object");
}
SEVEN_REGISTER_COMPONENT(CollisionController);

SEVEN_DESCRIBE(slotManager) {
    d.field("slotType", &slotManager::slotType);
    d.field("itemType", &slotManager::itemType);
    d.field("isItemInSlot", &slotManager::isItemInSlot);
}
SEVEN_REGISTER_COMPONENT(slotManager);

SEVEN_DESCRIBE(SelfDestruct) {
    d.field("selfdestruct_in", &SelfDestruct::selfdestruct_in, "seconds of game time; 0 never");
}
SEVEN_REGISTER_COMPONENT(SelfDestruct);

namespace {

// The figure a picture changer works on: the linked one, else the one on its own object.
SkeletonAnimation* figureOf(Behaviour& b, Ref<SkeletonAnimation>& link) {
    // The figure found is stored in the caller's own link, so later code can reach it through the
    // same field.
    if (!link) link = Ref<SkeletonAnimation>(b.gameObject().getComponent<SkeletonAnimation>());
    return link.get();
}

// Shows one of `pictures`, drawn over the whole list. False (with one log line) when there is
// nothing to show.
bool showRandomPicture(Behaviour& b, const char* type, Ref<SkeletonAnimation>& link,
                       const std::vector<std::string>& pictures, Random& random) {
    SkeletonAnimation* figure = figureOf(b, link);
    if (!figure || pictures.empty()) {
        log::warning(std::string(type) + " on \"" + b.gameObject().name +
                     "\": " + (figure ? "no pictures to choose from" : "no figure to dress"));
        return false;
    }
    // The empty list was turned away above, so the range has at least one value; 4 pictures give
    // indexes 0 to 3.
    const std::string& pick =
        pictures[static_cast<std::size_t>(random.range(0, static_cast<int>(pictures.size())))];
    Skeleton* s = figure->skeleton();
    // A figure without a skeleton and an unknown skin name end in the same warning.
    if (!s || !s->setSkin(pick)) {
        log::warning(std::string(type) + " on \"" + b.gameObject().name + "\": the figure has no picture \"" +
                     pick + "\"");
        return false;
    }
    figure->applyState();
    return true;
}

// Dressing draws from generators of its own, seeded by where the object stands: a meadow looks
// the same every visit, and scattering grass never shifts the draws the battle makes.
Random placeSeeded(const GameObject& obj, std::uint64_t salt) {
    Vec2 p = obj.position();
    // Uses the float's bit pattern, not its value as an integer: 1.25 and 1.5 would both become 1
    // in a cast and lose their difference. memcpy reads the bits without breaking the aliasing
    // rules.
    auto bits = [](float f) {
        std::uint32_t u = 0;
        std::memcpy(&u, &f, sizeof u);
        return static_cast<std::uint64_t>(u);
    };
    // The salt goes in before the coordinates, so one spot can give separate seeds for separate
    // uses. The multiplication may overflow, which for unsigned numbers wraps by definition and
    // gives the same result each time.
    std::uint64_t h = 1469598103934665603ull ^ salt;
    for (std::uint64_t v : {bits(p.x), bits(p.y)})
        h = (h ^ v) * 1099511628211ull;
    return Random(h);
}

} // namespace

void GrassManager::start() {
    Random pick = placeSeeded(gameObject(), 1);
    // Success also means that `spriteRenderer` is filled in, which the unchecked use at the end of
    // this method depends on.
    if (!showRandomPicture(*this, "GrassManager", spriteRenderer, sprite, pick)) return;
    if (!isVisibilityRandom) return;
    // A second generator with salt 2 keeps the visibility draw apart from the picture draw, which
    // uses salt 1.
    Random vis = placeSeeded(gameObject(), 2);
    randomVisibility = vis.range(0.0f, 1.0f);
    if (randomVisibility >= 1.0f) randomVisibility = 0.0f; // [0, 1), as the tufts expect
    spriteRenderer->setFloatProperty("_Visibility", randomVisibility);
}

void SpriteRandomizer::start() {
    // Salt 3 differs from those of GrassManager, so the two do not share a seed at the same
    // position.
    Random pick = placeSeeded(gameObject(), 3);
    showRandomPicture(*this, "SpriteRandomizer", spriteRenderer, sprite, pick);
}

void GraphicRotation::start() {
    constexpr float kDegToRad = 3.14159265f / 180.0f;
    // The default of -60 degrees has a cosine of 0.5, so a vertical scale of 2 becomes 1. The
    // scale is multiplied in place, so running this twice would squash the object twice.
    gameObject().transform.localScale.y *= std::cos(angle * kDegToRad);
}

void CollisionController::start() {
    auto* layer = gameObject().getComponent<TileMapRenderer>();
    if (!layer) {
        log::warning("CollisionController on \"" + gameObject().name + "\" has no tile layer");
        return;
    }
    // This switches the layer component and not its object, which stays active.
    layer->enabled = showCollsion;
}

void SelfDestruct::start() {
    // Zero is filtered out first, so it is not passed on as a delay.
    if (selfdestruct_in != 0.0f) world().destroy(&gameObject(), selfdestruct_in);
}
