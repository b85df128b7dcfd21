// Scripted input (the --input file): one event a line,
//   <seconds> press <control path>        presses a button ("<Keyboard>/space")
//   <seconds> release <control path>      releases it
//   <seconds> set <control path> <x> [<y>] sets an axis, or a 2D control with both numbers
//   <seconds> click <object name>         presses the UI button on the named object
//   <seconds> tap <x> <y>                 touches the screen at (x, y) in 0..1 for one frame
// "#" starts a comment; blank lines are skipped. Seconds are unscaled time since start. A
// malformed line is logged with its number and skipped; events are sorted by time, keeping the
// file order for equal times. Keys and sticks go through the same device layer as real devices.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/input/input_system.h"

namespace seven::input {

/// One parsed line.
struct ScriptedEvent {
    enum class Kind { Press, Release, Set, Click, Tap };
    double time = 0.0; ///< Unscaled seconds.
    Kind kind = Kind::Press;
    std::string target;     ///< Control path (press, release, set) or object name (click).
    Vec2 value;             ///< Set: x (and y); tap: screen position in 0..1.
    bool twoValues = false; ///< Set with both x and y.
    int line = 0;           ///< Line number in the file, from 1.
};

class ScriptedInput {
  public:
    /// Parses the text; bad lines are logged ("Scripted input: line N: ...") and skipped.
    static ScriptedInput parse(std::string_view text);
    /// Reads and parses a file; a missing file logs one line and gives nothing.
    static std::optional<ScriptedInput> load(const std::string& path);

    /// The events in the order they will be applied.
    const std::vector<ScriptedEvent>& events() const { return events_; }
    /// True once every event has been applied (and a tap's release sent).
    bool finished() const { return next_ >= events_.size() && !tapHeld_; }

    /// Applies every event whose time has come (time <= unscaledTime, within a microsecond), in
    /// order, so each event lands in the first frame at or after its time. Call it once per frame
    /// before InputSystem::beginFrame(). Press, release and set queue writes on the input system;
    /// click calls `click` with the object name; tap queues a press of "<Touchscreen>/touch0/press"
    /// at the position, calls `tap`, and the release follows at the next call (one frame later).
    void apply(double unscaledTime, InputSystem& input, const std::function<void(const std::string&)>& click,
               const std::function<void(Vec2 screen01)>& tap);

  private:
    std::vector<ScriptedEvent> events_;
    size_t next_ = 0;
    bool tapHeld_ = false;
};

} // namespace seven::input
