/*
 * Matches control names and works out control values. A control joins its parent's child list as
 * it is constructed, and deriveFrom then links it to its sources in both directions.
 * computeDerived follows those links one step and returns a value without storing it, so the
 * caller has to write the result back. Usages are compared whole, while names and aliases go
 * through the glob matcher.
 */
#include "engine/input/input_control.h"

#include <cassert>
#include <cctype>
#include <cmath>

namespace seven::input {

namespace {
// The cast to unsigned char matters because std::tolower is undefined for negative values other
// than EOF, which a plain char may hold.
char lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}
} // namespace

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool globMatch(std::string_view pattern, std::string_view text) {
    // Iterative match with one backtrack point per star: linear enough for control names.
    size_t p = 0, t = 0, star = std::string_view::npos, mark = 0;
    // Example: "a*b" against "abcb". The star first takes nothing and b matches at index 1, but
    // the pattern then ends with text left. Backtracking lets the star take "b", then "bc", and
    // the last b matches.
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            star = p++;
            mark = t;
        } else if (p < pattern.size() && lower(pattern[p]) == lower(text[t])) {
            ++p;
            ++t;
        } else if (star != std::string_view::npos) {
            // Retries just after the latest star, which now swallows one more character. Earlier
            // stars never need another try, so one saved position is enough.
            p = star + 1;
            t = ++mark;
        } else {
            return false;
        }
    }
    // Stars left at the end may match nothing, so "up*" accepts "up".
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

InputControl::InputControl(InputDevice& device, std::string name, ControlKind kind, InputControl* parent)
    : device_(&device), name_(std::move(name)), kind_(kind), parent_(parent) {
    // The path is copied from the parent once, here, so a parent must exist with its final name
    // before its children.
    path_ = parent ? parent->path_ + "/" + name_ : name_;
    if (parent) parent->children_.push_back(this);
}

bool InputControl::hasUsage(std::string_view usage) const {
    for (const auto& u : usages_)
        if (equalsIgnoreCase(u, usage)) return true;
    return false;
}

bool InputControl::matchesName(std::string_view pattern) const {
    if (globMatch(pattern, name_)) return true;
    for (const auto& a : aliases_)
        if (globMatch(pattern, a)) return true;
    return false;
}

float InputControl::magnitude() const {
    switch (kind_) {
    case ControlKind::Button:
    case ControlKind::Axis:
        return std::fabs(value_.v[0]);
    case ControlKind::Vector2:
        return std::sqrt(value_.v[0] * value_.v[0] + value_.v[1] * value_.v[1]);
    case ControlKind::Vector3:
        return std::sqrt(value_.v[0] * value_.v[0] + value_.v[1] * value_.v[1] + value_.v[2] * value_.v[2]);
    case ControlKind::Quaternion:
        // A rotation is "actuated" whenever it differs from zero; its length is not a measure of force.
        return (value_.v[0] != 0 || value_.v[1] != 0 || value_.v[2] != 0 || value_.v[3] != 0) ? 1.0f : 0.0f;
    }
    return 0.0f;
}

InputControl& InputControl::withUsages(std::vector<std::string> usages) {
    for (auto& u : usages)
        usages_.push_back(std::move(u));
    return *this;
}

InputControl& InputControl::withAliases(std::vector<std::string> aliases) {
    for (auto& a : aliases)
        aliases_.push_back(std::move(a));
    return *this;
}

InputControl& InputControl::resettingEachFrame() {
    resetsEachFrame_ = true;
    return *this;
}

// Each source records this control as a dependent, and links are only ever added, so call this
// once per control. Sources must be non-null and outlive the link.
void InputControl::deriveFrom(Derive how, std::vector<InputControl*> sources, PartOf part) {
    assert(how != Derive::None && !sources.empty() && "a derived control needs at least one source");
    derive_ = how;
    part_ = part;
    sources_ = std::move(sources);
    for (InputControl* s : sources_)
        s->dependents_.push_back(this);
}

// Reads the stored values of the sources, so in a chain the sources must be updated first.
ControlValue InputControl::computeDerived() const {
    switch (derive_) {
    case Derive::None:
        return value_;
    case Derive::Mirror:
        return sources_[0]->value_;
    case Derive::MaxOf: {
        // Starting from zero means the result is never negative, and with no source actuated it is
        // 0.
        float m = 0.0f;
        for (const InputControl* s : sources_)
            m = std::max(m, s->value_.v[0]);
        return ControlValue(m);
    }
    case Derive::Part: {
        Vec2 p = sources_[0]->value_.vec2();
        switch (part_) {
        case PartOf::X:
            return ControlValue(p.x);
        case PartOf::Y:
            return ControlValue(p.y);
        case PartOf::Up:
            // Up and Down split the sign of y: at y = -0.7, Y gives -0.7, Down gives 0.7 and Up
            // gives 0.
            return ControlValue(std::max(0.0f, p.y));
        case PartOf::Down:
            return ControlValue(std::max(0.0f, -p.y));
        case PartOf::Left:
            return ControlValue(std::max(0.0f, -p.x));
        case PartOf::Right:
            return ControlValue(std::max(0.0f, p.x));
        }
    }
    }
    return value_;
}

} // namespace seven::input
