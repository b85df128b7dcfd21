/*
 * Converts between the semicolon-separated look text and an ordered list of names, copying each
 * piece so the list does not depend on the text it was cut from.
 */
#include "data/skin_list.h"

std::vector<std::string> splitSkinList(std::string_view text) {
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) text.remove_prefix(kBom.size());
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        std::size_t sep = text.find(';', start);
        // The rest after the last separator is added even when empty, so "a;" gives "a" and "".
        if (sep == std::string_view::npos) {
            names.emplace_back(text.substr(start));
            return names;
        }
        names.emplace_back(text.substr(start, sep - start));
        start = sep + 1;
    }
}

std::string joinSkinList(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ';';
        out += names[i];
    }
    return out;
}
