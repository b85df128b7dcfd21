/*
 * Breaks a text into lines and draws them as a block centred vertically in the object's rectangle.
 * draw() calls wrapText only when the text, size, wrap width or wrap flag differs from the last
 * layout, and reuses the stored lines otherwise. Alignment and colours do not affect the breaks,
 * so they are applied at each draw without a new layout.
 */
#include "engine/ui/label.h"

#include "engine/core/describe.h"

#include "engine/render/canvas.h"
#include "engine/ui/ui_rect.h"

namespace seven {

SEVEN_DESCRIBE(Label) {
    d.field("text", &Label::text);
    d.field("fontSize", &Label::fontSize, "Line height in pixels.");
    d.field("color", &Label::color);
    d.field("align", &Label::align, "where lines sit in the rectangle").names({"Left", "Center", "Right"});
    d.field("outline", &Label::outline);
    d.field("wrap", &Label::wrap);
    d.field("outlineColor", &Label::outlineColor);
    d.field("enabled", &Label::enabled, "Drawn only when set.");
    d.field("sortingOrder", &Label::order,
            "Sorting order among user-interface drawables (scene key \"sortingOrder\").");
}

SEVEN_REGISTER_COMPONENT(Label);

// Fills lines greedily, one paragraph at a time. A paragraph that fits keeps its spaces as
// written, while in a wrapped one runs of spaces shrink to one. Even an empty text gives one
// (empty) line.
std::vector<std::string> wrapText(Canvas& canvas, const std::string& text, float size, float maxWidth) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // The `<=` lets an empty last paragraph through: for "a\n", of size 2, the pass at start 2
    // adds an empty line and start 3 ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string para = text.substr(start, end - start);
        if (maxWidth <= 0.0f || canvas.textWidth(para, size) <= maxWidth) {
            lines.push_back(std::move(para));
        } else {
            std::string line;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t sp = para.find(' ', i);
                if (sp == std::string::npos) sp = para.size();
                std::string word = para.substr(i, sp - i);
                i = sp + 1;
                if (word.empty()) continue;
                std::string candidate = line.empty() ? word : line + " " + word;
                // With a limit of 100, words of 40 and spaces of 10, two words make 90 and stay
                // together; a third would make 140 and opens the next line. The test for an empty
                // line lets a word wider than the limit stand alone with no blank line before it.
                if (!line.empty() && canvas.textWidth(candidate, size) > maxWidth) {
                    lines.push_back(std::move(line));
                    line = std::move(word);
                } else {
                    line = std::move(candidate);
                }
            }
            // The last line is still open when the words run out.
            lines.push_back(std::move(line));
        }
        start = end + 1;
    }
    return lines;
}

void Label::draw(Canvas& canvas) {
    if (!enabled || text.empty() || fontSize <= 0.0f) return;
    Rect r = UiRect::rectOf(gameObject());
    // Width 0 makes wrapText break at "\n" only, and keeps a resized rectangle from causing a new
    // layout while `wrap` is off.
    float width = wrap ? r.size.x : 0.0f;
    // The stored size starts at -1 and fontSize is above 0 here, so the first draw always lays
    // out.
    if (text != laidText_ || fontSize != laidSize_ || width != laidWidth_ || wrap != laidWrap_) {
        lines_ = wrapText(canvas, text, fontSize, width);
        laidText_ = text;
        laidSize_ = fontSize;
        laidWidth_ = width;
        laidWrap_ = wrap;
    }
    TextAlign a = align == 1 ? TextAlign::Center : align == 2 ? TextAlign::Right : TextAlign::Left;
    float x = a == TextAlign::Center ? r.center().x : a == TextAlign::Right ? r.max().x : r.min.x;
    // Three lines of 24 around a centre of y = 300 start at 300 - 36 = 264, then 288 and 312.
    float top = r.center().y - fontSize * static_cast<float>(lines_.size()) * 0.5f;
    // An outline one to two pixels wide reads at any size.
    float d = fontSize >= 32.0f ? 2.0f : 1.0f;
    Color oc = outlineColor;
    // The outline fades with the text: 0.8 under a text alpha of 0.5 becomes 0.4.
    oc.a *= color.a;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        // Empty lines are not drawn but keep their height, since the position comes from `i`.
        if (lines_[i].empty()) continue;
        Vec2 pos{x, top + fontSize * static_cast<float>(i)};
        if (outline)
            canvas.screenTextOutlined(lines_[i], pos, fontSize, color, oc, d, a);
        else
            canvas.screenText(lines_[i], pos, fontSize, color, a);
    }
}

} // namespace seven
