// The touch layout editor of the settings: the player drags the on-screen controls to new
// places, makes the chosen one smaller or bigger (the buttons, or a two-finger pinch), and puts
// them all back with Reset. Works by touch and mouse (drag a control, pinch it, tap the buttons)
// and by keyboard or pad alone (focus a control, Submit picks it up, the arrows move it, Submit
// puts it down).
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/drawable.h"
#include "engine/ui/ui_input.h"

namespace seven {
class World;
}
class TouchLayout;

/// On the "LayoutPanel" of the pause menu. While shown, every control that a TouchLayout of the
/// scene lays out is drawn (touch device or not) but takes no fingers, and gets a handle above
/// it: a button to focus and pick, and something to drag. Every change goes through the
/// TouchLayout (so it stays on the screen) and is saved to the settings file when it is made.
/// Its children "Title" (a Label) name the chosen control and its size. Its other children
/// (the bar of buttons) move up or down together to where they cover no control.
///
/// Pinch: while two fingers are down (read off the touch screen each frame) the chosen control
/// (the one either finger landed on, else the one chosen before) is sized by the change of their
/// distance, within the same limits as Smaller and Bigger; the size is saved when a finger
/// lifts. For the rest of that touch the first finger neither drags nor picks its control.
class TouchLayoutEditor : public seven::Behaviour, public seven::Drawable {
    SEVEN_COMPONENT(TouchLayoutEditor)
  public:
    float scaleStep = 0.1f;  ///< What Smaller and Bigger change the chosen control's scale by.
    float nudgeStep = 16.0f; ///< Logical pixels one arrow press moves a picked-up control.
    int order = 77;          ///< Sorting order of the outlines it draws (scene key "sortingOrder").

    /// The chosen control a step smaller (down to kTouchScaleMin).
    void Smaller();
    /// The chosen control a step bigger (up to kTouchScaleMax or what fits the screen).
    void Bigger();
    /// Every control back where the scene puts it, at its size; saved.
    void ResetLayout();

    /// Chooses control `name` (a handle was pressed or focused).
    void choose(const std::string& name);
    /// A handle was clicked (tap, Enter, the pad's south button): picks the control up so the
    /// arrows move it, or puts it down when it was already picked up.
    void pick(const std::string& name);
    /// The chosen control's name; empty for none.
    const std::string& chosen() const { return chosen_; }
    /// True while a control is picked up (the arrows and the pad move it).
    bool carrying() const { return carrying_; }
    /// True from the moment two fingers pinch until every finger has lifted.
    bool pinchedThisTouch() const { return pinch_.happened; }
    /// Moves the picked-up control one step along `direction` (x and y -1/0/1, y down).
    void nudge(seven::Vec2 direction);
    /// Puts the picked-up control down and saves.
    void putDown();
    /// Moves control `name` so its middle is at `centre` (screen pixels); true when some
    /// TouchLayout lays it out. Not saved until the drag ends (save()).
    bool moveTo(const std::string& name, seven::Vec2 centre);
    /// Writes the settings file.
    void save();

    /// The editor shown in `world`, or nullptr.
    static TouchLayoutEditor* find(seven::World& world);

    void draw(seven::Canvas& canvas) override;
    bool screenSpace() const override { return true; }
    int sortingOrder() const override { return order; }

  protected:
    void onEnable() override;
    void onDisable() override;
    void update() override;

  private:
    struct Handle {
        std::string name;
        seven::Ref<TouchLayout> layout;
        seven::Ref<seven::GameObject> control;
        seven::Ref<seven::GameObject> handle;
        bool reactivated = false; ///< A hidden control the editor showed to place it.
    };
    const Handle* handleOf(const std::string& name) const;
    void setPreview(bool on);
    void follow();
    void showTitle();
    void pinch();

    struct Pinch {
        bool active = false;   ///< Two fingers are sizing the chosen control now.
        bool happened = false; ///< Some pinch began since the screen was last untouched.
        int fingers[2] = {-1, -1};
        float startDistance = 0.0f;
        float startScale = 1.0f;
    };

    struct BarPart {
        seven::Ref<seven::GameObject> obj;
        seven::Vec2 offset;
    };
    void placeBar();

    std::vector<Handle> handles_;
    std::vector<BarPart> bar_;
    std::string chosen_;
    bool carrying_ = false;
    Pinch pinch_;
};

/// The part of a handle that is dragged: moves its control with the pointer, keeping the point
/// that was pressed under it. Made by the editor.
class LayoutHandle : public seven::Behaviour, public seven::DragHandler {
    SEVEN_COMPONENT(LayoutHandle)
  public:
    std::string control; ///< Name of the control it moves.
    seven::Ref<TouchLayoutEditor> editor;

    void onBeginDrag(seven::Vec2 screen) override;
    void onDrag(seven::Vec2 screen) override;
    void onEndDrag(seven::Vec2 screen) override;

  private:
    seven::Vec2 grab_; ///< From the pointer to the control's middle.
};
