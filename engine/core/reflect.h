// Field lists. Records and components name their fields once, in declaration order:
//
//   struct Roadmap {
//       int currentLevel = 0;
//       int currentStep = 0;
//       template <class V> void reflect(V& v) { v("currentLevel", currentLevel); v("currentStep", currentStep); }
//   };
//
// The same list writes and reads save files (engine/serial), fills fields from scene and
// template files (LoadVisitor) and writes the scene dump (DumpVisitor).
//
// Field types a list may hold: bool, int, float, std::string, Vec2, Color, std::vector<T>,
// std::array<T, N>, nested records (anything with reflect), ContentRef<T>, TemplateRef,
// Ref<GameObject> and Ref<C> for a component type C (scene files name the object).
//
// Components declare their list with SEVEN_COMPONENT(Type) inside the class and register
// the type with SEVEN_REGISTER_COMPONENT(Type) in one .cpp file.
#pragma once

#include <array>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/content_db.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace seven {

/// A visitor that ignores everything; used to detect reflectable types.
struct NullVisitor {
    template <class T> void operator()(const char*, T&) {}
};

template <class T>
concept Reflectable = requires(T& t, NullVisitor& v) { t.reflect(v); };

template <class T> struct IsStdVector : std::false_type {};
template <class T, class A> struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsContentRef : std::false_type {};
template <class T> struct IsContentRef<ContentRef<T>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};

/// Writes fields into a JSON object for the scene dump. Object references appear as the
/// referenced object's name (or null); content references as {"instanceID": N}.
class DumpVisitor {
public:
    explicit DumpVisitor(nlohmann::json& out) : out_(out) {}
    template <class T> void operator()(const char* name, const T& value) { out_[name] = toJson(value); }

    template <class T> static nlohmann::json toJson(const T& v) {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, bool> || std::is_same_v<U, int> || std::is_same_v<U, std::string>) {
            return v;
        } else if constexpr (std::is_floating_point_v<U>) {
            return static_cast<double>(v);
        } else if constexpr (std::is_enum_v<U>) {
            return static_cast<int>(v);
        } else if constexpr (std::is_same_v<U, Vec2>) {
            return nlohmann::json::array({v.x, v.y});
        } else if constexpr (std::is_same_v<U, Color>) {
            return nlohmann::json::array({v.r, v.g, v.b, v.a});
        } else if constexpr (IsStdVector<U>::value || IsStdArray<U>::value) {
            nlohmann::json a = nlohmann::json::array();
            for (const auto& e : v) a.push_back(toJson(e));
            return a;
        } else if constexpr (IsContentRef<U>::value) {
            return nlohmann::json{{"instanceID", v.id()}};
        } else if constexpr (std::is_same_v<U, TemplateRef>) {
            return v.path;
        } else if constexpr (IsRef<U>::value) {
            auto* t = v.get();
            if (!t) return nullptr;
            if constexpr (std::is_same_v<typename IsRef<U>::Target, GameObject>) return t->name;
            else return t->gameObject().name;
        } else if constexpr (Reflectable<U>) {
            nlohmann::json o = nlohmann::json::object();
            DumpVisitor d(o);
            const_cast<U&>(v).reflect(d);
            return o;
        } else {
            static_assert(sizeof(U) == 0, "field type not supported by the dump");
        }
    }

private:
    nlohmann::json& out_;
};

/// Resolves names in scene and template files to objects while a tree is being built.
/// A name is looked up in the scope it was written in (the template instance being built):
/// "." is the scope's root, then a path below it ("Skeleton/Arm"), then a name anywhere in
/// that tree; failing that, an object of that name anywhere in the scene.
class LoadContext {
public:
    LoadContext(World& world, GameObject* root) : world_(world), scope_(root) {}

    /// Queues a reference to be resolved once the whole tree exists.
    void deferObject(const std::string& name, std::function<void(GameObject*)> set);
    /// Resolves every queued reference.
    void resolveAll();
    /// Finds an object by the rules above (now), within `scope` (may be nullptr).
    GameObject* resolve(const std::string& name, GameObject* scope) const;
    /// The template instance whose fields are being read; returns the previous scope.
    GameObject* setScope(GameObject* scope) { return std::exchange(scope_, scope); }
    GameObject* scope() const { return scope_; }
    /// The content records that content references resolve against (the world's context's).
    const ContentDb& content() const;
    /// The asset being read, for messages.
    std::string where;

private:
    struct Pending {
        std::string name;
        Ref<GameObject> scope;
        bool hadScope;
        std::string where;
        std::function<void(GameObject*)> set;
    };
    World& world_;
    GameObject* scope_;
    std::vector<Pending> pending_;
};

/// Reads fields from a scene or template file. Keys that are absent leave the field alone;
/// values of the wrong type log a warning naming the asset and field, and are skipped.
class LoadVisitor {
public:
    LoadVisitor(const nlohmann::json& in, LoadContext& ctx) : in_(in), ctx_(ctx) {}

    template <class T> void operator()(const char* name, T& field) {
        if (!in_.is_object()) return;
        auto it = in_.find(name);
        if (it == in_.end()) return;
        if (!read(*it, field, ctx_)) warnType(name);
    }

