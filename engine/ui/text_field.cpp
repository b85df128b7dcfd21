/*
 * Keeps a string, a caret counted in code points and an editing flag in step, and shows them
 * through a Label and a caret bar drawn on the canvas. beginEdit() and endEdit() switch the
 * platform's text input on and off, and in between apply() takes typing one step at a time.
 * Changes made by typing, clear() or setText() go through changed(), which refreshes the label,
 * restarts the blink and calls the listeners. Other code can write `text` directly, so normalise()
 * runs again when editing begins and at each typing step.
 */
#include "engine/ui/text_field.h"

#include <cmath>

#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/utf8.h"
#include "engine/core/world.h"
#include "engine/render/canvas.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_rect.h"

namespace seven {

SEVEN_DESCRIBE(TextField) {
    d.field("text", &TextField::text, "the typed text (UTF-8)");
    d.field("placeholder", &TextField::placeholder, "shown while the text is empty");
    d.field("maxChars", &TextField::maxChars, "longest text in code points; 0 for no limit");
    d.field("label", &TextField::label, "the Label that shows the text").required();
    d.field("textColor", &TextField::textColor);
    d.field("placeholderColor", &TextField::placeholderColor);
    d.field("caretColor", &TextField::caretColor);
    d.field("interactable", &TextField::interactable, "takes presses and focus");
    d.field("onSubmit", &TextField::onSubmit, "operations called when Enter ends the typing");
    d.op("BeginEdit", &TextField::beginEdit, "starts typing (the on-screen keyboard shows)");
    d.op("EndEdit", &TextField::endEdit, "stops typing, keeping the text");
    d.op("Clear", &TextField::clear, "empties the text");
    d.op("SetText", &TextField::setText, "replaces the text");
    d.op("Submit", &TextField::submit, "runs onSubmit with the text and stops typing");
    d.afterLoad(&TextField::normalise);
}
SEVEN_REGISTER_COMPONENT(TextField);

namespace {
constexpr double kBlink = 0.53; // seconds the caret shows, then hides
}

void TextField::normalise() {
    // Cleaned before it is cut, so that characters which are dropped do not use up the limit.
    std::string t = utf8::clean(text);
    if (maxChars > 0) t = utf8::cut(t, static_cast<std::size_t>(maxChars));
    text = std::move(t);
    if (maxChars < 0) maxChars = 0;
    std::size_t n = utf8::count(text);
    // Text set directly may be shorter than before: a caret at 8 in a text of 5 moves to 5.
    if (caret_ > n) caret_ = n;
}

void TextField::awake() {
    normalise();
    caret_ = utf8::count(text);
    showText();
}

void TextField::update() {
    // The label follows the text even when code set `text` directly.
    showText();
}

void TextField::onDisable() {
    endEdit();
}

void TextField::showText() {
    Label* l = label.get();
    if (!l) return;
    bool empty = text.empty();
    const std::string& shown = empty ? placeholder : text;
    if (l->text != shown) l->text = shown;
    l->color = empty ? placeholderColor : textColor;
}

// The other fields end first, so their hook(false) comes before this field's hook(true). The other
// way round, the shared text input would be left off.
void TextField::beginEdit() {
    if (!interactable || !gameObject().activeInHierarchy()) return;
    // One caret in the world: the others stop.
    for (auto& o : world().objects())
        if (auto* f = o->getComponent<TextField>(); f && f != this && f->editing_) f->endEdit();
    normalise();
    caret_ = utf8::count(text);
    blinkFrom_ = world().time.unscaledTime;
    // A field already being edited only gets its caret and blink reset; the hook is not called
    // twice.
    if (editing_) return;
    editing_ = true;
    if (auto& hook = world().context().textInput) {
        Rect r = UiRect::rectOf(gameObject());
        hook(true, r.min, r.size);
    }
}

void TextField::endEdit() {
    // Makes the call harmless on an idle field, which onDisable() and submit() rely on.
    if (!editing_) return;
    editing_ = false;
    if (auto& hook = world().context().textInput) hook(false, {}, {});
}

void TextField::changed() {
    showText();
    blinkFrom_ = world().time.unscaledTime;
    auto listeners = changeListeners_;
    for (auto& l : listeners)
        l(text);
}

void TextField::clear() {
    setText("");
}

void TextField::setText(const std::string& value) {
    std::string before = text;
    text = value;
    normalise();
    caret_ = utf8::count(text);
    // Compared after normalising: with maxChars 3 and the text "abc", setting "abcd" is no change
    // and calls no listener.
    if (text != before) changed();
}

void TextField::submit() {
    // Copies are taken first because a binding or listener may clear the text or alter the lists.
    // Editing ends before they run, so one that starts editing again is not undone here.
    std::vector<ButtonBinding> bindings = onSubmit;
    auto listeners = submitListeners_;
    std::string value = text;
    endEdit();
    for (auto& b : bindings)
        runBinding(gameObject(), b, warned_);
    for (auto& l : listeners)
        l(value);
}

void TextField::apply(const TextEdit& edit) {
    if (!editing_) return;
    normalise();
    // The caret counts code points but the string is edited by bytes: after "é", caret 1 is byte
    // 2.
    std::size_t at = utf8::offsetOf(text, caret_);
    std::size_t count = utf8::count(text);
    using K = TextEdit::Kind;
    switch (edit.kind) {
    case K::Insert: {
        std::string add = utf8::clean(edit.text);
        if (maxChars > 0) {
            auto limit = static_cast<std::size_t>(maxChars);
            // With a limit of 10 and 8 present, 2 more fit. The test keeps the unsigned
            // subtraction from wrapping.
            add = utf8::cut(add, limit > count ? limit - count : 0);
        }
        if (add.empty()) return;
        text.insert(at, add);
        caret_ += utf8::count(add);
        changed();
        return;
    }
    case K::Backspace: {
        if (caret_ == 0) return;
        // In "aé" with the caret at 2, `at` is 3 and `from` is 1, so both bytes of the last
        // character go.
        std::size_t from = utf8::previous(text, at);
        text.erase(from, at - from);
        --caret_;
        changed();
        return;
    }
    case K::Delete: {
        if (caret_ >= count) return;
        text.erase(at, utf8::next(text, at) - at);
        changed();
        return;
    }
    case K::Left:
        if (caret_ > 0) --caret_;
        break;
    case K::Right:
        if (caret_ < count) ++caret_;
        break;
    case K::Home:
        caret_ = 0;
        break;
    case K::End:
        caret_ = count;
        break;
    case K::Submit:
        submit();
        return;
    case K::Cancel:
        endEdit();
        return;
    }
    // Reached only by the caret moves, so that the caret shows solid as it travels.
    blinkFrom_ = world().time.unscaledTime;
}

void TextField::addChangeListener(std::function<void(const std::string&)> listener) {
    if (listener) changeListeners_.push_back(std::move(listener));
}

void TextField::addSubmitListener(std::function<void(const std::string&)> listener) {
    if (listener) submitListeners_.push_back(std::move(listener));
}

int TextField::sortingOrder() const {
    // Over its label, so the caret is never hidden under the text.
    const Label* l = label.get();
    return l ? l->order + 1 : 1;
}

void TextField::draw(Canvas& canvas) {
    if (!editing_) return;
    // The phase runs from 0 to 1.06 and the caret shows in the first half: 0.7 s after a restart
    // it is hidden, at 1.2 s the phase is 0.14 and it shows.
    double phase = std::fmod(world().time.unscaledTime - blinkFrom_, 2.0 * kBlink);
    if (phase >= kBlink) return;
    Label* l = label.get();
    Rect r = l ? UiRect::rectOf(l->gameObject()) : UiRect::rectOf(gameObject());
    float size = l ? l->fontSize : 24.0f;
    // The caret sits after the text before it on the label's single line.
    std::string before = text.substr(0, utf8::offsetOf(text, caret_));
    float full = canvas.textWidth(text, size);
    float x = r.min.x;
    // Finds where the text starts: in a rect 200 wide from x = 0, a text 80 wide starts at 0, at
    // 60 when align is 1 and at 120 when it is 2.
    int align = l ? l->align : 0;
    if (align == 1)
        x = r.center().x - full * 0.5f;
    else if (align == 2)
        x = r.max().x - full;
    x += canvas.textWidth(before, size);
    float top = r.center().y - size * 0.5f;
    std::vector<Vertex> v;
    shapes::rect(v, {x, top + size * 0.08f}, {x + 2.0f, top + size * 0.96f}, caretColor);
    canvas.screenTriangles(v.data(), static_cast<int>(v.size()));
}

} // namespace seven
