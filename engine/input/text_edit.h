// Text typing as the platform reports it: typed text (already composed by the system's
// keyboard or input method, UTF-8) and the editing keys, with their key repeats.
#pragma once

#include <string>

namespace seven {

/// One step of typing into a text field.
struct TextEdit {
    enum class Kind {
        Insert,    ///< `text` typed at the caret (UTF-8; may hold several code points)
        Backspace, ///< removes the code point before the caret
        Delete,    ///< removes the code point after the caret
        Left,      ///< caret one code point back
        Right,     ///< caret one code point on
        Home,      ///< caret to the start
        End,       ///< caret to the end
        Submit,    ///< Enter: the text is done
        Cancel     ///< Escape: stop editing, keep the text
    };
    Kind kind = Kind::Insert;
    std::string text;

    static TextEdit insert(std::string t) { return {Kind::Insert, std::move(t)}; }
    static TextEdit key(Kind k) { return {k, {}}; }
};

} // namespace seven
