/*
 * Builds the fixed control tree of each device kind and finds controls in it by path. The
 * constructor picks one builder, and every control passes through add, which owns it and indexes
 * it by lower-case path. Builders create sources before the controls derived from them, because
 * deriveFrom needs pointers to existing controls. Deltas and scroll are also gathered in a
 * separate list of controls to reset each frame.
 */
#include "engine/input/input_device.h"

#include <cctype>

namespace seven::input {

namespace {
std::string toLower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}
} // namespace

// These strings are also what kindFromLayout and matchesLayout compare against, so changing one
// changes which binding paths match.
const char* layoutName(DeviceKind kind) {
    switch (kind) {
    case DeviceKind::Keyboard:
        return "Keyboard";
    case DeviceKind::Mouse:
        return "Mouse";
    case DeviceKind::Gamepad:
        return "Gamepad";
    case DeviceKind::Joystick:
        return "Joystick";
    case DeviceKind::Touchscreen:
        return "Touchscreen";
    case DeviceKind::Pen:
        return "Pen";
    case DeviceKind::XRController:
        return "XRController";
    }
    return "?";
}

bool kindFromLayout(std::string_view layout, DeviceKind& out) {
    // A kind absent from this table cannot be found by name, so extend it together with the enum
    // and layoutName.
    static const DeviceKind kinds[] = {DeviceKind::Keyboard,    DeviceKind::Mouse,       DeviceKind::Gamepad,
                                       DeviceKind::Joystick,    DeviceKind::Touchscreen, DeviceKind::Pen,
                                       DeviceKind::XRController};
    for (DeviceKind k : kinds) {
        if (equalsIgnoreCase(layout, layoutName(k))) {
            // Written only on a match; on failure the caller's variable keeps its old value.
            out = k;
            return true;
        }
    }
    return false;
}

InputDevice::InputDevice(DeviceKind kind, int id, bool isVirtual)
    : kind_(kind), id_(id), isVirtual_(isVirtual) {
    switch (kind) {
    case DeviceKind::Keyboard:
        buildKeyboard();
        break;
    case DeviceKind::Mouse:
        buildMouse();
        break;
    case DeviceKind::Gamepad:
        buildGamepad();
        break;
    case DeviceKind::Joystick:
        buildJoystick();
        break;
    case DeviceKind::Touchscreen:
        buildTouchscreen();
        break;
    case DeviceKind::Pen:
        buildPen();
        break;
    case DeviceKind::XRController:
        buildXRController();
        break;
    }
}

// The layout name is matched as a glob, so "*" fits every device, but "Pointer" must be given in
// full: "Point*" does not match a mouse.
bool InputDevice::matchesLayout(std::string_view pattern) const {
    if (globMatch(pattern, layoutName(kind_))) return true;
    bool pointer = kind_ == DeviceKind::Mouse || kind_ == DeviceKind::Pen || kind_ == DeviceKind::Touchscreen;
    return pointer && equalsIgnoreCase(pattern, "Pointer");
}

// Only real paths are indexed, not aliases: on a keyboard "digit1" is found, while "1" gives
// nullptr and has to be matched through matchesName.
InputControl* InputDevice::findControl(std::string_view path) const {
    auto it = byPath_.find(toLower(path));
    return it == byPath_.end() ? nullptr : it->second;
}

InputControl& InputDevice::add(std::string name, ControlKind kind, InputControl* parent) {
    // Each control is allocated on its own, so its address stays fixed while the vector grows. The
    // root list, the path index, parent links and derived links all hold raw pointers that rely on
    // this.
    all_.push_back(std::make_unique<InputControl>(*this, std::move(name), kind, parent));
    InputControl* c = all_.back().get();
    // A child is not listed here; its constructor has already added it to the parent's children.
    if (!parent) roots_.push_back(c);
    // Paths must be unique within a device: a repeated one would take over the index entry while
    // both controls stayed in the owning list.
    byPath_[toLower(c->path())] = c;
    return *c;
}

