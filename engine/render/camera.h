// The view onto the world: its object's position is the view centre.
#pragma once

#include "engine/core/descriptor.h"
#include "engine/core/math.h"

namespace seven {

class Canvas;

/// An orthographic 2D camera. The render pass uses the active camera of the greatest `depth`;
/// among equals the one on the object tagged "MainCamera", else the one active the longest.
/// A camera is on the world's list of active cameras (World::activeCameras) while its object is
/// active in the scene.
class Camera : public Component {
    SEVEN_COMPONENT(Camera)
  public:
    float orthographicHeight = 12.0f;             ///< World units visible from the bottom to the top.
    Color backgroundColor = Color::hex(0x1f2a1c); ///< Fills the screen before the world is drawn.
    Vec2 shakeOffset; ///< World offset of the view for the next rendered frame only.
    int depth = 0;    ///< An active camera of greater depth takes the view.

    /// Screen pixel (logical screen, y down) to world point, without the shake.
    Vec2 screenToWorld(Vec2 screen) const;
    /// World point to screen pixel (logical screen, y down), without the shake.
    Vec2 worldToScreen(Vec2 world) const;
    /// Puts this camera's view on the canvas and uses up the shake offset.
    void applyTo(Canvas& canvas);

    /// The camera the render pass uses in `world`, or nullptr. Walks the active cameras only.
    static Camera* main(World& world);

    void onActiveChanged(bool active) override;
    void onRemoved() override;
};

} // namespace seven
