// The dialogue story text: any text either gives stories whose lines play out in order, or
// faults that each name a line of the text; it never throws or reads past the text.
#include <algorithm>

#include "engine/dialogue/story.h"
#include "tests/fuzz/fuzz_env.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace seven::dialogue;
    std::string t = fuzz::text(data, size);
    StoryText parsed = parseStoryText(t);
    const int lines = static_cast<int>(std::count(t.begin(), t.end(), '\n')) + 1;
    if (!parsed.ok()) {
        if (!parsed.stories.empty()) std::abort();
        for (const StoryError& e : parsed.errors)
            if (e.line < 0 || e.line > lines) std::abort();
        return 0;
    }
    for (Story s : parsed.stories) {
        if (parsed.find(s.name()) == nullptr) std::abort();
        std::size_t n = 0;
        while (s.canContinue()) {
            if (s.next() != s.lines()[n]) std::abort();
            ++n;
        }
        if (n != s.lines().size() || !s.next().empty()) std::abort();
    }
    return 0;
}
