#include "data/skin_list.h"

std::vector<std::string> splitSkinList(std::string_view text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (;;) {
        std::size_t sep = text.find(';', start);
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
