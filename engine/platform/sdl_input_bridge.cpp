/*
 * Turns polled SDL events into queued values on the controls of an input system. handle() switches
 * on the event type and passes the event to one small function per kind of event, which finds the
 * input device, converts units and signs, and queues the result. Bridge holds the state that has
 * to last between events: cached control pointers, opened pads and joysticks, finger slots and
 * typed text. Keyboard, mouse and touchscreen are looked up or added when an event needs them,
 * while gamepads and joysticks come and go with SDL's device events. Typing goes a separate way,
 * collecting in a list until takeTextEdits() empties it.
 */
#include "engine/platform/sdl_input_bridge.h"

#include <SDL.h>

#include <array>
#include <cmath>
#include <string>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/input/input_system.h"

namespace seven::platform {

using input::ControlValue;
using input::DeviceKind;
using input::InputControl;
using input::InputDevice;
using input::InputSystem;

namespace {

// Scancodes name physical key positions, so "w" is the key in that place whatever the keyboard
// layout prints on it. Letters, 1..9 and F1..F12 are runs of consecutive scancodes and are indexed
// by their offset: SDL_SCANCODE_C minus SDL_SCANCODE_A is 2, which gives "c". The returned strings
// are static, and a key without a name here gives nullptr.
const char* keyName(SDL_Scancode sc) {
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z) {
        static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                        "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
        return letters[sc - SDL_SCANCODE_A];
    }
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9) {
        static const char* digits[] = {"digit1", "digit2", "digit3", "digit4", "digit5",
                                       "digit6", "digit7", "digit8", "digit9"};
        return digits[sc - SDL_SCANCODE_1];
    }
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12) {
        static const char* f[] = {"f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12"};
        return f[sc - SDL_SCANCODE_F1];
    }
    // Zero needs its own case because SDL places its scancode after 9, not before 1.
    switch (sc) {
    case SDL_SCANCODE_0:
        return "digit0";
    case SDL_SCANCODE_SPACE:
        return "space";
    case SDL_SCANCODE_RETURN:
        return "enter";
    case SDL_SCANCODE_KP_ENTER:
        return "numpadEnter";
    case SDL_SCANCODE_ESCAPE:
        return "escape";
    case SDL_SCANCODE_TAB:
        return "tab";
    case SDL_SCANCODE_BACKSPACE:
        return "backspace";
    case SDL_SCANCODE_UP:
        return "upArrow";
    case SDL_SCANCODE_DOWN:
        return "downArrow";
    case SDL_SCANCODE_LEFT:
        return "leftArrow";
    case SDL_SCANCODE_RIGHT:
        return "rightArrow";
    case SDL_SCANCODE_LSHIFT:
        return "leftShift";
    case SDL_SCANCODE_RSHIFT:
        return "rightShift";
    case SDL_SCANCODE_LCTRL:
        return "leftCtrl";
    case SDL_SCANCODE_RCTRL:
        return "rightCtrl";
    case SDL_SCANCODE_LALT:
        return "leftAlt";
    case SDL_SCANCODE_RALT:
        return "rightAlt";
    case SDL_SCANCODE_LGUI:
        return "leftMeta";
    case SDL_SCANCODE_RGUI:
        return "rightMeta";
    case SDL_SCANCODE_CAPSLOCK:
        return "capsLock";
    case SDL_SCANCODE_INSERT:
        return "insert";
    case SDL_SCANCODE_DELETE:
        return "delete";
    case SDL_SCANCODE_HOME:
        return "home";
    case SDL_SCANCODE_END:
        return "end";
    case SDL_SCANCODE_PAGEUP:
        return "pageUp";
    case SDL_SCANCODE_PAGEDOWN:
        return "pageDown";
    case SDL_SCANCODE_GRAVE:
        return "backquote";
    case SDL_SCANCODE_APOSTROPHE:
        return "quote";
    case SDL_SCANCODE_SEMICOLON:
        return "semicolon";
    case SDL_SCANCODE_COMMA:
        return "comma";
    case SDL_SCANCODE_PERIOD:
        return "period";
    case SDL_SCANCODE_SLASH:
        return "slash";
    case SDL_SCANCODE_BACKSLASH:
        return "backslash";
    case SDL_SCANCODE_LEFTBRACKET:
        return "leftBracket";
    case SDL_SCANCODE_RIGHTBRACKET:
        return "rightBracket";
    case SDL_SCANCODE_MINUS:
        return "minus";
    case SDL_SCANCODE_EQUALS:
        return "equals";
    default:
        return nullptr;
    }
}

