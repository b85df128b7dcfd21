// Public operations callable by name: user-interface buttons and animation events name an
// operation ("LoadScene", "HitTarget") and the engine calls it on a component.
//
// A component lists its operations in its descriptor (describe.h):
//
//   SEVEN_DESCRIBE(Door) {
//       d.op("Open", &Door::Open);
//       d.op("SetSpeed", &Door::SetSpeed);
//   }
//
// Supported signatures: void(), void(float), void(int), void(bool), void(const std::string&),
// void(std::string), and Seq() (the sequence is started on the component). Code that knows
// the type it calls uses a typed link (Ref<LevelManager>) instead; names are for content.
#pragma once

#include <string>
#include <string_view>

namespace seven {

class Component;
class GameObject;
struct OpDesc;

/// The one argument an operation call may carry.
struct OpArg {
    enum class Kind { None, Number, Text } kind = Kind::None;
    double number = 0.0;
    std::string text;

    static OpArg none() { return {}; }
    static OpArg num(double v) { return {Kind::Number, v, {}}; }
    static OpArg str(std::string s) { return {Kind::Text, 0.0, std::move(s)}; }
};

/// Calls `op` on the first component of `obj` whose descriptor lists it; false when none does.
bool invokeOnObject(GameObject& obj, std::string_view op, const OpArg& arg);
/// Calls `op` on `c` when its descriptor lists it; false when it does not.
bool invokeOnComponent(Component& c, std::string_view op, const OpArg& arg);
/// The operation of that name on the first component of `obj` that lists it, or nullptr.
const OpDesc* findOperation(const GameObject& obj, std::string_view op);

} // namespace seven
