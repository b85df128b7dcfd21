// Dialogue stories: our own plain story text and the runtime that plays a story line by line.
//
// The story text (content/dialogue/*.txt, UTF-8, LF or CRLF line ends, an optional BOM):
//   == kuzma                 a header starts the story named "kuzma"; it runs until the next
//   Ho there! Mind the ...   header or the end of the text. Every other line is one line of
//   Kuzma's my name, ...     speech, trimmed of surrounding blanks, played in file order.
//   # a note                 lines whose first non-blank character is '#', and blank lines,
//                            are skipped.
// Story names are lower-case letters, digits and '_', unique in the text. Faults, each given
// with its 1-based line number: speech before the first header, a bad or repeated name, a
// story with no line, bytes that are not UTF-8. A text with any fault makes no story.
//
// A story is named from outside as the file's content path and the story name joined by '#':
// "dialogue/home.txt#kuzma". A text holding a single story may be named by its path alone.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace seven::dialogue {

/// One fault of a story text.
struct StoryError {
    int line = 0; ///< 1-based line of the text.
    std::string message;
    /// "line 4: speech before the first \"== name\" header".
    std::string describe() const;
};

/// A story being played: its lines in order and how far it has got.
class Story {
  public:
    /// A story with no lines (it cannot continue).
    Story() = default;
    Story(std::string name, std::vector<std::string> lines)
        : name_(std::move(name)), lines_(std::move(lines)) {}

    /// True while another line follows.
    bool canContinue() const { return next_ < lines_.size(); }
    /// Advances and returns the next line; "" once the story has run out.
    std::string next();

    const std::string& name() const { return name_; }
    const std::vector<std::string>& lines() const { return lines_; }
    /// Lines played so far.
    std::size_t played() const { return next_; }

  private:
    std::string name_;
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

/// Every story of one text, or its faults.
struct StoryText {
    std::vector<Story> stories; ///< In file order; empty when there are faults.
    std::vector<StoryError> errors;

    bool ok() const { return errors.empty(); }
    /// The story of that name, or nullptr.
    const Story* find(std::string_view name) const;
};

/// Reads a story text (never throws; faults are listed with their lines).
StoryText parseStoryText(std::string_view text);

/// The story `name` of `text`, from its first line; an empty `name` takes the text's only
/// story. Nothing, with `errors` filled (the text's faults, or line 0 "no story named ..."),
/// when the text is faulty or has no such story.
std::optional<Story> makeStory(std::string_view text, std::string_view name, std::vector<StoryError>& errors);

/// A story named from outside: "dialogue/home.txt#kuzma" is the file "dialogue/home.txt" and
/// the story "kuzma"; without '#' the story is "".
struct StoryRef {
    std::string file;
    std::string story;
    static StoryRef parse(std::string_view ref);
};

} // namespace seven::dialogue

namespace seven::dialogue {

/// Reads the story `ref` names ("dialogue/home.txt#kuzma") from the content folder
/// `contentDir`. Nothing, with `errors` filled, when the file cannot be read (line 0), the text
/// is faulty or has no such story.
std::optional<Story> loadStory(const std::string& contentDir, std::string_view ref,
                               std::vector<StoryError>& errors);

} // namespace seven::dialogue
