// The descriptor builder, used in a component's .cpp (never in a header):
//
//   SEVEN_DESCRIBE(EnemyController) {
//       d.field("speed", &EnemyController::speed, "chase speed, units per second");
//       d.field("kind", &EnemyController::kind).names({"Melee", "Ranged"});
//       d.field("levelManager", &EnemyController::levelManager, "the director").byType();
//       d.field("cameraManager", &WeaponManager::cameraManager).fromTag("MainCamera").required();
//       d.op("TakeDamage", &EnemyController::TakeDamage);
//   }
//   SEVEN_REGISTER_COMPONENT(EnemyController);
//
// A derived component starts with `d.inherit<Base>()` (the base's fields and operations), or
// calls a shared helper template for a base that is not registered itself.
#pragma once

#include <initializer_list>
#include <memory>
#include <type_traits>

#include "engine/core/behaviour.h"
#include "engine/core/codec.h"
#include "engine/core/descriptor.h"

namespace seven {

template <class T> class Describer {
  public:
    explicit Describer(ComponentDescriptor& d) : d_(d) {}

    /// Options of the field added last.
    class FieldOptions {
      public:
        FieldOptions(ComponentDescriptor& d, std::size_t i) : d_(d), i_(i) {}
        /// The link must name an object; an empty one is reported at load.
        FieldOptions& required() {
            f().required = true;
            return *this;
        }
        /// The string names a scene; an unregistered name is reported at load.
        FieldOptions& sceneName() {
            f().sceneName = true;
            return *this;
        }
        /// The enum's values by name, in value order (0, 1, ...).
        FieldOptions& names(std::initializer_list<const char*> values) {
            for (const char* v : values)
                f().enumNames.emplace_back(v);
            return *this;
        }
        /// An empty link is filled with the first object carrying this tag.
        FieldOptions& fromTag(const char* tag) {
            f().fill = LinkFill::ByTag;
            f().fillTag = tag;
            return *this;
        }
        /// An empty link is filled with the first component of its type in the scene.
        FieldOptions& byType() {
            f().fill = LinkFill::ByType;
            return *this;
        }

      private:
        FieldDesc& f() { return d_.fields[i_]; }
        ComponentDescriptor& d_;
        std::size_t i_;
    };

    /// Adds a field stored in `member` (a member of T or of a base of T).
    template <class B, class M> FieldOptions field(const char* name, M B::*member, const char* doc = "") {
        static_assert(std::is_base_of_v<B, T>, "the member must belong to the component or a base");
        return fieldAt<M>(
            name, [member](T& t) -> M& { return static_cast<B&>(t).*member; }, doc);
    }

    /// Adds a field whose storage `get` finds (a value held behind a pointer).
    template <class M, class Get> FieldOptions fieldAt(const char* name, Get get, const char* doc = "") {
        FieldDesc f;
        f.name = name;
        f.type = Codec<M>::typeName();
        f.doc = doc;
        f.at = [get](Component& c) -> void* { return &get(static_cast<T&>(c)); };
        f.read = [](const nlohmann::json& j, void* p, ReadCtx& ctx) {
            return Codec<M>::read(j, *static_cast<M*>(p), ctx);
        };
        f.dump = [](const void* p, nlohmann::json& out) { out = Codec<M>::dump(*static_cast<const M*>(p)); };
        if constexpr (IsRef<M>::value) {
            using Target = typename IsRef<M>::Target;
            if constexpr (std::is_same_v<Target, GameObject>)
                f.linkTarget = "GameObject";
            else
                f.linkTarget = Target::kTypeName;
            f.linkEmpty = [](const void* p) { return !static_cast<const M*>(p)->get(); };
            f.linkFits = [](const GameObject& o) {
                if constexpr (std::is_same_v<Target, GameObject>)
                    return true;
                else
                    return o.getComponent<Target>() != nullptr;
            };
            f.linkTo = [](void* p, GameObject* o) {
                if constexpr (std::is_same_v<Target, GameObject>)
                    static_cast<M*>(p)->reset(o);
                else
                    static_cast<M*>(p)->reset(o ? o->getComponent<Target>() : nullptr);
            };
        }
        d_.fields.push_back(std::move(f));
        return FieldOptions(d_, d_.fields.size() - 1);
    }

    /// Adds an operation. `doc` says what it does.
    template <class B> OpDesc& op(const char* name, void (B::*m)(), const char* doc = "") {
        return add(name, ArgType::None, doc, [m](Component& c, const OpArg&) { (self<B>(c).*m)(); });
    }
    template <class B> OpDesc& op(const char* name, void (B::*m)(float), const char* doc = "") {
        return add(name, ArgType::Number, doc,
                   [m](Component& c, const OpArg& a) { (self<B>(c).*m)(static_cast<float>(a.number)); });
    }
    template <class B> OpDesc& op(const char* name, void (B::*m)(int), const char* doc = "") {
        return add(name, ArgType::Number, doc,
                   [m](Component& c, const OpArg& a) { (self<B>(c).*m)(static_cast<int>(a.number)); });
    }
    template <class B> OpDesc& op(const char* name, void (B::*m)(bool), const char* doc = "") {
        return add(name, ArgType::Bool, doc,
                   [m](Component& c, const OpArg& a) { (self<B>(c).*m)(a.number != 0.0); });
    }
    template <class B> OpDesc& op(const char* name, void (B::*m)(const std::string&), const char* doc = "") {
        return add(name, ArgType::Text, doc, [m](Component& c, const OpArg& a) { (self<B>(c).*m)(a.text); });
    }
    template <class B> OpDesc& op(const char* name, void (B::*m)(std::string), const char* doc = "") {
        return add(name, ArgType::Text, doc, [m](Component& c, const OpArg& a) { (self<B>(c).*m)(a.text); });
    }
    template <class B> OpDesc& op(const char* name, Seq (B::*m)(), const char* doc = "") {
        return add(name, ArgType::None, doc, [m](Component& c, const OpArg&) {
            if constexpr (std::is_base_of_v<Behaviour, T>) {
                T& t = static_cast<T&>(c);
                t.startSequence((static_cast<B&>(t).*m)());
            }
        });
    }

    /// Takes every field and operation of a registered base component type.
    template <class Base> void inherit() {
        static_assert(std::is_base_of_v<Base, T>, "inherit a base of the component");
        const ComponentDescriptor& b = Base::staticDescriptor();
        for (const auto& f : b.fields)
            d_.fields.push_back(f);
        for (const auto& o : b.ops)
            d_.ops.push_back(o);
        if (b.afterLoad) d_.afterLoad = b.afterLoad;
        if (b.dumpExtra) d_.dumpExtra = b.dumpExtra;
    }

    /// Runs `m` after a scene entry's fields were read.
    void afterLoad(void (T::*m)()) {
        d_.afterLoad = [m](Component& c) { (static_cast<T&>(c).*m)(); };
    }
    /// Adds state to the dump that content does not set.
    void dumpExtra(void (*fn)(const T&, nlohmann::json&)) {
        d_.dumpExtra = [fn](const Component& c, nlohmann::json& out) { fn(static_cast<const T&>(c), out); };
    }

  private:
    template <class B> static B& self(Component& c) { return static_cast<B&>(static_cast<T&>(c)); }
    OpDesc& add(const char* name, ArgType arg, const char* doc,
                std::function<void(Component&, const OpArg&)> fn) {
        OpDesc o;
        o.name = name;
        o.arg = arg;
        o.doc = doc;
        o.call = std::move(fn);
        d_.ops.push_back(std::move(o));
        return d_.ops.back();
    }
    ComponentDescriptor& d_;
};

namespace descriptor_detail {
/// Fills every field's default from a fresh instance.
void fillDefaults(ComponentDescriptor& d);
} // namespace descriptor_detail

/// Builds the descriptor of T once (on first use).
template <class T> ComponentDescriptor makeDescriptor(const char* name) {
    ComponentDescriptor d;
    d.name = name;
    if constexpr (!std::is_abstract_v<T>)
        d.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
    Describer<T> b(d);
    T::describe(b);
    descriptor_detail::fillDefaults(d);
    return d;
}

} // namespace seven

/// Defines the component's descriptor body: `d` is the Describer.
#define SEVEN_DESCRIBE(Type) void Type::describe([[maybe_unused]] ::seven::Describer<Type>& d)

/// In the component's .cpp: makes the type known to scene and template files by its name.
#define SEVEN_REGISTER_COMPONENT(Type)                                                                       \
    const ::seven::ComponentDescriptor& Type::staticDescriptor() {                                           \
        static const ::seven::ComponentDescriptor descriptor = ::seven::makeDescriptor<Type>(#Type);         \
        return descriptor;                                                                                   \
    }                                                                                                        \
    static ::seven::ComponentRegistrar seven_registrar_##Type(#Type, &Type::staticDescriptor)
