/*
 * Turns writes to named controls into stored control values and action callbacks. A path is
 * resolved to a control when the write is made, and the write then waits in queue_ until
 * beginFrame passes it to applyWrite, which finds the control that really holds the value. store
 * saves it, updates derived controls and fills changed_; notifyActions empties changed_ and
 * evaluates the listening actions. Controls belong to their devices and are held elsewhere as raw
 * pointers, so adding or removing a device also clears the path cache and rebinds the enabled
 * actions.
 */
#include "engine/input/input_system.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/input/input_action.h"

namespace seven::input {

namespace {
ControlScheme schemeOf(DeviceKind kind) {
    switch (kind) {
    case DeviceKind::Keyboard:
    case DeviceKind::Mouse:
    case DeviceKind::Pen:
        return ControlScheme::KeyboardMouse;
    case DeviceKind::Touchscreen:
        return ControlScheme::Touch;
    case DeviceKind::Gamepad:
    case DeviceKind::Joystick:
    case DeviceKind::XRController:
        return ControlScheme::Gamepad;
    }
    // Reached only by a value outside the listed enumerators.
    return ControlScheme::KeyboardMouse;
}

} // namespace

InputSystem::InputSystem() {
    addDevice(DeviceKind::Keyboard);
    addDevice(DeviceKind::Mouse);
}

InputSystem::~InputSystem() {
    for (std::uint64_t serial : enabledOrder_)
        enabled_[serial]->detach();
}

// Zeroing the controls that hold their own values lets store recompute the derived ones, so bound
// actions see a release. This runs while the old devices, frame_ and time_ still stand; the queue
// is cleared afterwards, which also drops writes made by those callbacks.
void InputSystem::reset() {
    for (auto& d : devices_)
        for (auto& c : d->allControls())
            if (c->derive() == Derive::None) store(*c, ControlValue{});
    notifyActions();
    queue_.clear();
    devices_.clear();
    resolveCache_.clear();
    warnedPaths_.clear();
    // Device ids stay unique for the whole process, so cached ids never name a new device.
    frame_ = 0;
    time_ = 0.0;
    lastScheme_ = ControlScheme::KeyboardMouse;
    addDevice(DeviceKind::Keyboard);
    addDevice(DeviceKind::Mouse);
}

InputDevice& InputSystem::addDevice(DeviceKind kind, bool isVirtual) {
    devices_.push_back(std::make_unique<InputDevice>(kind, nextDeviceId_++, isVirtual));
    // Cached lists, including empty ones for paths that matched nothing before, would miss the new
    // device's controls.
    resolveCache_.clear();
    rebuildBindings();
    return *devices_.back();
}

void InputSystem::removeDevice(int deviceId) {
    auto it = std::find_if(devices_.begin(), devices_.end(), [&](auto& d) { return d->id() == deviceId; });
    if (it == devices_.end()) return;
    // Releasing every control first lets actions in progress on the device cancel normally.
    for (auto& c : (*it)->allControls())
        if (c->derive() == Derive::None) store(*c, ControlValue{});
    notifyActions();
    // Comes after notifyActions so that writes its callbacks queue for this device go too, and
    // before the erase because queued writes point at controls the device owns.
    std::erase_if(queue_, [&](const Write& w) { return w.device == deviceId; });
    devices_.erase(it);
    resolveCache_.clear();
    rebuildBindings();
}

InputDevice* InputSystem::device(int deviceId) const {
    for (auto& d : devices_)
        if (d->id() == deviceId) return d.get();
    return nullptr;
}

InputDevice* InputSystem::firstDevice(DeviceKind kind) const {
    for (auto& d : devices_)
        if (d->kind() == kind) return d.get();
    return nullptr;
}

std::vector<InputDevice*> InputSystem::devices() const {
    std::vector<InputDevice*> out;
    for (auto& d : devices_)
        out.push_back(d.get());
    return out;
}

// Matches come in the order the devices were added, which makes the first device's control the one
// controlForWrite picks.
std::vector<InputControl*> InputSystem::resolve(std::string_view path) const {
    std::vector<InputControl*> out;
    ControlPath p;
    if (!ControlPath::parse(path, p)) return out;
    for (auto& d : devices_)
        p.resolve(*d, out);
    return out;
}

// Empty results are cached as well. The returned reference survives later insertions into the map,
// but not addDevice, removeDevice or reset, which clear it.
const std::vector<InputControl*>& InputSystem::cachedResolve(std::string_view path) const {
    std::string key(path);
    auto it = resolveCache_.find(key);
    if (it != resolveCache_.end()) return it->second;
    return resolveCache_.emplace(std::move(key), resolve(path)).first->second;
}

InputControl* InputSystem::controlForWrite(std::string_view path) {
    ControlPath p;
    if (!ControlPath::parse(path, p)) {
        // insert reports true only for a path not seen before, so a script repeating a bad path
        // every frame logs it once.
        if (warnedPaths_.insert(std::string(path)).second)
            log::warning("Input: malformed control path \"" + std::string(path) + "\"");
        return nullptr;
    }
    const std::vector<InputControl*>* found = &cachedResolve(path);
    DeviceKind kind;
    // A device is made only if none of that kind exists; a wrong control name on a present device
    // falls through to the warning below.
    if (found->empty() && kindFromLayout(p.layout, kind) && !firstDevice(kind)) {
        // On-screen controls and scripted input may name a device the machine lacks.
        addDevice(kind, true);
        // addDevice cleared the cache, so the earlier pointer is dead and the path must be looked
        // up again.
        found = &cachedResolve(path);
    }
    if (found->empty()) {
        if (warnedPaths_.insert(std::string(path)).second)
            log::warning("Input: no control at path \"" + std::string(path) + "\"");
        return nullptr;
    }
    // A write goes to the first match alone, while the press queries look at all matches.
    return found->front();
}

void InputSystem::setControlValue(std::string_view path, float value, InputSource source) {
    setControlValue(path, ControlValue(value), source);
}

void InputSystem::setControlValue(std::string_view path, Vec2 value, InputSource source) {
    setControlValue(path, ControlValue(value), source);
}

void InputSystem::setControlValue(std::string_view path, const ControlValue& value, InputSource source) {
    // The path is resolved now, not in beginFrame, so a virtual device it needs exists as soon as
    // this returns.
    if (InputControl* c = controlForWrite(path)) queueValue(*c, value, source);
}

void InputSystem::queueValue(InputControl& control, const ControlValue& value, InputSource source) {
    // The device id is kept beside the pointer so that removeDevice can pick out its writes.
    queue_.push_back({control.device().id(), &control, value, source, false});
}

void InputSystem::queueDelta(InputControl& control, Vec2 delta, InputSource source) {
    queue_.push_back({control.device().id(), &control, ControlValue(delta), source, true});
}

void InputSystem::beginFrame(double unscaledTime) {
    // Advanced before any store, so presses and releases caused by the resets below are stamped
    // with the new frame.
    ++frame_;
    time_ = unscaledTime;
    for (auto& d : devices_)
        for (InputControl* c : d->frameResetControls())
            store(*c, ControlValue{});
    notifyActions();

    std::vector<std::uint64_t> checks;
    // Swapped out first, so an action enabled by a callback in this loop gets its check in the
    // next frame.
    checks.swap(pendingInitialChecks_);
    for (std::uint64_t serial : checks) {
        auto it = enabled_.find(serial);
        // No source has changed here, so -1 goes where notifyActions passes a source index. The
        // lookup skips actions that an earlier callback disabled.
        if (it != enabled_.end()) it->second->evaluate(-1, time_);
    }

    // Writes queued by callbacks during this loop belong to the next frame.
    std::vector<Write> writes;
    writes.swap(queue_);
    for (const Write& w : writes)
        applyWrite(w);
}

bool InputSystem::wasPressedThisFrame(std::string_view path) const {
    // Compares frame stamps, not the current state: a control pressed and released within one
    // frame answers true here and in wasReleasedThisFrame, yet false in isPressed.
    for (InputControl* c : cachedResolve(path))
        if (c->pressFrame_ == frame_) return true;
    return false;
}

bool InputSystem::wasReleasedThisFrame(std::string_view path) const {
    for (InputControl* c : cachedResolve(path))
        if (c->releaseFrame_ == frame_) return true;
    return false;
}

bool InputSystem::isPressed(std::string_view path) const {
    for (InputControl* c : cachedResolve(path))
        if (c->pressed_) return true;
    return false;
}

void InputSystem::applyWrite(const Write& w) {
    InputControl* t = w.control;
    // Mirror and MaxOf controls take their value from their sources, so the write moves to the
    // first source, repeatedly if that one is derived in the same way.
    while (t->derive_ == Derive::Mirror || t->derive_ == Derive::MaxOf)
        t = t->sources_.front();
    ControlValue v = w.value;
    if (t->derive_ == Derive::Part) {
        InputControl* parent = t->sources_.front();
        Vec2 p = parent->readVec2();
        float f = w.additive ? t->readFloat() + v.scalar() : v.scalar();
        // A direction written on its own sets its half of the axis and clears it on release.
        switch (t->part_) {
        case PartOf::X:
            p.x = f;
            break;
        case PartOf::Y:
            p.y = f;
            break;
        case PartOf::Up:
            // With y at 0.7, writing 0 to Up gives min(0.7, 0) = 0; with y at -0.5 it stays -0.5,
            // so releasing Up does not cancel a held Down.
            p.y = f > 0 ? f : std::min(p.y, 0.0f);
            break;
        case PartOf::Down:
            // Down is stored negated: writing 1 gives y = -1, and writing 0 then gives max(-1, 0)
            // = 0, while a positive y is kept.
            p.y = f > 0 ? -f : std::max(p.y, 0.0f);
            break;
        case PartOf::Left:
            p.x = f > 0 ? -f : std::max(p.x, 0.0f);
            break;
        case PartOf::Right:
            p.x = f > 0 ? f : std::min(p.x, 0.0f);
            break;
        }
        store(*parent, ControlValue(p));
    } else {
        // Adds onto the stored value: deltas of (3, 1) and (2, -1) after a reset to zero leave (5,
        // 0).
        if (w.additive)
            for (int i = 0; i < 4; ++i)
                v.v[i] += t->value_.v[i];
        store(*t, v);
    }
    // Must precede notifyActions, which empties changed_; callbacks also see the new scheme. A
    // device repeating the value already stored changes nothing and leaves the scheme alone.
    if (w.source == InputSource::Device && !changed_.empty()) lastScheme_ = schemeOf(t->device().kind());
    notifyActions();
}

void InputSystem::store(InputControl& c, const ControlValue& v) {
    // An equal value ends the update here, so dependents and actions are not disturbed.
    if (c.value_ == v) return;
    c.value_ = v;
    // Only a crossing is stamped: with a press point of 0.5, going from 0.3 to 0.6 sets
    // pressFrame_, and going on to 0.9 does not. value_ must already be set, since dependents are
    // computed from it too.
    bool pressed = c.magnitude() >= c.pressPoint_;
    if (pressed != c.pressed_) {
        c.pressed_ = pressed;
        (pressed ? c.pressFrame_ : c.releaseFrame_) = frame_;
    }
    changed_.push_back(&c);
    for (InputControl* d : c.dependents_)
        store(*d, d->computeDerived());
}

void InputSystem::notifyActions() {
    if (changed_.empty()) return;
    // The member scratch list serves the usual case; a call nested in a callback takes its own.
    std::vector<std::pair<std::uint64_t, int>> local;
    // A nested call that reused touched_ would overwrite the list the outer call is still walking.
    std::vector<std::pair<std::uint64_t, int>>& touched = notifying_ ? local : touched_;
    touched.clear();
    bool outer = !notifying_;
    notifying_ = true;
    for (InputControl* c : changed_) {
        for (const auto& l : c->listeners_) {
            bool seen = false;
            for (auto& t : touched)
                seen = seen || t.first == l.action;
            // One entry per action: if sources 2 and then 0 of the same action changed, it is
            // evaluated once, with 2.
            if (!seen) touched.emplace_back(l.action, l.source);
        }
    }
    // Emptied before the callbacks run, so a nested call handles only its own changes.
    changed_.clear();
    // Callbacks may enable or disable actions; each one is looked up again before it runs.
    for (size_t i = 0; i < touched.size(); ++i) {
        auto it = enabled_.find(touched[i].first);
        if (it != enabled_.end()) it->second->evaluate(touched[i].second, time_);
    }
    if (outer) notifying_ = false;
}

// Expects an action that is not enabled yet, as the serial is appended without a lookup.
// enabledOrder_ keeps the enabling order that the map lacks, and both must hold the same serials
// because other methods index enabled_ from it without checking.
void InputSystem::actionEnabled(InputAction* action) {
    enabled_[action->serial_] = action;
    enabledOrder_.push_back(action->serial_);
    if (action->initialStateCheck()) pendingInitialChecks_.push_back(action->serial_);
    action->resolve(*this);
}

void InputSystem::actionDisabled(InputAction* action) {
    std::uint64_t serial = action->serial_;
    // Once the serial is gone, a notifyActions or beginFrame loop already under way skips this
    // action.
    enabled_.erase(serial);
    std::erase(enabledOrder_, serial);
    std::erase(pendingInitialChecks_, serial);
    auto drop = [&](InputControl* c) {
        std::erase_if(c->listeners_, [&](const InputControl::Listener& l) { return l.action == serial; });
    };
    for (auto& s : action->sources_) {
        if (s.control) drop(s.control);
        for (auto& part : s.parts)
            for (InputControl* c : part)
                drop(c);
    }
    // Last, because the loop above reads the sources to find the controls to unhook.
    action->clearSources();
}

void InputSystem::rebuildBindings() {
    // Old listeners go first, or their outdated source indices would remain beside the new ones.
    for (auto& d : devices_)
        for (auto& c : d->allControls())
            c->listeners_.clear();
    for (std::uint64_t serial : enabledOrder_)
        enabled_[serial]->resolve(*this);
}

} // namespace seven::input