// Face buttons are named by position, not by label, so A becomes "buttonSouth". Buttons not listed
// give nullptr, which queue() drops.
const char* controllerButtonName(Uint8 b) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A:
        return "buttonSouth";
    case SDL_CONTROLLER_BUTTON_B:
        return "buttonEast";
    case SDL_CONTROLLER_BUTTON_X:
        return "buttonWest";
    case SDL_CONTROLLER_BUTTON_Y:
        return "buttonNorth";
    case SDL_CONTROLLER_BUTTON_BACK:
        return "select";
    case SDL_CONTROLLER_BUTTON_START:
        return "start";
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
        return "leftStickPress";
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
        return "rightStickPress";
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
        return "leftShoulder";
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
        return "rightShoulder";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return "dpad/up";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return "dpad/down";
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return "dpad/left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return "dpad/right";
    default:
        return nullptr;
    }
}

// The Sint16 range is lopsided, so each sign has its own divisor: -32768 gives exactly -1 and
// 32767 exactly 1. One shared divisor would either overshoot -1 or fall short of 1.
float axisValue(Sint16 v) {
    return v < 0 ? v / 32768.0f : v / 32767.0f;
}

// One opened device, used for both game controllers and plain joysticks; just one of the two
// handles is set, depending on which map the entry sits in. The handles are raw and have no
// destructor behind them, so an entry must be closed before it is erased. The input device is kept
// by id and looked up again for each event.
struct Pad {
    SDL_GameController* controller = nullptr;
    SDL_Joystick* joystick = nullptr;
    int deviceId = 0;
    // Last raw value of each axis, before sign flip and dead zone. SDL reports one axis per event,
    // so the other half of a stick has to come from here; it counts as centred until its first
    // event.
    std::array<float, SDL_CONTROLLER_AXIS_MAX> axes{};
};

} // namespace

struct SdlInputBridge::Bridge {
    explicit Bridge(InputSystem& system) : in(system) {}
    InputSystem& in;
    // Key controls by scancode, for the keyboard device they were looked up on.
    int keyboardId = 0;
    // Null where keyName() has no name or the keyboard has no such control; onKey() skips those.
    std::array<InputControl*, SDL_NUM_SCANCODES> keys{};
    // Keyed by SDL's instance id, which stays with a device while it is connected, unlike the
    // device index that shifts as others come and go.
    std::unordered_map<SDL_JoystickID, Pad> pads;      // game controllers
    std::unordered_map<SDL_JoystickID, Pad> joysticks; // other joysticks
    // An entry means something only while the fingerUsed flag of the same slot is set; old ids are
    // left in place.
    std::array<SDL_FingerID, 10> fingers{};
    std::array<bool, 10> fingerUsed{};
    // Mouse and touch controls, looked up once per device.
    int mouseId = 0;
    InputControl* mousePosition = nullptr;
    InputControl* mouseDelta = nullptr;
    InputControl* mouseScroll = nullptr;
    // In SDL's button order, left, middle, right, back, forward, so that a button number minus
    // SDL_BUTTON_LEFT is the index.
    std::array<InputControl*, 5> mouseButtons{};
    // Typing while the system's text input is on (key repeats included: a held backspace).
    std::vector<TextEdit> typed;
    int touchId = 0;
    std::array<InputControl*, 10> touchPosition{}, touchDelta{}, touchPress{};
};