InputControl& InputDevice::addButton(std::string name, InputControl* parent) {
    return add(std::move(name), ControlKind::Button, parent);
}

// All six parts read the stick's own value. With the stick at (-0.6, 0.8), x is -0.6, y is 0.8,
// left is 0.6, up is 0.8, and right and down are 0. The stick itself is returned, so usages
// chained by the caller land on it and not on a part.
InputControl& InputDevice::addStick(std::string name, InputControl* parent) {
    InputControl& s = add(std::move(name), ControlKind::Vector2, parent);
    add("x", ControlKind::Axis, &s).deriveFrom(Derive::Part, {&s}, PartOf::X);
    add("y", ControlKind::Axis, &s).deriveFrom(Derive::Part, {&s}, PartOf::Y);
    addButton("up", &s).deriveFrom(Derive::Part, {&s}, PartOf::Up);
    addButton("down", &s).deriveFrom(Derive::Part, {&s}, PartOf::Down);
    addButton("left", &s).deriveFrom(Derive::Part, {&s}, PartOf::Left);
    addButton("right", &s).deriveFrom(Derive::Part, {&s}, PartOf::Right);
    return s;
}

void InputDevice::buildKeyboard() {
    for (char c = 'a'; c <= 'z'; ++c)
        addButton(std::string(1, c));
    // The digit is an alias, so a name match on "1" reaches "digit1".
    for (char c = '0'; c <= '9'; ++c)
        addButton(std::string("digit") + c).withAliases({std::string(1, c)});
    for (const char* k :
         {"space",     "tab",         "backspace",    "upArrow",   "downArrow", "leftArrow",  "rightArrow",
          "leftShift", "rightShift",  "leftCtrl",     "rightCtrl", "leftAlt",   "rightAlt",   "leftMeta",
          "rightMeta", "capsLock",    "insert",       "delete",    "home",      "end",        "pageUp",
          "pageDown",  "backquote",   "quote",        "semicolon", "comma",     "period",     "slash",
          "backslash", "leftBracket", "rightBracket", "minus",     "equals",    "numpadEnter"})
        addButton(k);
    for (int i = 1; i <= 12; ++i)
        addButton("f" + std::to_string(i));
    addButton("enter").withUsages({"Submit"});
    addButton("escape").withUsages({"Cancel"});

    // Taken before the pair controls exist, so anyKey depends on the individual keys alone and not
    // on shift, ctrl, alt or itself. A key added below this point would not trigger anyKey.
    std::vector<InputControl*> keys;
    for (InputControl* c : roots_)
        keys.push_back(c);
    // Either key of a pair counts; writing the pair's name writes the left key.
    addButton("shift").deriveFrom(Derive::MaxOf, {findControl("leftShift"), findControl("rightShift")});
    addButton("ctrl").deriveFrom(Derive::MaxOf, {findControl("leftCtrl"), findControl("rightCtrl")});
    addButton("alt").deriveFrom(Derive::MaxOf, {findControl("leftAlt"), findControl("rightAlt")});
    // Being a maximum, it stays at 1 while at least one key is held at 1, even as others are
    // released.
    addButton("anyKey").deriveFrom(Derive::MaxOf, keys);
}

void InputDevice::buildMouse() {
    add("position", ControlKind::Vector2);
    add("delta", ControlKind::Vector2).resettingEachFrame();
    add("scroll", ControlKind::Vector2).resettingEachFrame();
    InputControl& left = addButton("leftButton").withUsages({"PrimaryAction"});
    addButton("rightButton").withUsages({"SecondaryAction"});
    addButton("middleButton");
    addButton("backButton");
    addButton("forwardButton");
    // The reference to the left button is still valid here because adding controls does not move
    // existing ones.
    addButton("press").deriveFrom(Derive::Mirror, {&left});
    // Looking at the roots is enough, as both resetting controls of the mouse are top level.
    for (InputControl* c : roots_)
        if (c->resetsEachFrame()) resetEachFrame_.push_back(c);
}

