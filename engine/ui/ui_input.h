// Pointer input for the user interface: the application feeds mouse and touch here.
#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/text_edit.h"

namespace seven {

namespace input {
class InputSystem;
}
class World;
class GameObject;
class Component;
class Button;
class PointerEvents;
class TextField;

/// A component that wants to be dragged (inherit it next to Component). The drag begins on
/// the first move of more than a few pixels after a press on its object or a child of it.
class DragHandler {
  public:
    virtual ~DragHandler() = default;
    virtual void onBeginDrag(Vec2 screen) {} ///< Screen pixels of the press that began it.
    virtual void onDrag(Vec2 screen) {}      ///< Every move while dragged.
    virtual void onEndDrag(Vec2 screen) {}   ///< The pointer was released.
};

/// One pointer, and the keyboard/pad focus, over the user interface.
///
/// Pointer: a press goes to the topmost element under it that takes presses (a shown Image
/// with raycastTarget, a Button, a TextField, PointerEvents or a DragHandler), in the order the
/// interface is drawn; parts of a ScrollList outside its rectangle take none. That element's
/// nearest Button (on it or a parent) is held down and clicks when the pointer is released
/// inside the same button; a drag that begins lets the button go without a click. A release
/// on the TextField pressed starts its editing; a press anywhere else ends it.
///
/// Focus (keyboard and pad): navigate() moves it to the nearest selectable in a direction
/// (an interactable Button or TextField, shown and not covered by something above it), the
/// first press choosing the topmost one; submit() clicks the focused button or starts typing
/// in the focused field; a focused child of a ScrollList is scrolled into view; PointerEvents
/// on the focused object get their enter and, when the focus leaves, their exit.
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

    /// Moves the focus towards `direction` (screen pixels, y down: {0,-1} is up). Without a
    /// focus, or with one gone, it takes the topmost-leftmost selectable. False when nothing
    /// could take it.
    bool navigate(World& world, Vec2 direction);
    /// Tab: the focus goes to the next selectable in reading order (top to bottom, left to
    /// right), or the previous one with `backwards`, wrapping round. False when there is none.
    bool focusNext(World& world, bool backwards = false);
    /// Submit (Enter, the pad's south button): clicks the focused button or starts editing the
    /// focused text field. False with no focus (the key is free for other uses).
    bool submit(World& world);
    /// Cancel: ends the typing in a field, else clears the focus. False when there was neither.
    bool cancel(World& world);
    /// Gives the focus to `obj` (a selectable, or nullptr for none); scrolls it into view.
    void setFocus(World& world, GameObject* obj);
    /// The focused object; nullptr for none (or once it was removed or hidden).
    GameObject* focused() const;
    /// The mouse wheel over `screen`: the ScrollList under it (or above what is under it) moves
    /// by `notches`. True when a list took it.
    bool scroll(World& world, Vec2 screen, float notches);
    /// Typing for the field being edited. True when a field took it.
    bool textEdit(World& world, const TextEdit& edit);
    /// The text field of `world` being edited (typing goes there); nullptr for none.
    static TextField* editingField(World& world);

    /// This frame's keys and pad buttons over the interface: `typed` goes to the field being
    /// edited, whose keys they are (nothing else is read then); otherwise Tab / Shift+Tab and the
    /// pad's d-pad move the focus, the arrow keys too once something has it (they also walk the
    /// hero), Enter and the pad's south button submit, Escape and east cancel.
    void handleKeys(World& world, const input::InputSystem& in, const std::vector<TextEdit>& typed);

    /// Interactable Buttons and TextFields that can take the focus now, in draw order.
    static std::vector<GameObject*> selectables(World& world);

    /// The object under `screen` that takes presses, topmost first; nullptr over nothing.
    static GameObject* hitTest(World& world, Vec2 screen);

  private:
    void focusOn(World& world, GameObject* obj);
    Ref<GameObject> focus_;
    Ref<TextField> pressedField_;
    Ref<Button> held_;
    Ref<PointerEvents> hovered_;
    Ref<Component> dragTarget_;
    Vec2 downAt_;
    bool down_ = false;
    bool dragging_ = false;
};

} // namespace seven