namespace {
using Bridge = SdlInputBridge::Bridge;

// Uses the first device of the kind and adds one if there is none, so callers always get a device
// to write to.
InputDevice& deviceOf(Bridge& b, DeviceKind kind) {
    InputSystem& in = b.in;
    if (InputDevice* d = in.firstDevice(kind)) return *d;
    return in.addDevice(kind);
}

// Looks the control up by name on every call, and silently drops the value when the device, the
// name or the control is missing. That lets callers pass on unmapped buttons without checking them
// first.
void queue(Bridge& b, InputDevice* dev, const char* control, const ControlValue& v) {
    if (!dev || !control) return;
    if (InputControl* c = dev->findControl(control)) b.in.queueValue(*c, v);
}

// The editing keys of a text field, while text input is on.
void onEditKey(Bridge& b, const SDL_KeyboardEvent& e) {
    // Releases add nothing, and with text input off these keys act as plain keys only.
    if (e.state != SDL_PRESSED || !SDL_IsTextInputActive()) return;
    using K = TextEdit::Kind;
    switch (e.keysym.scancode) {
    case SDL_SCANCODE_BACKSPACE:
        b.typed.push_back(TextEdit::key(K::Backspace));
        break;
    case SDL_SCANCODE_DELETE:
        b.typed.push_back(TextEdit::key(K::Delete));
        break;
    case SDL_SCANCODE_LEFT:
        b.typed.push_back(TextEdit::key(K::Left));
        break;
    case SDL_SCANCODE_RIGHT:
        b.typed.push_back(TextEdit::key(K::Right));
        break;
    case SDL_SCANCODE_HOME:
        b.typed.push_back(TextEdit::key(K::Home));
        break;
    case SDL_SCANCODE_END:
        b.typed.push_back(TextEdit::key(K::End));
        break;
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER:
        // Unlike the editing keys above, Submit and Cancel ignore repeats, so holding Enter or
        // Escape submits or cancels once.
        if (!e.repeat) b.typed.push_back(TextEdit::key(K::Submit));
        break;
    case SDL_SCANCODE_ESCAPE:
        if (!e.repeat) b.typed.push_back(TextEdit::key(K::Cancel));
        break;
    default:
        break;
    }
}

void onKey(Bridge& b, const SDL_KeyboardEvent& e) {
    // Must come before the repeat check: a held backspace keeps deleting through its repeats,
    // while the keyboard control should see a single press.
    onEditKey(b, e);
    if (e.repeat) return;
    InputDevice& kb = deviceOf(b, DeviceKind::Keyboard);
    // The table belongs to one keyboard device. A different id means the cached pointers are for
    // another device, so all scancodes are looked up again; otherwise a key event costs one array
    // access.
    if (b.keyboardId != kb.id()) {
        b.keyboardId = kb.id();
        for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc) {
            const char* name = keyName(static_cast<SDL_Scancode>(sc));
            b.keys[sc] = name ? kb.findControl(name) : nullptr;
        }
    }
    int sc = e.keysym.scancode;
    if (sc < 0 || sc >= SDL_NUM_SCANCODES || !b.keys[sc]) return;
    b.in.queueValue(*b.keys[sc], ControlValue(e.state == SDL_PRESSED ? 1.0f : 0.0f));
}

// Refreshes the cached mouse controls when the mouse device is new or has changed. Every mouse
// handler calls it before using the pointers, which are null until the first call.
void mouseControls(Bridge& b) {
    InputDevice& mouse = deviceOf(b, DeviceKind::Mouse);
    if (b.mouseId != mouse.id()) {
        b.mouseId = mouse.id();
        b.mousePosition = mouse.findControl("position");
        b.mouseDelta = mouse.findControl("delta");
        b.mouseScroll = mouse.findControl("scroll");
        const char* buttons[] = {"leftButton", "middleButton", "rightButton", "backButton", "forwardButton"};
        for (int i = 0; i < 5; ++i)
            b.mouseButtons[i] = mouse.findControl(buttons[i]);
    }
}

void onMouseButton(Bridge& b, const SDL_MouseButtonEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return; // touches arrive as finger events
    // Keeps the index below within 0..4. SDL numbers the buttons from 1, so the right button, 3,
    // becomes index 2, "rightButton".
    if (e.button < SDL_BUTTON_LEFT || e.button > SDL_BUTTON_X2) return;
    mouseControls(b);
    // The position is queued ahead of the button, so a click carries its own place even if no
    // motion event came before it.
    b.in.queueValue(*b.mousePosition, ControlValue(Vec2(static_cast<float>(e.x), static_cast<float>(e.y))));
    b.in.queueValue(*b.mouseButtons[e.button - SDL_BUTTON_LEFT],
                    ControlValue(e.state == SDL_PRESSED ? 1.0f : 0.0f));
}

void onMouseMotion(Bridge& b, const SDL_MouseMotionEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    mouseControls(b);
    b.in.queueValue(*b.mousePosition, ControlValue(Vec2(static_cast<float>(e.x), static_cast<float>(e.y))));
    b.in.queueDelta(*b.mouseDelta, Vec2(static_cast<float>(e.xrel), static_cast<float>(e.yrel)));
}

