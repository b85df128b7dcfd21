// Public operations callable by name: user-interface buttons and animation events name an
// operation ("LoadScene", "HitTarget") and the engine calls it on a component.
//
//   bool invoke(std::string_view op, const seven::OpArg& arg) override {
//       static const seven::OpTable<Door> table{{"Open", &Door::Open}, {"SetSpeed", &Door::SetSpeed}};
//       return table.call(*this, op, arg);
//   }
//
// Supported signatures: void(), void(float), void(int), void(bool), void(const std::string&),
// void(std::string), and Seq() (the sequence is started on the component).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"

namespace seven {

/// The one argument an operation call may carry.
struct OpArg {
    enum class Kind { None, Number, Text } kind = Kind::None;
    double number = 0.0;
    std::string text;

    static OpArg none() { return {}; }
    static OpArg num(double v) { return {Kind::Number, v, {}}; }
    static OpArg str(std::string s) { return {Kind::Text, 0.0, std::move(s)}; }
};

template <class T> class OpTable {
public:
    using Fn = std::function<void(T&, const OpArg&)>;
    struct Entry {
        std::string_view name;
        Fn fn;
        Entry(std::string_view n, void (T::*m)()) : name(n), fn([m](T& t, const OpArg&) { (t.*m)(); }) {}
        Entry(std::string_view n, void (T::*m)(float))
            : name(n), fn([m](T& t, const OpArg& a) { (t.*m)(static_cast<float>(a.number)); }) {}
        Entry(std::string_view n, void (T::*m)(int))
            : name(n), fn([m](T& t, const OpArg& a) { (t.*m)(static_cast<int>(a.number)); }) {}
        Entry(std::string_view n, void (T::*m)(bool))
            : name(n), fn([m](T& t, const OpArg& a) { (t.*m)(a.number != 0.0); }) {}
        Entry(std::string_view n, void (T::*m)(const std::string&))
            : name(n), fn([m](T& t, const OpArg& a) { (t.*m)(a.text); }) {}
        Entry(std::string_view n, void (T::*m)(std::string))
            : name(n), fn([m](T& t, const OpArg& a) { (t.*m)(a.text); }) {}
        Entry(std::string_view n, Seq (T::*m)())
            : name(n), fn([m](T& t, const OpArg&) {
                  if constexpr (std::is_base_of_v<Behaviour, T>) t.startSequence((t.*m)());
              }) {}
    };

    OpTable(std::initializer_list<Entry> entries) : entries_(entries) {}

    /// Calls the named operation; false when this table has no such name.
    bool call(T& target, std::string_view op, const OpArg& arg) const {
        for (const auto& e : entries_)
            if (e.name == op) {
                e.fn(target, arg);
                return true;
            }
        return false;
    }

private:
    std::vector<Entry> entries_;
};

/// Calls `op` on the first component of `obj` that has it; false when none does.
bool invokeOnObject(GameObject& obj, std::string_view op, const OpArg& arg);

} // namespace seven
