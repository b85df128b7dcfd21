/*
 * Holds the parts of JSON field loading that need no templates: the component factory table, name
 * lookup for object references, colour parsing and the warnings. While a tree is being built,
 * references are queued by deferObject; resolveAll must run once the tree exists, and it hands
 * each queued setter its object or null. A lookup tries the scope captured at queue time before it
 * searches the whole scene.
 */
#include "engine/core/reflect.h"

#include <map>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/operations.h"
#include "engine/core/world.h"

namespace seven {
namespace {
std::map<std::string, ComponentRegistry::Factory>& factories() {
    // Built on the first call, so registrars that run during static initialisation of other .cpp
    // files find a ready map.
    static std::map<std::string, ComponentRegistry::Factory> m;
    return m;
}

GameObject* findInTree(GameObject* o, const std::string& name) {
    if (o->name == name) return o;
    for (auto* c : o->children())
        if (auto* f = findInTree(c, name)) return f;
    return nullptr;
}
} // namespace

void ComponentRegistry::add(const char* name, Factory f) { factories()[name] = f; }
std::unique_ptr<Component> ComponentRegistry::create(const std::string& name) {
    auto it = factories().find(name);
    return it == factories().end() ? nullptr : it->second();
}
bool ComponentRegistry::has(const std::string& name) { return factories().count(name) != 0; }

const ContentDb& LoadContext::content() const { return world_.context().content(); }

void LoadContext::deferObject(const std::string& name, std::function<void(GameObject*)> set) {
    // hadScope tells a reference queued without a scope from one whose scope has gone since, as
    // both read back as null.
    pending_.push_back({name, Ref<GameObject>(scope_), scope_ != nullptr, where, std::move(set)});
}

GameObject* LoadContext::resolve(const std::string& name, GameObject* scope) const {
    if (name.empty()) return nullptr;
    if (scope) {
        if (name == ".") return scope;
        if (auto* c = scope->findChild(name)) return c;
        if (auto* c = findInTree(scope, name)) return c;
    }
    return world_.findIncludingInactive(name);
}

void LoadContext::resolveAll() {
    // Moved out first, so a setter that defers another reference does not grow the list being
    // walked.
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        GameObject* scope = p.scope.get();
        // A vanished scope gives null instead of a scene-wide search, which could bind a namesake
        // elsewhere.
        GameObject* o = (p.hadScope && !scope) ? nullptr : resolve(p.name, scope);
        if (!o) log::warning(p.where + ": no object named \"" + p.name + "\"");
        p.set(o);
    }
}

bool LoadVisitor::readColor(const nlohmann::json& j, Color& c) {
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        if (!s.empty() && s[0] == '#') s = s.substr(1);
        if (s.size() != 6 && s.size() != 8) return false;
        try {
            unsigned long v = std::stoul(s, nullptr, 16);
            // Eight digits end in alpha: "FF800080" gives colour FF8000 and alpha 128/255, about
            // 0.5.
            if (s.size() == 6) c = Color::hex(static_cast<std::uint32_t>(v));
            else c = Color::hex(static_cast<std::uint32_t>(v >> 8), (v & 0xff) / 255.0f);
        } catch (...) {
            return false;
        }
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (auto& e : j)
            if (!e.is_number()) return false;
        c = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
        return true;
    }
    return false;
}

void LoadVisitor::warnMissing(const std::string& where, const std::string& name) {
    log::warning(where + ": object \"" + name + "\" lacks the component a field expects");
}

void LoadVisitor::warnType(const char* field) const {
    log::warning(ctx_.where + ": field \"" + field + "\" has a value of the wrong type; kept its default");
}

bool invokeOnObject(GameObject& obj, std::string_view op, const OpArg& arg) {
    for (std::size_t i = 0; i < obj.components().size(); ++i)
        if (obj.components()[i]->invoke(op, arg)) return true;
    return false;
}

} // namespace seven
