// Drawing a scene: the world through the main camera, then the user interface on top.
#pragma once

#include <vector>

#include "engine/core/math.h"

namespace seven {

class World;
class Canvas;
class Component;
class Drawable;

/// A drawable with the component that carries it; screen drawables under a ClipArea carry
/// the rectangle they are cut to.
struct DrawItem {
    Component* component;
    Drawable* drawable;
    bool clipped = false;
    Vec2 clipMin, clipSize;
};

/// Draws one frame of `world` onto `canvas`:
///   1. the canvas camera is set from the main camera (Camera::main), whose background
///      colour fills the screen and whose shake offset is used up;
///   2. world drawables of active objects, by (object layer, sortingOrder, higher y first so
///      lower objects overlap upper ones, then creation order);
///   3. screen-space drawables of active objects by sortingOrder, then hierarchy order
///      (parents before children, roots in scene order), each cut to the ClipAreas above it.
/// What lies wholly under a closed ScreenMask (enabled, amount 1, opaque, not clipped) is left
/// out: the world drawables and the screen drawables below the mask; the picture is the same.
/// `drawCovered` draws them all the same, to warm the draws of a picture not seen yet (its
/// textures, text pictures and the renderer's first draws). Returns true when something was
/// left out under a cover.
bool renderScene(World& world, Canvas& canvas, bool drawCovered = false);

/// The world drawables of active objects in draw order (step 2 above).
void collectWorldDrawables(World& world, std::vector<DrawItem>& out);
/// The screen-space drawables of active objects in draw order (step 3 above); the last is topmost.
void collectScreenDrawables(World& world, std::vector<DrawItem>& out);

} // namespace seven