    template <class T> static bool read(const nlohmann::json& j, T& f, LoadContext& ctx) {
        using U = std::remove_cvref_t<T>;
        if constexpr (std::is_same_v<U, bool>) {
            if (!j.is_boolean()) return false;
            f = j.get<bool>();
        } else if constexpr (std::is_same_v<U, int>) {
            if (!j.is_number()) return false;
            f = j.is_number_integer() ? j.get<int>() : static_cast<int>(j.get<double>());
        } else if constexpr (std::is_floating_point_v<U>) {
            if (!j.is_number()) return false;
            f = static_cast<U>(j.get<double>());
        } else if constexpr (std::is_enum_v<U>) {
            if (!j.is_number_integer()) return false;
            f = static_cast<U>(j.get<int>());
        } else if constexpr (std::is_same_v<U, std::string>) {
            if (!j.is_string()) return false;
            f = j.get<std::string>();
        } else if constexpr (std::is_same_v<U, Vec2>) {
            if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
            f = {j[0].get<float>(), j[1].get<float>()};
        } else if constexpr (std::is_same_v<U, Color>) {
            return readColor(j, f);
        } else if constexpr (IsStdVector<U>::value) {
            if (!j.is_array()) return false;
            f.clear();
            f.resize(j.size());
            for (std::size_t i = 0; i < j.size(); ++i)
                if (!read(j[i], f[i], ctx)) return false;
        } else if constexpr (IsStdArray<U>::value) {
            if (!j.is_array()) return false;
            for (std::size_t i = 0; i < f.size() && i < j.size(); ++i)
                if (!read(j[i], f[i], ctx)) return false;
        } else if constexpr (IsContentRef<U>::value) {
            return readContent(j, f, ctx);
        } else if constexpr (std::is_same_v<U, TemplateRef>) {
            if (!j.is_string()) return false;
            f.path = j.get<std::string>();
        } else if constexpr (IsRef<U>::value) {
            if (j.is_null()) {
                f.reset();
                return true;
            }
            if (!j.is_string()) return false;
            using Target = typename IsRef<U>::Target;
            U* slot = &f;
            ctx.deferObject(j.get<std::string>(), [slot, where = ctx.where, n = j.get<std::string>()](GameObject* o) {
                if constexpr (std::is_same_v<Target, GameObject>) {
                    slot->reset(o);
                } else {
                    slot->reset(o ? o->getComponent<Target>() : nullptr);
                    if (o && !slot->get()) warnMissing(where, n);
                }
            });
        } else if constexpr (Reflectable<U>) {
            if (!j.is_object()) return false;
            LoadVisitor v(j, ctx);
            f.reflect(v);
        } else {
            static_assert(sizeof(U) == 0, "field type not supported by scene files");
        }
        return true;
    }

private:
    static bool readColor(const nlohmann::json& j, Color& c);
    static void warnMissing(const std::string& where, const std::string& name);
    template <class C>
    static bool readContent(const nlohmann::json& j, ContentRef<C>& f, const LoadContext& ctx) {
        const ContentAsset* a = nullptr;
        if (j.is_null()) {
            f = {};
            return true;
        }
        if (j.is_number_integer()) a = ctx.content().find(j.get<int>());
        else if (j.is_string()) a = ctx.content().findPath(j.get<std::string>());
        else if (j.is_object() && j.contains("instanceID") && j["instanceID"].is_number_integer())
            a = ctx.content().find(j["instanceID"].get<int>());
        else return false;
        f = ContentRef<C>(dynamic_cast<const C*>(a));
        return true;
    }
    void warnType(const char* field) const;

    const nlohmann::json& in_;
    LoadContext& ctx_;
};

/// Registry of component types by name, for scene and template files.
class ComponentRegistry {
public:
    using Factory = std::unique_ptr<Component> (*)();
    static void add(const char* name, Factory f);
    /// A new component of that type, or nullptr for an unknown name.
    static std::unique_ptr<Component> create(const std::string& name);
    static bool has(const std::string& name);
};

template <class T> struct ComponentRegistrar {
    explicit ComponentRegistrar(const char* name) {
        ComponentRegistry::add(name, []() -> std::unique_ptr<Component> { return std::make_unique<T>(); });
    }
};

} // namespace seven

/// Inside a component class: its type name and its field list (the class defines reflect).
#define SEVEN_COMPONENT(Type)                                                                      \
public:                                                                                            \
    static constexpr const char* kTypeName = #Type;                                                \
    const char* typeName() const override { return #Type; }                                        \
    void dumpFields(nlohmann::json& out) const override {                                          \
        ::seven::DumpVisitor v(out);                                                               \
        const_cast<Type*>(this)->reflect(v);                                                       \
    }                                                                                              \
    void loadFields(const nlohmann::json& in, ::seven::LoadContext& ctx) override {                \
        ::seven::LoadVisitor v(in, ctx);                                                           \
        reflect(v);                                                                                \
    }

/// In one .cpp file: makes the type known to scene and template files by its name.
#define SEVEN_REGISTER_COMPONENT(Type) \
    static ::seven::ComponentRegistrar<Type> seven_registrar_##Type(#Type)
