// An input action set built from its JSON description: maps of actions with their bindings,
// and the control schemes.
//
// Keys read (missing keys take the value in brackets):
//   top level:  "name" (""), "maps" ([]), "controlSchemes" ([])
//   map:        "name", "id", "actions", "bindings"
//   action:     "name", "type" ("Value" | "Button" | "PassThrough"; unknown: Value, logged), "id",
//               "expectedControlType", "processors", "interactions", "initialStateCheck" (false)
//   binding:    "name", "id", "path", "interactions", "processors", "groups", "action",
//               "isComposite" (false), "isPartOfComposite" (false)
//   scheme:     "name", "bindingGroup", "devices": [{"devicePath", "isOptional", "isOR"}]
// Text that is not JSON gives an empty set and one log line.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/input_action.h"

namespace seven::input {

class InputActionAsset;

/// A control scheme: a named group of device requirements.
struct InputControlScheme {
    struct DeviceRequirement {
        std::string devicePath; ///< "<Keyboard>"
        bool isOptional = false;
        bool isOR = false;
    };
    std::string name;
    std::string bindingGroup;
    std::vector<DeviceRequirement> devices;
};

class InputActionMap {
  public:
    InputActionMap(std::string name, std::string id);
    ~InputActionMap();
    InputActionMap(const InputActionMap&) = delete;
    InputActionMap& operator=(const InputActionMap&) = delete;

    const std::string& name() const { return name_; }
    const std::string& id() const { return id_; }
    InputActionAsset* asset() const { return asset_; } ///< Owning set, or nullptr.

    /// Adds an action (owned by the map); returns it.
    InputAction& addAction(std::unique_ptr<InputAction> action);
    /// Adds a binding; its "action" names the action it drives.
    void addBinding(InputBinding binding);

    /// The actions in description order (owned by the map).
    const std::vector<std::unique_ptr<InputAction>>& actions() const { return actions_; }
    /// The bindings in description order.
    const std::vector<InputBinding>& bindings() const { return bindings_; }
    /// The action with the name or id (case-insensitive name), or nullptr.
    InputAction* findAction(std::string_view nameOrId) const;

    void enable(InputSystem& system); ///< Enables every action of the map on `system`.
    void disable();                   ///< Disables every action of the map.
    bool enabled() const;             ///< True if any action of the map is enabled.

  private:
    friend class InputActionAsset;
    friend class InputAction;
    void linkBindings();

    std::string name_;
    std::string id_;
    InputActionAsset* asset_ = nullptr;
    std::vector<std::unique_ptr<InputAction>> actions_;
    std::vector<InputBinding> bindings_;
};

class InputActionAsset {
  public:
    InputActionAsset() = default;
    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    /// Builds a set from its JSON description (see the keys above).
    static std::unique_ptr<InputActionAsset> fromJson(std::string_view json);
    /// The description of the set, written with four-space indentation in the key order above.
    std::string toJson() const;

    std::string name;
    /// Only bindings that match the mask are used (re-applied at the next enable()); none at first.
    std::optional<InputBinding> bindingMask;
    /// Only controls of these devices (by id) are used (re-applied at the next enable()); all at first.
    std::optional<std::vector<int>> devices;

    /// Adds a map (owned by the set); returns it.
    InputActionMap& addMap(std::unique_ptr<InputActionMap> map);
    const std::vector<std::unique_ptr<InputActionMap>>& actionMaps() const { return maps_; }
    std::vector<InputControlScheme> controlSchemes;

    /// The map with the name or id, or nullptr.
    InputActionMap* findActionMap(std::string_view nameOrId) const;
    /// An action by "Map/Action", by name in any map, or by id. With `throwIfNotFound`, a missing
    /// action throws std::logic_error; otherwise nullptr.
    InputAction* findAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const;
    /// Index (in bindings()) of the first binding matching the mask; sets `action` to the action it
    /// drives. -1 and nullptr if none.
    int findBinding(const InputBinding& mask, InputAction*& action) const;
    /// Position of the scheme with the name (case-insensitive), or -1.
    int findControlSchemeIndex(std::string_view name) const;
    /// Every binding of every map, in map order.
    std::vector<const InputBinding*> bindings() const;
    /// Every action of every map, in map order.
    std::vector<InputAction*> actions() const;
    /// True if the action belongs to this set.
    bool contains(const InputAction* action) const;

    void enable(InputSystem& system); ///< Enables every map on `system`.
    void disable();                   ///< Disables every map.
    bool enabled() const;             ///< True if any action is enabled.

  private:
    std::vector<std::unique_ptr<InputActionMap>> maps_;
};

} // namespace seven::input