void onWheel(Bridge& b, const SDL_MouseWheelEvent& e) {
    if (e.which == SDL_TOUCH_MOUSEID) return;
    mouseControls(b);
    // With a flipped ("natural") wheel SDL reports the opposite sign; undoing it gives scroll one
    // meaning on every system: a reported y of -1 becomes 1.
    float flip = e.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
    b.in.queueDelta(*b.mouseScroll, Vec2(e.preciseX * flip, e.preciseY * flip));
}

// Takes a device index, which is valid for opening only; the instance id read from the opened
// controller is what later events carry. A controller that fails to open never enters the map, so
// its events are ignored.
void onControllerAdded(Bridge& b, int index) {
    SDL_GameController* gc = SDL_GameControllerOpen(index);
    if (!gc) {
        log::warning(std::string("Input: cannot open game controller: ") + SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    if (b.pads.count(id)) {
        // SDL counts opens of the same controller, so this close undoes just the extra open and
        // the handle stored in the map stays valid.
        SDL_GameControllerClose(gc); // already open (added twice at start-up)
        return;
    }
    Pad pad;
    pad.controller = gc;
    pad.deviceId = b.in.addDevice(DeviceKind::Gamepad).id();
    b.pads[id] = pad;
}

void onControllerRemoved(Bridge& b, SDL_JoystickID id) {
    auto it = b.pads.find(id);
    if (it == b.pads.end()) return;
    b.in.removeDevice(it->second.deviceId);
    SDL_GameControllerClose(it->second.controller);
    b.pads.erase(it);
}

void onControllerAxis(Bridge& b, const SDL_ControllerAxisEvent& e) {
    auto it = b.pads.find(e.which);
    if (it == b.pads.end() || e.axis >= SDL_CONTROLLER_AXIS_MAX) return;
    Pad& pad = it->second;
    // Stored raw, with the dead zone applied to copies in the lambda below. Writing the rescaled
    // value back would shrink the resting axis again at each event of the other one.
    pad.axes[e.axis] = axisValue(e.value);
    InputDevice* dev = b.in.device(pad.deviceId);
    // Queues both axes as one vector because the dead zone is radial and depends on their joint
    // length. With x stored as 0.5, a y event of -0.5 gives (0.5, 0.5) before the dead zone.
    auto stick = [&](int ax, int ay, const char* name) {
        float x = pad.axes[ax], y = -pad.axes[ay]; // SDL's y points down
        applyDeadZone(x, y);
        queue(b, dev, name, ControlValue(Vec2(x, y)));
    };
    switch (e.axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
    case SDL_CONTROLLER_AXIS_LEFTY:
        stick(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, "leftStick");
        break;
    case SDL_CONTROLLER_AXIS_RIGHTX:
    case SDL_CONTROLLER_AXIS_RIGHTY:
        stick(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY, "rightStick");
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
        // Clamped so that a trigger never reports below 0; no dead zone is applied.
        queue(b, dev, "leftTrigger", ControlValue(std::max(0.0f, pad.axes[e.axis])));
        break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
        queue(b, dev, "rightTrigger", ControlValue(std::max(0.0f, pad.axes[e.axis])));
        break;
    default:
        break;
    }
}

void onControllerButton(Bridge& b, const SDL_ControllerButtonEvent& e) {
    auto it = b.pads.find(e.which);
    if (it == b.pads.end()) return;
    queue(b, b.in.device(it->second.deviceId), controllerButtonName(e.button),
          ControlValue(e.state == SDL_PRESSED ? 1.0f : 0.0f));
}

void onJoystickAdded(Bridge& b, int index) {
    // SDL sends joystick events for game controllers too; without this check one pad would show up
    // as two input devices.
    if (SDL_IsGameController(index)) return; // handled as a gamepad
    SDL_Joystick* js = SDL_JoystickOpen(index);
    if (!js) {
        log::warning(std::string("Input: cannot open joystick: ") + SDL_GetError());
        return;
    }
    SDL_JoystickID id = SDL_JoystickInstanceID(js);
    if (b.joysticks.count(id)) {
        SDL_JoystickClose(js);
        return;
    }
    Pad pad;
    pad.joystick = js;
    pad.deviceId = b.in.addDevice(DeviceKind::Joystick).id();
    b.joysticks[id] = pad;
}

void onJoystickRemoved(Bridge& b, SDL_JoystickID id) {
    auto it = b.joysticks.find(id);
    if (it == b.joysticks.end()) return;
    b.in.removeDevice(it->second.deviceId);
    SDL_JoystickClose(it->second.joystick);
    b.joysticks.erase(it);
}

void onJoystickAxis(Bridge& b, const SDL_JoyAxisEvent& e) {
    auto it = b.joysticks.find(e.which); // game controllers send these too; they are not here
    if (it == b.joysticks.end()) return;
    Pad& pad = it->second;
    InputDevice* dev = b.in.device(pad.deviceId);
    // Axes 0 and 1 are remembered because they form one vector; 2 and 3 stand alone and pass
    // straight through, with no dead zone or sign change.
    if (e.axis < 2) {
        pad.axes[e.axis] = axisValue(e.value);
        float x = pad.axes[0], y = -pad.axes[1];
        applyDeadZone(x, y);
        queue(b, dev, "stick", ControlValue(Vec2(x, y)));
    } else if (e.axis == 2) {
        queue(b, dev, "z", ControlValue(axisValue(e.value)));
    } else if (e.axis == 3) {
        queue(b, dev, "twist", ControlValue(axisValue(e.value)));
    }
}

void onJoystickHat(Bridge& b, const SDL_JoyHatEvent& e) {
    auto it = b.joysticks.find(e.which);
    if (it == b.joysticks.end() || e.hat != 0) return;
    // Opposite directions cancel out, and a diagonal is not normalised: right and up together give
    // (1, 1).
    Vec2 v{(e.value & SDL_HAT_RIGHT ? 1.0f : 0.0f) - (e.value & SDL_HAT_LEFT ? 1.0f : 0.0f),
           (e.value & SDL_HAT_UP ? 1.0f : 0.0f) - (e.value & SDL_HAT_DOWN ? 1.0f : 0.0f)};
    queue(b, b.in.device(it->second.deviceId), "hat", ControlValue(v));
}

void onJoystickButton(Bridge& b, const SDL_JoyButtonEvent& e) {
    auto it = b.joysticks.find(e.which);
    if (it == b.joysticks.end() || e.button > 11) return;
    // Names count from 1 while SDL counts from 0: button 0 is "trigger", 1 is "button2" and 11,
    // the last one accepted, is "button12".
    std::string name = e.button == 0 ? "trigger" : "button" + std::to_string(e.button + 1);
    queue(b, b.in.device(it->second.deviceId), name.c_str(),
          ControlValue(e.state == SDL_PRESSED ? 1.0f : 0.0f));
}

// Gives each finger a slot from touch down to touch up, so its values stay on the same touchN
// controls. A new finger takes the lowest free slot: if the finger in slot 0 lifts while slot 1 is
// held, the next one down becomes touch0 and the other remains touch1.
void onFinger(Bridge& b, const SDL_TouchFingerEvent& e) {
    int slot = -1;
    for (int i = 0; i < 10; ++i)
        if (b.fingerUsed[i] && b.fingers[i] == e.fingerId) slot = i;
    if (slot < 0) {
        if (e.type != SDL_FINGERDOWN) return; // a finger we never saw go down
        for (int i = 0; i < 10 && slot < 0; ++i)
            if (!b.fingerUsed[i]) slot = i;
        if (slot < 0) return; // more than ten fingers: the extra ones are ignored
        b.fingerUsed[slot] = true;
        b.fingers[slot] = e.fingerId;
    }
    InputDevice& screen = deviceOf(b, DeviceKind::Touchscreen);
    if (b.touchId != screen.id()) {
        b.touchId = screen.id();
        for (int i = 0; i < 10; ++i) {
            std::string base = "touch" + std::to_string(i) + "/";
            b.touchPosition[i] = screen.findControl(base + "position");
            b.touchDelta[i] = screen.findControl(base + "delta");
            b.touchPress[i] = screen.findControl(base + "press");
        }
    }
    // SDL already gives finger coordinates as fractions of the window, so they are queued
    // unscaled, unlike the mouse's pixels.
    b.in.queueValue(*b.touchPosition[slot], ControlValue(Vec2(e.x, e.y)));
    if (e.type == SDL_FINGERMOTION) {
        b.in.queueDelta(*b.touchDelta[slot], Vec2(e.dx, e.dy));
    } else {
        b.in.queueValue(*b.touchPress[slot], ControlValue(e.type == SDL_FINGERDOWN ? 1.0f : 0.0f));
        // Freed last, after the final position and the release have been queued on this slot.
        if (e.type == SDL_FINGERUP) b.fingerUsed[slot] = false;
    }
}

} // namespace

// Keeps the direction and rescales the length. For (0.3, 0.4) with the default zone the length is
// 0.5, scaled is (0.5 - 0.125) / 0.8 = 0.469, and the result is about (0.281, 0.375). `zone.max`
// must be greater than `zone.min`.
void applyDeadZone(float& x, float& y, StickDeadZone zone) {
    float len = std::sqrt(x * x + y * y);
    // The second test matters when `zone.min` is 0: a centred stick would otherwise divide by zero
    // below.
    if (len < zone.min || len <= 0.0f) {
        x = y = 0.0f;
        return;
    }
    // The cap also covers sticks that reach into the corners: (1, 1) has length 1.41 and comes out
    // as about (0.707, 0.707).
    float scaled = std::min(1.0f, (len - zone.min) / (zone.max - zone.min));
    x = x / len * scaled;
    y = y / len * scaled;
}

SdlInputBridge::SdlInputBridge(InputSystem& system) : b_(std::make_unique<Bridge>(system)) {}

SdlInputBridge::~SdlInputBridge() {
    // The state holds raw SDL handles, so they are closed here before `b_` frees it.
    reset();
}

void SdlInputBridge::handle(const void* sdlEvent) {
    if (!sdlEvent) return;
    Bridge& b = *b_;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        onKey(b, e.key);
        break;
    case SDL_TEXTINPUT:
        // Text events still waiting when text input is turned off are dropped here.
        if (SDL_IsTextInputActive()) b.typed.push_back(TextEdit::insert(e.text.text));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        onMouseButton(b, e.button);
        break;
    case SDL_MOUSEMOTION:
        onMouseMotion(b, e.motion);
        break;
    case SDL_MOUSEWHEEL:
        onWheel(b, e.wheel);
        break;
    case SDL_CONTROLLERDEVICEADDED:
        // `which` changes meaning between the two events: a device index when added, an instance
        // id when removed. The joystick pair below works the same way.
        onControllerAdded(b, e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        onControllerRemoved(b, e.cdevice.which);
        break;
    case SDL_CONTROLLERAXISMOTION:
        onControllerAxis(b, e.caxis);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
        onControllerButton(b, e.cbutton);
        break;
    case SDL_JOYDEVICEADDED:
        onJoystickAdded(b, e.jdevice.which);
        break;
    case SDL_JOYDEVICEREMOVED:
        onJoystickRemoved(b, e.jdevice.which);
        break;
    case SDL_JOYAXISMOTION:
        onJoystickAxis(b, e.jaxis);
        break;
    case SDL_JOYHATMOTION:
        onJoystickHat(b, e.jhat);
        break;
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
        onJoystickButton(b, e.jbutton);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION:
        onFinger(b, e.tfinger);
        break;
    default:
        break;
    }
}

// Swapping hands over the list and leaves an empty one behind, so each edit is returned once.
std::vector<TextEdit> SdlInputBridge::takeTextEdits() {
    std::vector<TextEdit> out;
    out.swap(b_->typed);
    return out;
}

void SdlInputBridge::startTextInput(int x, int y, int w, int h) {
    SDL_Rect r{x, y, w, h};
    // Set on every call, even when text input is already on, so calling again moves the rectangle
    // to another field.
    SDL_SetTextInputRect(&r);
    if (!SDL_IsTextInputActive()) SDL_StartTextInput();
}

void SdlInputBridge::stopTextInput() {
    if (SDL_IsTextInputActive()) SDL_StopTextInput();
}

void SdlInputBridge::reset() {
    Bridge& b = *b_;
    for (auto& [id, pad] : b.pads)
        SDL_GameControllerClose(pad.controller);
    for (auto& [id, pad] : b.joysticks)
        SDL_JoystickClose(pad.joystick);
    // Emptied right after closing, so that a second reset(), such as the destructor's, cannot
    // close a handle twice.
    b.pads.clear();
    b.joysticks.clear();
    b.fingerUsed.fill(false);
    b.typed.clear();
    // Forgetting the ids makes the next keyboard, mouse or touch event look its controls up again
    // instead of using the old pointers.
    b.keyboardId = b.mouseId = b.touchId = 0;
}

} // namespace seven::platform
