#include "engine/serial/record_reader.h"

namespace seven::serial {

namespace {

// The deepest nesting of arrays and objects in `text`, outside strings, stopping as soon as it
// passes `limit`. One pass over the bytes: the parser's own callback, which could say the
// same, makes an array of objects quadratic in the installed library. Text that is not JSON
// is left for the parser to reject.
bool nestedWithin(const std::string& text, int limit) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i; // the escaped character cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > limit) return false;
            break;
        case ']':
        case '}':
            --depth;
            break;
        default:
            break;
        }
    }
    return true;
}

} // namespace

bool parseJson(const std::string& text, nlohmann::json& out, std::string* error) {
    // Checked before parsing: the parser keeps its own stack, but destroying a deep value
    // recurses, and deep input has no business in a save or content file.
    if (!nestedWithin(text, kMaxDepth)) {
        if (error) *error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    }
    try {
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return false;
    }
}

} // namespace seven::serial
