/*
 * Turns story text into playable stories and plays them one line at a time. loadStory splits a
 * reference into file and story name, reads the file whole and hands the text to makeStory, which
 * parses all of it before picking one story. Faults are gathered rather than stopping at the
 * first, and one fault anywhere keeps back every story of the text. Failure travels as an empty
 * optional plus the caller's error list, which is replaced on failure and left untouched on
 * success.
 */
#include "engine/dialogue/story.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/core/utf8.h"

namespace seven::dialogue {

namespace {

// The result is a view into the caller's characters, so it lives no longer than they do. Counting
// '\r' as blank is what makes CRLF text read the same as LF text.
std::string_view trim(std::string_view s) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; };
    while (!s.empty() && blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && blank(s.back()))
        s.remove_suffix(1);
    return s;
}

// Compares against ASCII ranges, so the result does not depend on the locale.
bool goodName(std::string_view n) {
    if (n.empty()) return false;
    for (char c : n)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

} // namespace

std::string StoryError::describe() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

std::string Story::next() {
    // The check keeps the index in range and stops next_ at the line count, so played() stays
    // right however often this is called at the end.
    if (!canContinue()) return {};
    return lines_[next_++];
}

const Story* StoryText::find(std::string_view name) const {
    for (const Story& s : stories)
        if (s.name() == name) return &s;
    return nullptr;
}

StoryText parseStoryText(std::string_view text) {
    StoryText out;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    struct Open {
        std::string name;
        int headerLine = 0;
        std::vector<std::string> lines;
    };
    std::vector<Open> open;
    auto fault = [&out](int line, std::string message) { out.errors.push_back({line, std::move(message)}); };
    int lineNo = 0;
    std::size_t pos = 0;
    // With "a\nb" the passes see "a" and "b"; the last one sets pos to 4, past the size of 3,
    // which ends the loop.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        if (end == text.size() && raw.empty()) break; // the text ended with a line break
        if (!utf8::valid(raw)) {
            fault(lineNo, "the text is not UTF-8");
            continue;
        }
        std::string_view line = trim(raw);
        // Runs on the trimmed line, so indented notes and headers are recognised too.
        if (line.empty() || line.front() == '#') continue;
        if (line.substr(0, 2) == "==") {
            std::string_view name = trim(line.substr(2));
            if (!goodName(name)) {
                fault(lineNo,
                      "bad story name \"" + std::string(name) + "\" (lower-case letters, digits and '_')");
            } else {
                bool repeated = false;
                for (const Open& o : open)
                    if (o.name == name) {
                        fault(lineNo, "the story \"" + std::string(name) + "\" is already named on line " +
                                          std::to_string(o.headerLine));
                        repeated = true;
                    }
                if (!repeated) {
                    // The header's line number is kept for the repeated-name and no-line faults.
                    open.push_back({std::string(name), lineNo, {}});
                    continue;
                }
            }
            // A faulty header still ends the story before it; its lines go nowhere.
            open.push_back({"", lineNo, {}});
            continue;
        }
        if (open.empty()) {
            fault(lineNo, "speech before the first \"== name\" header");
            continue;
        }
        open.back().lines.emplace_back(line);
    }
    // Entries with an empty name stand for faulty headers, which have been reported already.
    for (const Open& o : open)
        if (!o.name.empty() && o.lines.empty())
            fault(o.headerLine, "the story \"" + o.name + "\" has no line");
    // Reached by an empty text or one of only blanks and notes.
    if (open.empty() && out.errors.empty()) fault(0, "the text holds no story");
    if (!out.ok()) {
        // Faults in file order, as an author reads them.
        std::stable_sort(out.errors.begin(), out.errors.end(),
                         [](const StoryError& a, const StoryError& b) { return a.line < b.line; });
        return out;
    }
    for (Open& o : open)
        out.stories.emplace_back(std::move(o.name), std::move(o.lines));
    return out;
}

std::optional<Story> makeStory(std::string_view text, std::string_view name,
                               std::vector<StoryError>& errors) {
    StoryText parsed = parseStoryText(text);
    if (!parsed.ok()) {
        errors = std::move(parsed.errors);
        return std::nullopt;
    }
    if (name.empty()) {
        if (parsed.stories.size() == 1) return parsed.stories.front();
        errors = {
            {0, "the text holds " + std::to_string(parsed.stories.size()) + " stories; name one after '#'"}};
        return std::nullopt;
    }
    if (const Story* s = parsed.find(name)) return *s;
    errors = {{0, "no story named \"" + std::string(name) + "\""}};
    return std::nullopt;
}

StoryRef StoryRef::parse(std::string_view ref) {
    StoryRef out;
    // Splits at the last '#', so "a#b.txt#kuzma" gives the file "a#b.txt" and the story "kuzma".
    std::size_t hash = ref.rfind('#');
    if (hash == std::string_view::npos) {
        out.file = std::string(trim(ref));
        return out;
    }
    out.file = std::string(trim(ref.substr(0, hash)));
    out.story = std::string(trim(ref.substr(hash + 1)));
    return out;
}

std::optional<Story> loadStory(const std::string& contentDir, std::string_view ref,
                               std::vector<StoryError>& errors) {
    StoryRef r = StoryRef::parse(ref);
    if (r.file.empty()) {
        errors = {{0, "no story file named"}};
        return std::nullopt;
    }
    std::string path = contentDir.empty() ? r.file : contentDir + "/" + r.file;
    // Binary mode hands the bytes to the parser unchanged, line ends included.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    if (in) text << in.rdbuf();
    if (!in) {
        errors = {{0, "cannot read " + r.file}};
        return std::nullopt;
    }
    return makeStory(text.str(), r.story, errors);
}

} // namespace seven::dialogue