// The dpad is built as a stick, so "dpad/up" exists just like "leftStick/up". Face buttons can be
// matched by either alias, for example "a" or "cross" for buttonSouth, but their indexed path is
// the main name.
void InputDevice::buildGamepad() {
    addStick("leftStick").withUsages({"Primary2DAxis"});
    addStick("rightStick").withUsages({"Secondary2DAxis"});
    addStick("dpad").withUsages({"Hatswitch"});
    addButton("buttonSouth").withUsages({"PrimaryAction", "Submit"}).withAliases({"a", "cross"});
    addButton("buttonEast").withUsages({"Back", "Cancel"}).withAliases({"b", "circle"});
    addButton("buttonWest").withAliases({"x", "square"});
    addButton("buttonNorth").withAliases({"y", "triangle"});
    addButton("leftShoulder");
    addButton("rightShoulder");
    addButton("leftTrigger");
    addButton("rightTrigger").withUsages({"SecondaryTrigger"});
    addButton("leftStickPress");
    addButton("rightStickPress");
    addButton("start").withUsages({"Menu"});
    addButton("select");
}

void InputDevice::buildJoystick() {
    addStick("stick").withUsages({"Primary2DAxis"});
    addStick("hat").withUsages({"Hatswitch"});
    addButton("trigger").withUsages({"PrimaryTrigger", "PrimaryAction", "Submit"});
    // Numbering starts at 2, so no control is named "button1".
    for (int i = 2; i <= 12; ++i)
        addButton("button" + std::to_string(i));
    add("z", ControlKind::Axis);
    add("twist", ControlKind::Axis);
}

void InputDevice::buildTouchscreen() {
    // The touch is created before its children because they take their path from it, yet its value
    // comes from its position child. That is why deriveFrom is called last, once "touch0/position"
    // can be found.
    for (int i = 0; i < 10; ++i) {
        InputControl& t = add("touch" + std::to_string(i), ControlKind::Vector2);
        add("position", ControlKind::Vector2, &t);
        // Registered directly, since this delta is a child and a scan of the roots would miss it.
        resetEachFrame_.push_back(&add("delta", ControlKind::Vector2, &t).resettingEachFrame());
        addButton("press", &t);
        // The touch's own value is its position, so "<Touchscreen>/touch*" reads as a point.
        t.deriveFrom(Derive::Mirror, {findControl("touch" + std::to_string(i) + "/position")});
    }
    // The screen as a pointer follows its first touch.
    add("position", ControlKind::Vector2).deriveFrom(Derive::Mirror, {findControl("touch0/position")});
    // This mirror is not in the reset list itself; its source, touch0/delta, is.
    add("delta", ControlKind::Vector2).deriveFrom(Derive::Mirror, {findControl("touch0/delta")});
    addButton("press").deriveFrom(Derive::Mirror, {findControl("touch0/press")});
}

void InputDevice::buildPen() {
    add("position", ControlKind::Vector2);
    resetEachFrame_.push_back(&add("delta", ControlKind::Vector2).resettingEachFrame());
    InputControl& tip = addButton("tip").withUsages({"PrimaryAction"});
    addButton("eraser");
    // Separate from the tip: nothing here derives the tip or press from pressure.
    add("pressure", ControlKind::Axis);
    addButton("press").deriveFrom(Derive::Mirror, {&tip});
}

// Position and rotation are single controls without parts, so only the 2D axis has child paths
// such as "primary2DAxis/x".
void InputDevice::buildXRController() {
    add("devicePosition", ControlKind::Vector3);
    add("deviceRotation", ControlKind::Quaternion);
    addStick("primary2DAxis").withUsages({"Primary2DAxis"});
    addButton("trigger").withUsages({"Trigger", "PrimaryAction"});
    addButton("grip").withUsages({"Grip"});
    addButton("primaryButton").withUsages({"PrimaryButton"});
    addButton("secondaryButton").withUsages({"SecondaryButton"});
    addButton("menu").withUsages({"Menu"});
}

} // namespace seven::input
