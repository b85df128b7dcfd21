// Pointer input for the user interface: the application feeds mouse and touch here.
#pragma once

#include "engine/core/math.h"
#include "engine/core/ref.h"

namespace seven {

class World;
class GameObject;
class Component;
class Button;
class PointerEvents;

/// A component that wants to be dragged (inherit it next to Component). The drag begins on
/// the first move of more than a few pixels after a press on its object or a child of it.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(Vec2 screen) {} ///< Screen pixels of the press that began it.
    virtual void onDrag(Vec2 screen) {}      ///< Every move while dragged.
    virtual void onEndDrag(Vec2 screen) {}   ///< The pointer was released.
};

/// A drag handler on an object of the world (no UiRect): it takes a press that the interface
/// left alone when the press lands on it, by its own test of the screen point.
class WorldDragHandler : public DragHandler {
  public:
    virtual bool takesPress(World& world, Vec2 screen) const = 0;
};

/// One pointer over the user interface. A press goes to the topmost element under it that
/// takes presses (a shown Image with raycastTarget, a Button, PointerEvents or a DragHandler), in the
/// order the interface is drawn; that element's nearest Button (on it or a parent) is held
/// down and clicks when the pointer is released inside the same button. Elements above a
/// button block it.
class UiInput {
  public:
    /// The pointer went down at `screen` (logical screen pixels). True when the interface took it.
    bool pointerDown(World& world, Vec2 screen);
    /// The pointer moved while down (drags).
    void pointerMove(World& world, Vec2 screen);
    /// The pointer went up at `screen`: clicks the held button when still inside it.
    void pointerUp(World& world, Vec2 screen);
    /// Where the pointer is now, pressed or not (a mouse every frame, a finger while down):
    /// the PointerEvents nearest above the topmost element under it gets its enter, the one
    /// it was over before its exit.
    void pointerHover(World& world, Vec2 screen);
    /// The pointer is over nothing any more (a finger lifted, the mouse left the window).
    void pointerLeave();
    /// True while a press is held on a button or a drag is going on.
    bool busy() const;

    /// The object under `screen` that takes presses, topmost first; nullptr over nothing.
    static GameObject* hitTest(World& world, Vec2 screen);

  private:
    Ref<Button> held_;
    Ref<PointerEvents> hovered_;
    Ref<Component> dragTarget_;
    Vec2 downAt_;
    bool down_ = false;
    bool dragging_ = false;
};

} // namespace seven
