/*
 * Turns a text script into timed events and replays them against the input system. parse splits
 * the text into lines, checks each command and sorts the accepted events by time; load feeds it a
 * file's contents. apply then moves next_ through the sorted list, queuing control writes or
 * calling the click and tap callbacks for the events that are due. The writes use the default
 * Device source, so scripted input also changes the last used scheme. tapHeld_ carries a tap over
 * to the next call, which releases it.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <sstream>

#include "engine/core/float_chars.h"
#include "engine/core/log.h"

namespace seven::input {

namespace {
// Splits at any whitespace, so the carriage return of a Windows line ending never becomes part of
// a word.
std::vector<std::string> words(std::string_view line) {
    std::vector<std::string> out;
    std::istringstream in{std::string(line)};
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// The whole word must be consumed: "1.5" passes, "1.5s" fails because parsing stops before the
// end.
bool number(const std::string& s, double& out) {
    const char* end = s.data() + s.size();
    auto r = chars::fromChars(s.data(), end, out);
    return r.ec == std::errc() && r.ptr == end;
}

void bad(int line, const std::string& why, std::string_view text) {
    log::warning("Scripted input: line " + std::to_string(line) + ": " + why + ": " + std::string(text));
}
} // namespace

ScriptedInput ScriptedInput::parse(std::string_view text) {
    ScriptedInput script;
    int lineNo = 0;
    size_t pos = 0;
    // pos may equal the size: text ending in a newline has an empty last line, which yields no
    // words and ends the loop.
    while (pos <= text.size()) {
        size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view raw = text.substr(pos, nl - pos);
        pos = nl + 1;
        ++lineNo;
        // Without a "#", find gives npos and substr keeps the whole line. The cut also applies
        // inside object names.
        std::string_view line = raw.substr(0, raw.find('#'));
        auto w = words(line);
        if (w.empty()) {
            if (nl == text.size()) break;
            continue;
        }
        ScriptedEvent e;
        e.line = lineNo;
        // A rejected line still counts in lineNo, so later warnings and events keep their true
        // line numbers.
        if (!number(w[0], e.time) || e.time < 0) {
            bad(lineNo, "expected a time in seconds", raw);
            continue;
        }
        if (w.size() < 2) {
            bad(lineNo, "missing command", raw);
            continue;
        }
        const std::string& cmd = w[1];
        double x = 0, y = 0;
        if (cmd == "press" || cmd == "release") {
            if (w.size() != 3) {
                bad(lineNo, "expected one control path", raw);
                continue;
            }
            e.kind = cmd == "press" ? ScriptedEvent::Kind::Press : ScriptedEvent::Kind::Release;
            e.target = w[2];
        } else if (cmd == "set") {
            // The size tests come first so that w[3] and w[4] are read only when they exist.
            if (w.size() < 4 || w.size() > 5 || !number(w[3], x) || (w.size() == 5 && !number(w[4], y))) {
                bad(lineNo, "expected a control path and one or two numbers", raw);
                continue;
            }
            e.kind = ScriptedEvent::Kind::Set;
            e.target = w[2];
            // With one number y stays 0, and twoValues tells apply that it was not given.
            e.value = {static_cast<float>(x), static_cast<float>(y)};
            e.twoValues = w.size() == 5;
        } else if (cmd == "click") {
            if (w.size() < 3) {
                bad(lineNo, "expected an object name", raw);
                continue;
            }
            // Object names may hold spaces: the rest of the line is the name.
            std::string_view rest = line.substr(line.find(w[1]) + w[1].size());
            // At least three words were found, so rest holds a non-blank character and neither
            // search fails.
            size_t b = rest.find_first_not_of(" \t");
            size_t e2 = rest.find_last_not_of(" \t\r");
            e.kind = ScriptedEvent::Kind::Click;
            // Spaces inside the name are kept: "2 click Start Button # go" gives "Start Button".
            e.target = std::string(rest.substr(b, e2 - b + 1));
        } else if (cmd == "tap") {
            if (w.size() != 4 || !number(w[2], x) || !number(w[3], y)) {
                bad(lineNo, "expected two screen coordinates", raw);
                continue;
            }
            e.kind = ScriptedEvent::Kind::Tap;
            e.value = {static_cast<float>(x), static_cast<float>(y)};
        } else {
            bad(lineNo, "unknown command \"" + cmd + "\"", raw);
            continue;
        }
        script.events_.push_back(std::move(e));
        if (nl == text.size()) break;
    }
    // apply stops at the first event that is not due, so an unsorted list would hold back earlier
    // events placed after a later one.
    std::stable_sort(script.events_.begin(), script.events_.end(),
                     [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.time < b.time; });
    return script;
}

std::optional<ScriptedInput> ScriptedInput::load(const std::string& path) {
    // Binary mode may leave carriage returns in the text; parse drops them as whitespace.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        log::warning("Scripted input: cannot read \"" + path + "\"");
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str());
}

void ScriptedInput::apply(double unscaledTime, InputSystem& input,
                          const std::function<void(const std::string&)>& click,
                          const std::function<void(Vec2)>& tap) {
    // Sent before this call's events, so if another tap is due now, its press is queued after this
    // release and counts as a new one.
    if (tapHeld_) {
        input.release("<Touchscreen>/touch0/press");
        tapHeld_ = false;
    }
    // Frame times are sums of float steps; a microsecond of slack keeps "at 1 s" in the 60th frame.
    const double due = unscaledTime + 1e-6;
    // A long frame applies several events in one call, in order. next_ only moves forward, so an
    // event is not repeated if the time goes back.
    while (next_ < events_.size() && events_[next_].time <= due) {
        const ScriptedEvent& e = events_[next_++];
        switch (e.kind) {
        case ScriptedEvent::Kind::Press:
            input.press(e.target);
            break;
        case ScriptedEvent::Kind::Release:
            input.release(e.target);
            break;
        case ScriptedEvent::Kind::Set:
            // Two numbers go out as a Vec2 and one as a plain float, so a button or a single axis
            // gets a scalar.
            if (e.twoValues)
                input.setControlValue(e.target, e.value);
            else
                input.setControlValue(e.target, e.value.x);
            break;
        case ScriptedEvent::Kind::Click:
            // Without a callback the event is still used up.
            if (click) click(e.target);
            break;
        case ScriptedEvent::Kind::Tap:
            // Queued before the press because actions are evaluated after each write; one bound to
            // the press then finds the new position in place.
            input.setControlValue("<Touchscreen>/touch0/position", e.value);
            input.press("<Touchscreen>/touch0/press");
            tapHeld_ = true;
            if (tap) tap(e.value);
            break;
        }
    }
}

} // namespace seven::input
