// What a control shows, by the "language-free layout" setting (Settings::iconLabels): with it
// on, every control shows its icon and its text, so a player who cannot read the words still
// knows each control by its picture. With it off, each shows its plain look: thumb controls
// (the on-screen buttons, the action button, the pause button) their icon alone, menu buttons
// their text alone.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/render/drawable.h"

/// On a control. Every frame it compares the setting with what it shows and, when they
/// differ, shows or hides `textParts` (the child "Text" when none are listed) and the text of
/// an OnScreenButton on the same object, and draws `icon` (control_icons.h): at the left of a
/// wide button with the text moved right beside it, else centred (round and square controls,
/// whose text sits under them).
///
/// Scene file keys: "icon" (a control icon name, or empty when the picture is another object),
/// "plain" ("icon" or "text": what shows with the setting off), "textParts", "iconColor",
/// "sortingOrder" (of the drawn icon; put it above the control's plate).
class IconLabel : public seven::Behaviour, public seven::Drawable {
    SEVEN_COMPONENT(IconLabel)
  public:
    std::string icon;
    std::string plain = "text";
    std::vector<seven::Ref<seven::GameObject>> textParts;
    seven::Color iconColor{0.106f, 0.078f, 0.031f, 1.0f};
    int order = 0;

    /// True while the icon shows (the setting is on or the plain look is the icon).
    bool showsIcon() const { return shownIcon_; }
    /// True while the text shows.
    bool showsText() const { return shownText_; }

    void draw(seven::Canvas& canvas) override;
    bool screenSpace() const override { return true; }
    int sortingOrder() const override { return order; }

  protected:
    void start() override;
    void update() override;

  private:
    void apply(bool both);
    struct TextPart {
        seven::Ref<seven::GameObject> obj;
        seven::Vec2 offset, size;
    };
    std::vector<TextPart> parts_;
    std::string buttonLabel_;
    bool applied_ = false;
    bool appliedBoth_ = false;
    bool shownIcon_ = false;
    bool shownText_ = true;
};
