/*
 * Turns control state into started, performed and canceled callbacks. enable() sets the phase and
 * registers with the input system; resolve() expands the map's bindings into sources and leaves
 * listeners on their controls; evaluate() reads the sources, picks one, updates value and press
 * state and moves the phase through fire(). Sources must be resolved before an evaluation can find
 * anything. Callbacks run in the middle of evaluate() and may disable the action, so it tests
 * enabled() again before it goes on.
 */
#include "engine/input/input_action.h"

#include <cctype>
#include <cstdlib>

#include "engine/core/log.h"
#include "engine/input/input_action_asset.h"
#include "engine/input/input_system.h"

namespace seven::input {

namespace {
// Counts up for each action made, so the serial that resolve() writes into listeners is not shared
// by a later action, even one at the same address.
std::uint64_t g_nextSerial = 1;

// Empty pieces are dropped: ";Gamepad;Touch" gives "Gamepad" and "Touch", and ";" gives nothing.
// The views point into the argument's text, which must outlive them.
std::vector<std::string_view> splitGroups(std::string_view groups) {
    std::vector<std::string_view> out;
    size_t pos = 0;
    while (pos <= groups.size()) {
        size_t next = groups.find(';', pos);
        if (next == std::string_view::npos) next = groups.size();
        if (next > pos) out.push_back(groups.substr(pos, next - pos));
        pos = next + 1;
    }
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// The index is the slot in Source::parts and in the on[] array of sourceValue(), so the order up,
// down, left, right must agree in all three. Other names give -1, and resolve() leaves such a part
// out.
int partIndex(std::string_view name) {
    static const char* names[] = {"up", "down", "left", "right"};
    for (int i = 0; i < 4; ++i)
        if (equalsIgnoreCase(name, names[i])) return i;
    return -1;
}

bool isActive(InputActionPhase p) {
    return p == InputActionPhase::Started || p == InputActionPhase::Performed;
}
} // namespace

const char* phaseName(InputActionPhase phase) {
    switch (phase) {
    case InputActionPhase::Disabled:
        return "Disabled";
    case InputActionPhase::Waiting:
        return "Waiting";
    case InputActionPhase::Started:
        return "Started";
    case InputActionPhase::Performed:
        return "Performed";
    case InputActionPhase::Canceled:
        return "Canceled";
    }
    return "?";
}

bool InputBinding::matches(const InputBinding& mask) const {
    auto field = [](const std::string& mine, const std::string& want) {
        return want.empty() || equalsIgnoreCase(mine, want);
    };
    if (!field(name, mask.name) || !field(id, mask.id) || !field(path, mask.path) ||
        !field(action, mask.action))
        return false;
    // A mask whose groups hold no name puts no limit on them. Otherwise one shared name is enough:
    // ";Gamepad;Touch" passes a mask of "touch", while a binding without groups fails it.
    auto wanted = splitGroups(mask.groups);
    if (wanted.empty()) return true;
    for (std::string_view g : splitGroups(groups))
        for (std::string_view w : wanted)
            if (equalsIgnoreCase(g, w)) return true;
    return false;
}

int ActionEvent::add(Handler h) {
    // Tokens count up from 1 and are not reused, so an old token cannot remove a newer handler.
    handlers_.push_back({nextToken_, std::make_shared<Handler>(std::move(h))});
    return nextToken_++;
}

void ActionEvent::remove(int token) {
    for (auto it = handlers_.begin(); it != handlers_.end(); ++it) {
        if (it->token != token) continue;
        // While a call walks the list, only empty the entry; the walk compacts it afterwards.
        if (depth_ > 0)
            it->handler.reset();
        else
            handlers_.erase(it);
        return;
    }
}

// Entries emptied during a call stay in the list until the call ends, so they are left out of the
// count.
size_t ActionEvent::size() const {
    size_t n = 0;
    for (const Entry& e : handlers_)
        n += e.handler ? 1 : 0;
    return n;
}

void ActionEvent::invoke(const CallbackContext& ctx) const {
    ++depth_;
    // By index and with the count fixed at the start: handlers added now wait for the next call,
    // and the vector may grow while a handler (held by its shared pointer) runs.
    const size_t count = handlers_.size();
    for (size_t i = 0; i < count; ++i) {
        // This copy keeps the function alive if the handler removes itself while it runs.
        std::shared_ptr<Handler> h = handlers_[i].handler;
        if (h && *h) (*h)(ctx);
    }
    // A handler may raise the same event again. Only the outermost call compacts, since erasing in
    // a nested one would shift entries under the outer loop's index.
    if (--depth_ == 0) std::erase_if(handlers_, [](const Entry& e) { return !e.handler; });
}

InputAction::InputAction(std::string name, InputActionType type, std::string id,
                         std::string expectedControlType, std::string processors, std::string interactions,
                         bool initialStateCheck)
    : name_(std::move(name)), type_(type), id_(std::move(id)),
      expectedControlType_(std::move(expectedControlType)), processors_(std::move(processors)),
      interactions_(std::move(interactions)), initialStateCheck_(initialStateCheck), serial_(g_nextSerial++) {
    parseInteractions();
}

InputAction::~InputAction() {
    // No callbacks from a dying action: their owners may already be gone.
    if (enabled()) system_->actionDisabled(this);
}

// Runs once, at construction. "Press" alone gives behavior 0, while no Press at all leaves
// pressBehavior_ at -1, which evaluate() treats as a case of its own.
void InputAction::parseInteractions() {
    std::string_view rest = interactions_;
    while (!trim(rest).empty()) {
        // Interactions are separated by commas outside parentheses: "Press(behavior=2),Hold".
        size_t depth = 0, end = 0;
        for (; end < rest.size(); ++end) {
            if (rest[end] == '(') ++depth;
            if (rest[end] == ')' && depth) --depth;
            if ((rest[end] == ',' || rest[end] == ';') && depth == 0) break;
        }
        std::string_view one = trim(rest.substr(0, end));
        rest = end < rest.size() ? rest.substr(end + 1) : std::string_view{};
        size_t open = one.find('(');
        std::string_view kind = trim(one.substr(0, open));
        if (!equalsIgnoreCase(kind, "Press")) {
            log::warning("Input: action \"" + name_ + "\" has unknown interaction \"" + std::string(one) +
                         "\"; ignored");
            continue;
        }
        pressBehavior_ = 0;
        if (open == std::string_view::npos) continue;
        std::string_view params = one.substr(open + 1);
        if (!params.empty() && params.back() == ')') params.remove_suffix(1);
        while (!params.empty()) {
            size_t comma = params.find(',');
            std::string_view kv = trim(params.substr(0, comma));
            // params moves on before the '=' test, so the continue below cannot repeat the same
            // piece for ever.
            params = comma == std::string_view::npos ? std::string_view{} : params.substr(comma + 1);
            size_t eq = kv.find('=');
            if (eq == std::string_view::npos) continue;
            std::string key(trim(kv.substr(0, eq)));
            std::string val(trim(kv.substr(eq + 1)));
            if (equalsIgnoreCase(key, "behavior")) {
                // Read wide: atoi has no defined result past the int range ("behavior=9999999999").
                long b = std::strtol(val.c_str(), nullptr, 10);
                // Numbers outside 0 to 2 fall back to 0, as does text that is no number, for which
                // strtol returns 0.
                pressBehavior_ = (b >= 0 && b <= 2) ? static_cast<int>(b) : 0;
            } else if (equalsIgnoreCase(key, "pressPoint")) {
                float p = std::strtof(val.c_str(), nullptr);
                // A press point of 0 would make an untouched control count as pressed. Values out
                // of range leave the current point as it is.
                if (p > 0.0f && p <= 1.0f) pressPoint_ = p;
            }
        }
    }
}

std::vector<const InputBinding*> InputAction::bindings() const {
    std::vector<const InputBinding*> out;
    if (!map_) return out;
    for (int i : bindingIndices_)
        out.push_back(&map_->bindings_[i]);
    return out;
}

void InputAction::enable(InputSystem& system) {
    if (enabled()) return;
    phase_ = InputActionPhase::Waiting;
    system_ = &system;
    system.actionEnabled(this);
}

// All state is reset before the canceled callback, so a handler sees a disabled action and can
// enable it again without this function wiping the new state. The control is saved first because
// the callback still reports it. pressed_ is cleared directly, not through setPressed(), so no
// release frame is stamped.
void InputAction::disable() {
    if (!enabled()) return;
    bool inProgress = isActive(phase_);
    InputSystem& system = *system_;
    system.actionDisabled(this);
    system_ = nullptr;
    phase_ = InputActionPhase::Disabled;
    value_ = ControlValue{};
    InputControl* control = activeControl_;
    activeControl_ = nullptr;
    pressed_ = false;
    if (inProgress) {
        CallbackContext ctx{this, InputActionPhase::Canceled, control, ControlValue{}, system.time()};
        canceled.invoke(ctx);
    }
}

// Unlike disable(), this makes no call into the system, and it drops the sources with their
// control pointers.
void InputAction::detach() {
    clearSources();
    system_ = nullptr;
    phase_ = InputActionPhase::Disabled;
    value_ = ControlValue{};
    activeControl_ = nullptr;
    pressed_ = false;
}

// Comparing frame stamps means nothing has to be cleared at the start of a frame. enabled() comes
// first because system_ is null while disabled, so a disabled action answers false even in the
// frame of its press. The two queries below work alike.
bool InputAction::wasPressedThisFrame() const {
    return enabled() && pressFrame_ == system_->frame();
}

bool InputAction::wasReleasedThisFrame() const {
    return enabled() && releaseFrame_ == system_->frame();
}

bool InputAction::wasPerformedThisFrame() const {
    return enabled() && performedFrame_ == system_->frame();
}

// A plain binding gives one source per matching control, a composite one source for all its parts.
// The asset's mask and device list are applied here, so a change to them shows only once the
// sources are rebuilt.
void InputAction::resolve(InputSystem& system) {
    sources_.clear();
    activeControl_ = nullptr;
    if (!map_) return;
    const InputActionAsset* asset = map_->asset_;
    const auto& all = map_->bindings_;
    auto allowed = [&](const InputBinding& b) {
        return !asset || !asset->bindingMask || b.matches(*asset->bindingMask);
    };
    // Without a device list every control passes; a list that is set but empty lets none through.
    auto onDevice = [&](const InputControl* c) {
        if (!asset || !asset->devices) return true;
        for (int id : *asset->devices)
            if (c->device().id() == id) return true;
        return false;
    };
    auto listen = [&](InputControl* c, int source) { c->listeners_.push_back({serial_, source}); };

    for (int idx : bindingIndices_) {
        const InputBinding& b = all[idx];
        if (b.isPartOfComposite) continue; // read with its composite head
        if (b.isComposite) {
            if (!equalsIgnoreCase(b.path, "2DVector") && !equalsIgnoreCase(b.path, "Dpad")) {
                log::warning("Input: action \"" + name_ + "\" has unknown composite \"" + b.path +
                             "\"; ignored");
                continue;
            }
            Source s;
            s.binding = idx;
            s.composite = true;
            // The composite is appended only after its parts are read, so its coming index is
            // taken now for their listeners. Nothing else may be added to sources_ in between.
            int index = static_cast<int>(sources_.size());
            // Parts are found by position: the unbroken run of part bindings right after the head.
            // The mask is tested on each part and not on the head, so it can keep some parts and
            // drop others.
            for (size_t j = idx + 1; j < all.size() && all[j].isPartOfComposite; ++j) {
                int part = partIndex(all[j].name);
                if (part < 0 || !allowed(all[j])) continue;
                for (InputControl* c : system.cachedResolve(all[j].path)) {
                    if (!onDevice(c)) continue;
                    s.parts[part].push_back(c);
                    listen(c, index);
                }
            }
            sources_.push_back(std::move(s));
            continue;
        }
        if (!allowed(b)) continue;
        for (InputControl* c : system.cachedResolve(b.path)) {
            if (!onDevice(c)) continue;
            Source s;
            s.binding = idx;
            s.control = c;
            listen(c, static_cast<int>(sources_.size()));
            sources_.push_back(std::move(s));
        }
    }
}

ControlValue InputAction::sourceValue(const Source& s) const {
    if (!s.composite) return s.control->value();
    bool on[4] = {};
    for (int i = 0; i < 4; ++i)
        for (const InputControl* c : s.parts[i])
            on[i] = on[i] || c->isPressed();
    // Up and left give (-1, 1), normalised to about (-0.707, 0.707). Opposite directions cancel,
    // so up, left and right together give (0, 1).
    Vec2 v{(on[3] ? 1.0f : 0.0f) - (on[2] ? 1.0f : 0.0f), (on[0] ? 1.0f : 0.0f) - (on[1] ? 1.0f : 0.0f)};
    return ControlValue(v.normalized());
}

float InputAction::sourceMagnitude(const Source& s) const {
    return s.composite ? sourceValue(s).vec2().length() : s.control->magnitude();
}

// Stamps a frame only on a real change, so holding a control does not renew the press.
void InputAction::setPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    (pressed ? pressFrame_ : releaseFrame_) = system_->frame();
}

// The phase and performed frame are set before the handlers run, so queries on the action show the
// new state. The context copies value_ and activeControl_, which callers must therefore update
// first.
void InputAction::fire(const ActionEvent& event, InputActionPhase phase, double time) {
    phase_ = phase;
    if (phase == InputActionPhase::Performed) performedFrame_ = system_->frame();
    CallbackContext ctx{this, phase, activeControl_, value_, time};
    event.invoke(ctx);
}

void InputAction::evaluate(int changed, double time) {
    if (!enabled()) return;
    using P = InputActionPhase;
    // Value and control are cleared first, so this callback carries zero and no control. Waiting
    // is set only if no handler disabled the action; otherwise it would look enabled with a null
    // system_.
    auto cancel = [&] {
        value_ = ControlValue{};
        activeControl_ = nullptr;
        fire(canceled, P::Canceled, time);
        if (enabled()) phase_ = P::Waiting;
    };

    if (type_ == InputActionType::PassThrough) {
        int src = changed;
        if (src < 0) {
            // Initial state check: the first control already actuated, if any.
            for (size_t i = 0; i < sources_.size() && src < 0; ++i)
                if (sourceMagnitude(sources_[i]) > 0.0f) src = static_cast<int>(i);
            if (src < 0) return;
        }
        if (src >= static_cast<int>(sources_.size())) return;
        const Source& s = sources_[src];
        value_ = sourceValue(s);
        activeControl_ = s.control;
        setPressed(sourceMagnitude(s) >= pressPoint_);
        // The phase stays Performed afterwards, even at a zero value; a PassThrough action is
        // canceled only by disable().
        fire(performed, P::Performed, time);
        return;
    }

    // The most actuated source drives Value and Button actions.
    int best = -1;
    // With a start at 0 and a strict comparison, a control at rest cannot win, so best stays -1
    // when nothing is actuated. Of equally actuated sources the first one is kept.
    float bestMag = 0.0f;
    for (size_t i = 0; i < sources_.size(); ++i) {
        float m = sourceMagnitude(sources_[i]);
        if (m > bestMag) {
            bestMag = m;
            best = static_cast<int>(i);
        }
    }

    if (type_ == InputActionType::Value) {
        setPressed(bestMag >= pressPoint_);
        if (best < 0) {
            if (isActive(phase_)) cancel();
            return;
        }
        ControlValue v = sourceValue(sources_[best]);
        activeControl_ = sources_[best].control;
        if (!isActive(phase_)) {
            value_ = v;
            fire(started, P::Started, time);
            // If a started handler disabled the action, system_ is null and fire() could not read
            // the frame.
            if (enabled()) fire(performed, P::Performed, time);
        } else if (!(v == value_)) {
            // If another source takes over with an equal value, activeControl_ moves but no
            // callback runs.
            value_ = v;
            fire(performed, P::Performed, time);
        }
        return;
    }

    // Button: pressed at the press point, released a little below it so noisy triggers do not flicker.
    bool wasPressed = pressed_;
    // With a press point of 0.5 the release level is 0.5 * 0.75 = 0.375: falling from 0.6 to 0.4
    // keeps the button pressed, and 0.37 releases it.
    bool nowPressed = wasPressed ? bestMag >= pressPoint_ * 0.75f : bestMag >= pressPoint_;
    setPressed(nowPressed);
    value_ = ControlValue(bestMag);
    activeControl_ = best >= 0 ? sources_[best].control : nullptr;

    switch (pressBehavior_) {
    // With a press point of 0.5, a move to 0.3 starts the action, 0.6 performs it and 0.37 cancels
    // it. A jump from 0 to 1 gives started and performed in one call, and a return to 0 before the
    // press point cancels too.
    case -1: // no interaction: started when touched, performed at the press point
        if (phase_ == P::Waiting && bestMag > 0.0f) {
            fire(started, P::Started, time);
            if (enabled() && nowPressed) fire(performed, P::Performed, time);
        } else if (phase_ == P::Started) {
            if (nowPressed)
                fire(performed, P::Performed, time);
            else if (bestMag == 0.0f)
                cancel();
        } else if (phase_ == P::Performed && !nowPressed) {
            cancel();
        }
        break;
    // Touches below the press point raise nothing, so started and performed come together.
    case 0: // press only
        if (phase_ == P::Waiting && nowPressed) {
            fire(started, P::Started, time);
            if (enabled()) fire(performed, P::Performed, time);
        } else if (phase_ == P::Performed && !nowPressed) {
            cancel();
        }
        break;
    // The phase stays Started while the button is held. After performing on release it returns to
    // Waiting without a canceled callback.
    case 1: // release only
        if (phase_ == P::Waiting && nowPressed) {
            fire(started, P::Started, time);
        } else if (phase_ == P::Started && !nowPressed) {
            fire(performed, P::Performed, time);
            if (enabled()) phase_ = P::Waiting;
        }
        break;
    // A full press gives started, performed, performed. The second performed ends the cycle, so
    // the phase goes back to Waiting with no canceled callback.
    case 2: // press and release
        if (phase_ == P::Waiting && nowPressed) {
            fire(started, P::Started, time);
            if (enabled()) fire(performed, P::Performed, time);
        } else if (phase_ == P::Performed && !nowPressed) {
            fire(performed, P::Performed, time);
            if (enabled()) phase_ = P::Waiting;
        }
        break;
    }
}

} // namespace seven::input
