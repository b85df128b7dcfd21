// The player's placement of the on-screen controls (the settings file's "touchLayout") laid
// over where the heads-up display puts them, kept on the screen at every window size.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/settings.h"
#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/ui/ui_rect.h"

/// On the object that holds on-screen controls. At start, on Apply and whenever the screen or
/// its safe area changes size, each control with a placement in the active settings is put
/// where the placement says and sized by its scale; controls without one go back to the place
/// and size the scene gave them. Either way a control that would leave its parent rectangle
/// (the safe area) is pushed back inside it, so a layout made on a wide screen stays on a
/// narrow one; the stored placement is left as it is. Where the scene's places would overlap
/// (a narrow safe area), the controls without a placement are drawn in towards their corners
/// and made smaller, down to 70%, until they do not.
///
/// Scene file keys: "controls" (names of the children it lays out; empty: every child with a
/// UiRect), "titles" (what the layout editor calls each of them, in the same order).
class TouchLayout : public seven::Behaviour {
    SEVEN_COMPONENT(TouchLayout)
  public:
    std::vector<std::string> controls;
    std::vector<std::string> titles;

    /// Lays the active settings' placements over the authored places again.
    void Apply();

    /// The controls it lays out (found at start), in order.
    std::vector<seven::GameObject*> laidOut() const;
    /// What the editor calls control `name`: its title, else the name.
    std::string titleOf(const std::string& name) const;
    /// Moves control `name` so its middle is at `centre` (screen pixels), kept inside, and
    /// stores the placement (measured from the nearest edges) in the active settings. False
    /// for a control it does not lay out.
    bool moveTo(const std::string& name, seven::Vec2 centre);
    /// Sizes control `name` to `scale` times the scene's size, clamped to kTouchScaleMin..
    /// kTouchScaleMax and to what fits its parent rectangle; its middle stays (kept inside).
    /// Stores the placement. False for a control it does not lay out.
    bool resize(const std::string& name, float scale);
    /// The scale control `name` has now (1 without a placement).
    float scaleOf(const std::string& name) const;

    /// The placement that puts a control's middle at `centre` within `area`: for each axis
    /// measured from the near edge (anchor 0 or 1), or from the middle when the centre lies in
    /// the middle third. `k` is the portrait factor the rectangle multiplies offsets by.
    static TouchPlacement placementAt(const seven::Rect& area, seven::Vec2 centre, float k, float scale);

  protected:
    void start() override;
    void update() override;

  private:
    struct Authored {
        seven::Vec2 anchor, pivot, offset, size;
    };
    seven::UiRect* rectOf(const std::string& name) const;
    void place(seven::GameObject& child);
    void store(const std::string& name, float scale);
    bool scenePlacesOverlap() const;
    static constexpr float kMinSqueeze = 0.7f;
    std::map<std::string, Authored> authored_;
    float squeeze_ = 1.0f; ///< Factor on the scene's places and sizes that keeps them apart.
    seven::Rect laidOutFor_;
};
