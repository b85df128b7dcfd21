// The input system: owns the devices, queues the writes of platform events, scripted input and
// on-screen controls, and applies them at the start of each frame, so device input is read in
// the frame it arrives. It keeps this frame's and the last frame's press state of every control
// (pressed / released this frame, held) and drives the enabled input actions.
//
// One frame, as the application runs it:
//   1. the platform pumps its events (SDL bridge) and scripted input adds its due events;
//   2. beginFrame(): the frame counter advances, per-frame deltas go back to zero, actions
//      enabled since the last frame with an initial state check look at their controls, then
//      the queued writes are applied in arrival order; after each write the actions bound to
//      the controls that changed are evaluated at once, so a press and a release in the same
//      frame give both their callbacks;
//   3. the world runs its frame; behaviours read actions and wasPressedThisFrame().
// Writes made during the frame (on-screen controls in physics steps) take effect at the next
// beginFrame().
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/input/control_path.h"
#include "engine/input/input_device.h"

namespace seven::input {

class InputAction;

/// The group of devices last used, so on-screen controls can show or hide.
enum class ControlScheme { KeyboardMouse, Gamepad, Touch };

/// Who sent a write. On-screen controls do not change the last used scheme.
enum class InputSource { Device, OnScreen };

/// One input system per engine context (EngineContext::input()).
class InputSystem {
  public:
    /// A system with a keyboard and a mouse.
    InputSystem();
    /// Actions still enabled are let go without callbacks (they read as disabled afterwards).
    ~InputSystem();
    InputSystem(const InputSystem&) = delete;
    InputSystem& operator=(const InputSystem&) = delete;

    /// Back to the start state (tests): every device removed, the queue emptied, a new keyboard
    /// and mouse added, the frame counter at 0. Enabled actions stay enabled, bound to the new devices.
    void reset();

    // --- devices ---
    /// Adds a device now; enabled actions pick up its controls. Returns it (owned by the system).
    InputDevice& addDevice(DeviceKind kind, bool isVirtual = false);
    /// Removes a device now, with its queued writes; actions in progress on it are canceled.
    void removeDevice(int deviceId);
    /// The device with the id, or nullptr.
    InputDevice* device(int deviceId) const;
    /// The first device of the kind, or nullptr.
    InputDevice* firstDevice(DeviceKind kind) const;
    /// All devices in the order they were added.
    std::vector<InputDevice*> devices() const;

    /// Every control of every device that the path names (see control_path.h); empty for a
    /// malformed path. Valid until a device is added or removed.
    std::vector<InputControl*> resolve(std::string_view path) const;

    // --- writes (queued until the next beginFrame) ---
    /// Sets a control's value. A path whose layout names a device kind that is not present makes a
    /// virtual device of that kind first (on-screen controls on phones, scripted gamepad input).
    /// A malformed path or an unknown control logs once per path and is ignored.
    void setControlValue(std::string_view path, float value, InputSource source = InputSource::Device);
    void setControlValue(std::string_view path, Vec2 value, InputSource source = InputSource::Device);
    /// Sets every component of a control (3D positions, rotations).
    void setControlValue(std::string_view path, const ControlValue& value,
                         InputSource source = InputSource::Device);
    /// Writes 1 to a button (or full positive actuation of an axis).
    void press(std::string_view path, InputSource source = InputSource::Device) {
        setControlValue(path, 1.0f, source);
    }
    /// Writes 0.
    void release(std::string_view path, InputSource source = InputSource::Device) {
        setControlValue(path, 0.0f, source);
    }
    /// Queues a value for a known control (the platform bridge's fast path).
    void queueValue(InputControl& control, const ControlValue& value,
                    InputSource source = InputSource::Device);
    /// Adds to a per-frame delta control (mouse motion, scroll, touch deltas) in the queue.
    void queueDelta(InputControl& control, Vec2 delta, InputSource source = InputSource::Device);
    /// Number of writes waiting for the next beginFrame().
    size_t queuedCount() const { return queue_.size(); }

    // --- frame ---
    /// Starts a frame: see the order at the top of this file. `unscaledTime` (seconds) stamps the
    /// action callbacks of this frame.
    void beginFrame(double unscaledTime = 0.0);
    long long frame() const { return frame_; } ///< Frames begun so far.
    double time() const { return time_; }      ///< Time given to the last beginFrame().

    /// True if any control named by the path crossed its press point during this frame.
    bool wasPressedThisFrame(std::string_view path) const;
    /// True if any control named by the path went below its press point during this frame.
    bool wasReleasedThisFrame(std::string_view path) const;
    /// True if any control named by the path is at or past its press point.
    bool isPressed(std::string_view path) const;

    /// The devices that sent the last write (keyboard, mouse and pen: KeyboardMouse; gamepad,
    /// joystick and XR: Gamepad; touch: Touch). KeyboardMouse at start.
    ControlScheme lastUsedScheme() const { return lastScheme_; }
    /// Sets the scheme as if that device had just been used (a phone starts with Touch, so its
    /// on-screen controls show before the first finger lands).
    void setLastUsedScheme(ControlScheme scheme) { lastScheme_ = scheme; }

  private:
    friend class InputAction;

    struct Write {
        int device;
        InputControl* control;
        ControlValue value;
        InputSource source;
        bool additive; // deltas add up within a frame
    };

    void actionEnabled(InputAction* action);
    void actionDisabled(InputAction* action);
    /// Re-resolves every enabled action's bindings and rebuilds the control listeners.
    void rebuildBindings();
    void applyWrite(const Write& w);
    /// Stores a value; records the controls that changed (with their dependents) in changed_.
    void store(InputControl& c, const ControlValue& v);
    void notifyActions();
    InputControl* controlForWrite(std::string_view path);
    const std::vector<InputControl*>& cachedResolve(std::string_view path) const;

    std::vector<std::unique_ptr<InputDevice>> devices_;
    std::vector<Write> queue_;
    std::vector<InputControl*> changed_;
    std::unordered_map<std::uint64_t, InputAction*> enabled_;
    std::vector<std::uint64_t> enabledOrder_;
    std::vector<std::uint64_t> pendingInitialChecks_;
    mutable std::unordered_map<std::string, std::vector<InputControl*>> resolveCache_;
    std::unordered_set<std::string> warnedPaths_;
    // Scratch for notifyActions: per action serial the first changed source.
    std::vector<std::pair<std::uint64_t, int>> touched_;
    bool notifying_ = false;
    int nextDeviceId_ = 1;
    long long frame_ = 0;
    double time_ = 0.0;
    ControlScheme lastScheme_ = ControlScheme::KeyboardMouse;
};

} // namespace seven::input
