// The skin list: splitting any text and joining the names gives the text back, less a leading
// byte-order mark and trailing line breaks.
#include "data/skin_list.h"
#include "tests/fuzz/fuzz_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string t = fuzz::text(data, size);
    std::vector<std::string> names = splitSkinList(t);
    if (names.empty()) std::abort();
    if (t.rfind("\xEF\xBB\xBF", 0) == 0) t.erase(0, 3);
    while (!t.empty() && (t.back() == '\n' || t.back() == '\r'))
        t.pop_back();
    if (joinSkinList(names) != t) std::abort();
    return 0;
}
