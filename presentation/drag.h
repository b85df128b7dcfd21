// Things the player can drag: an element of the interface (DragAndDropCanvas) and an object of
// the world (Draggable), each following the pointer while held.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/ui/ui_input.h"

namespace seven {
class Image;
class UiRect;
} // namespace seven

/// An element of the interface that follows the pointer while dragged, two-thirds see-through
/// so what lies under it shows; its rectangle, transform and image are its own.
class DragAndDropCanvas : public seven::Behaviour, public seven::DragHandler {
    SEVEN_COMPONENT(DragAndDropCanvas)
  public:
    seven::Ref<seven::UiRect> rectTransform; ///< Found on the first frame.
    seven::Ref<seven::Image> image;          ///< Found on the first frame.

    void onBeginDrag(seven::Vec2 screen) override;
    void onDrag(seven::Vec2 screen) override;
    void onEndDrag(seven::Vec2 screen) override;

  protected:
    void start() override;

  private:
    void find();
};

/// An object of the world dragged with the pointer: pressed, it keeps its offset from the
/// pointer's world point and follows it. Takes presses within `radius` of its position.
class Draggable : public seven::Behaviour, public seven::WorldDragHandler {
    SEVEN_COMPONENT(Draggable)
  public:
    seven::Vec2 mousePositionOffset; ///< From the pointer's world point to the object.
    float radius = 0.8f;             ///< World units around the object that take a press.

    /// Whether a press at `screen` lands within `radius` of the object.
    bool takesPress(seven::World& world, seven::Vec2 screen) const override;

    void onBeginDrag(seven::Vec2 screen) override;
    void onDrag(seven::Vec2 screen) override;

  protected:
    void update() override;

  private:
    bool toWorld(seven::Vec2 screen, seven::Vec2& out);
};
