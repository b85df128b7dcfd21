// Component descriptors: what each component type offers to content, written once in the
// component's .cpp (see describe.h for the builder):
//
//   - its fields: name, type, default, a short doc with units, enum values by name, whether a
//     link is required, whether a string names a scene, how an empty link is filled at load;
//   - its operations with their argument types: what buttons and animation events may call.
//
// The scene loader, the scene dump and the start-up check read the descriptor; nothing else
// lists a component's fields. The registry below is type information: it is filled by static
// registration before main() and never changed afterwards.
//
// Inside the class:   SEVEN_COMPONENT(LevelManager)
// In its .cpp:        SEVEN_DESCRIBE(LevelManager) { d.field(...); d.op(...); }
//                     SEVEN_REGISTER_COMPONENT(LevelManager);
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/object.h"
#include "engine/core/operations.h"

namespace seven {

class Component;
class GameObject;
class LoadContext;
struct ReadCtx;
template <class T> class Describer;

/// How a link left empty by the content is filled once the tree exists.
enum class LinkFill {
    None,
    ByTag,  ///< the first object with a tag (its component, for a component link)
    ByType, ///< the first component of the link's type in the scene
};

/// One field of a component type.
struct FieldDesc {
    std::string name;                   ///< Key in scene files and the dump.
    std::string type;                   ///< "float", "Ref<LevelManager>", "list of string", ...
    std::string doc;                    ///< What it holds, with units.
    std::string defaultValue;           ///< The default as JSON text.
    std::vector<std::string> enumNames; ///< Enum values by name (index = value); empty otherwise.
    bool required = false;              ///< A link that must name an object (reported when empty).
    bool sceneName = false;             ///< A string that must name a registered scene.
    std::string linkTarget;             ///< Links: the component type named ("GameObject" for objects).
    LinkFill fill = LinkFill::None;
    std::string fillTag; ///< The tag for LinkFill::ByTag.

    // Type-erased access, set by the builder.
    std::function<void*(Component&)> at; ///< The field's storage in a component of this type.
    bool (*read)(const nlohmann::json&, void*, ReadCtx&) = nullptr;
    void (*dump)(const void*, nlohmann::json&) = nullptr;
    bool (*linkEmpty)(const void*) = nullptr;      ///< Links only: empty now?
    bool (*linkFits)(const GameObject&) = nullptr; ///< Links only: the object carries the type.
    void (*linkTo)(void*, GameObject*) = nullptr;  ///< Links only: point at the object (or its component).

    bool isLink() const { return linkEmpty != nullptr; }
};

/// What an operation takes.
enum class ArgType { None, Number, Bool, Text };

/// One operation a button or animation event may call.
struct OpDesc {
    std::string name;
    ArgType arg = ArgType::None;
    std::string doc;
    bool sceneNameArg = false; ///< The text argument names a scene.
    std::function<void(Component&, const OpArg&)> call;
};

/// Everything content may know about one component type.
class ComponentDescriptor {
  public:
    std::string name;              ///< Registered type name ("PlayerController").
    std::vector<FieldDesc> fields; ///< In declaration order.
    std::vector<OpDesc> ops;
    std::unique_ptr<Component> (*create)() = nullptr;
    /// Runs after a scene entry's fields were read (a range fixed up, a cache dropped).
    std::function<void(Component&)> afterLoad;
    /// Adds state that is shown in the dump but not read from content (current clip, ...).
    std::function<void(const Component&, nlohmann::json&)> dumpExtra;

    const FieldDesc* field(std::string_view fieldName) const;
    const OpDesc* op(std::string_view opName) const;

    /// Reads a scene or template entry ({"type": ..., fields...}) into `c` by the lenient policy
    /// (codec.h): unknown keys, wrong types and enum values out of range are reported through
    /// ctx naming the asset, object and field; links are resolved and checked at ctx.resolveAll.
    void load(Component& c, const nlohmann::json& entry, LoadContext& ctx,
              const std::string& objectName) const;
    /// Writes every field (and the extra dump state) into a JSON object.
    void dump(const Component& c, nlohmann::json& out) const;
};

/// Component types by name, for scene and template files.
class ComponentRegistry {
  public:
    using Getter = const ComponentDescriptor& (*)();
    /// Static registration (SEVEN_REGISTER_COMPONENT).
    static void add(const char* name, Getter descriptor);
    /// The descriptor of that type name, or nullptr.
    static const ComponentDescriptor* find(std::string_view name);
    /// A new component of that type, or nullptr for an unknown name.
    static std::unique_ptr<Component> create(std::string_view name);
    static bool has(std::string_view name) { return find(name) != nullptr; }
    /// Every registered type name, sorted.
    static std::vector<std::string> names();
};

struct ComponentRegistrar {
    ComponentRegistrar(const char* name, ComponentRegistry::Getter descriptor) {
        ComponentRegistry::add(name, descriptor);
    }
};

/// The candidate nearest to `wrong` when it is a likely misspelling of it, else "".
std::string nearestName(std::string_view wrong, const std::vector<std::string_view>& candidates);

} // namespace seven

/// Inside a component class: its type name and descriptor (described in the .cpp).
#define SEVEN_COMPONENT(Type)                                                                                \
  public:                                                                                                    \
    static constexpr const char* kTypeName = #Type;                                                          \
    const char* typeName() const override {                                                                  \
        return #Type;                                                                                        \
    }                                                                                                        \
    const ::seven::ComponentDescriptor& descriptor() const override {                                        \
        return staticDescriptor();                                                                           \
    }                                                                                                        \
    static const ::seven::ComponentDescriptor& staticDescriptor();                                           \
    static void describe(::seven::Describer<Type>& d);
