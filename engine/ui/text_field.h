// A one-line text field: a caret, typing (UTF-8, from a keyboard or the system's on-screen
// keyboard), backspace and delete by whole code points, and a submit on Enter.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/input/text_edit.h"
#include "engine/render/drawable.h"
#include "engine/ui/button.h"

namespace seven {

class Label;

/// Shows `text` in its `label` (or `placeholder` in `placeholderColor` while the text is empty)
/// and draws a blinking caret while editing. A press on its UiRect, or Submit while it has the
/// keyboard/pad focus (UiInput), starts editing: the platform's text input is turned on through
/// EngineContext::textInput, so a touch device shows its on-screen keyboard. Editing stops on
/// Enter (a submit), Escape, a press elsewhere, EndEdit, or when the field is hidden; only one
/// field of a world edits at a time.
///
/// The text is always valid UTF-8 without control characters and at most `maxChars` code points
/// (0: no limit): typed and set texts are cleaned and cut to that.
///
/// Scene file keys: "text", "placeholder", "maxChars", "label" (the Label object),
/// "textColor", "placeholderColor", "caretColor", "interactable", "onSubmit" (bindings in the
/// Button's "onClick" form). Operations: "BeginEdit", "EndEdit", "Clear", "SetText" (text),
/// "Submit".
class TextField : public Behaviour, public Drawable {
    SEVEN_COMPONENT(TextField)
  public:
    std::string text;
    std::string placeholder;
    int maxChars = 0; ///< Longest text in code points; 0 for no limit.
    Ref<Label> label; ///< Shows the text; the field colours it.
    Color textColor = Color::hex(0xf4ecd8);
    Color placeholderColor = Color::hex(0xb8a888);
    Color caretColor = Color::hex(0xffe39a);
    bool interactable = true; ///< Takes presses and focus.
    std::vector<ButtonBinding> onSubmit;

    /// Starts editing: caret at the end, the platform's text input on. Nothing while not
    /// interactable or hidden. Ends editing on every other field of the world.
    void beginEdit();
    /// Stops editing (the text stays) and turns the platform's text input off.
    void endEdit();
    /// Empties the text (a change).
    void clear();
    /// Replaces the text (cleaned, cut to maxChars); the caret goes to the end. A change when it differs.
    void setText(const std::string& value);
    /// Runs the submit bindings and listeners with the current text, then stops editing.
    void submit();

    /// Applies one step of typing; ignored unless editing. Insert cleans the text and stops at
    /// maxChars (whole code points), Backspace/Delete remove one code point.
    void apply(const TextEdit& edit);

    bool editing() const { return editing_; }
    /// Has the keyboard/pad focus (set by UiInput); its Image draws a ring around it.
    bool focused() const { return focused_; }
    void setFocused(bool on) { focused_ = on; }
    /// The caret, in code points from the start of the text.
    std::size_t caret() const { return caret_; }

    /// Called with the text after every change (typing, Clear, SetText).
    void addChangeListener(std::function<void(const std::string&)> listener);
    /// Called with the text on every submit, after the bindings.
    void addSubmitListener(std::function<void(const std::string&)> listener);

    void awake() override;
    void update() override;
    void onDisable() override;
    void draw(Canvas& canvas) override;
    bool screenSpace() const override { return true; }
    int sortingOrder() const override;

  private:
    void changed();
    void showText();
    void normalise();
    std::vector<std::function<void(const std::string&)>> changeListeners_, submitListeners_;
    std::vector<std::string> warned_;
    std::size_t caret_ = 0; // code points
    bool editing_ = false;
    bool focused_ = false;
    double blinkFrom_ = 0.0; // unscaled time the caret last showed solid
};

} // namespace seven
