/*
 * Loads an action set from JSON, writes it back and looks up its maps, actions, bindings and
 * control schemes. The asset owns its maps and each map owns its actions, with plain back pointers
 * set by addMap() and addAction(). A binding names its action by text, which the map turns into
 * index lists on the actions, whichever of the two is added first. Enabling and disabling pass
 * from asset to map to action. The binding mask and device list are not part of the JSON, so a
 * round trip through text drops them.
 */
#include "engine/input/input_action_asset.h"

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace seven::input {

namespace {
using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// Lenient on purpose of the callers' loops: a missing key, a value of another type or a j that is
// no object, for which find() returns end(), gives an empty string and no exception.
std::string text(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

bool flag(const Json& j, const char* key) {
    auto it = j.find(key);
    return it != j.end() && it->is_boolean() && it->get<bool>();
}

// The result refers into j, or to one static empty array if the key is missing or holds something
// else, so callers can loop without checks. j must outlive the loop.
const Json& array(const Json& j, const char* key) {
    static const Json empty = Json::array();
    auto it = j.find(key);
    return it != j.end() && it->is_array() ? *it : empty;
}

// The comparison minds case, so "button" is unknown. A missing type arrives as an empty string and
// takes the warning as well.
InputActionType typeFrom(const std::string& name, const std::string& action) {
    if (name == "Button") return InputActionType::Button;
    if (name == "PassThrough") return InputActionType::PassThrough;
    if (name != "Value")
        log::warning("Input: action \"" + action + "\" has unknown type \"" + name + "\"; Value used");
    return InputActionType::Value;
}

const char* typeName(InputActionType t) {
    switch (t) {
    case InputActionType::Value:
        return "Value";
    case InputActionType::Button:
        return "Button";
    case InputActionType::PassThrough:
        return "PassThrough";
    }
    return "Value";
}

// "{ab}" becomes "ab", while "{}" and text with a single brace stay as they are. The result views
// the same text as the argument.
std::string_view stripBraces(std::string_view id) {
    if (id.size() > 2 && id.front() == '{' && id.back() == '}') return id.substr(1, id.size() - 2);
    return id;
}
} // namespace

// --- maps ---

InputActionMap::InputActionMap(std::string name, std::string id)
    : name_(std::move(name)), id_(std::move(id)) {}

InputActionMap::~InputActionMap() = default;

// Collects the bindings already in the map; addBinding() covers those that come later. Names match
// in any case, ids only exactly. The action lives behind a unique_ptr, so the returned reference
// stays good while actions_ grows.
InputAction& InputActionMap::addAction(std::unique_ptr<InputAction> action) {
    action->map_ = this;
    for (size_t i = 0; i < bindings_.size(); ++i)
        if (equalsIgnoreCase(bindings_[i].action, action->name()) || bindings_[i].action == action->id())
            action->bindingIndices_.push_back(static_cast<int>(i));
    actions_.push_back(std::move(action));
    return *actions_.back();
}

void InputActionMap::addBinding(InputBinding binding) {
    // The size before the append is the index the new binding will get. The names are compared
    // before the binding is moved away.
    int index = static_cast<int>(bindings_.size());
    for (auto& a : actions_)
        if (equalsIgnoreCase(binding.action, a->name()) || binding.action == a->id())
            a->bindingIndices_.push_back(index);
    bindings_.push_back(std::move(binding));
}

// Names are compared with the text as given, ids with its outer braces removed. The first match in
// order of adding wins.
InputAction* InputActionMap::findAction(std::string_view nameOrId) const {
    std::string_view id = stripBraces(nameOrId);
    for (auto& a : actions_)
        if (equalsIgnoreCase(a->name(), nameOrId) || equalsIgnoreCase(a->id(), id)) return a.get();
    return nullptr;
}

void InputActionMap::enable(InputSystem& system) {
    for (auto& a : actions_)
        a->enable(system);
}

void InputActionMap::disable() {
    for (auto& a : actions_)
        a->disable();
}

// One enabled action is enough, so true does not mean that all of them are.
bool InputActionMap::enabled() const {
    for (auto& a : actions_)
        if (a->enabled()) return true;
    return false;
}

// --- sets ---

InputActionAsset::~InputActionAsset() = default;

// The result is not null even for bad input: text that does not parse gives an empty set and a
// warning.
std::unique_ptr<InputActionAsset> InputActionAsset::fromJson(std::string_view jsonText) {
    auto asset = std::make_unique<InputActionAsset>();
    // With exceptions switched off, a parse error comes back as a discarded value.
    Json root = Json::parse(jsonText, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        log::warning("Input: the action set description is not a JSON object; the set is empty");
        return asset;
    }
    asset->name = text(root, "name");
    for (const Json& m : array(root, "maps")) {
        auto map = std::make_unique<InputActionMap>(text(m, "name"), text(m, "id"));
        for (const Json& b : array(m, "bindings")) {
            InputBinding binding;
            binding.name = text(b, "name");
            binding.id = text(b, "id");
            binding.path = text(b, "path");
            binding.interactions = text(b, "interactions");
            binding.processors = text(b, "processors");
            binding.groups = text(b, "groups");
            binding.action = text(b, "action");
            binding.isComposite = flag(b, "isComposite");
            binding.isPartOfComposite = flag(b, "isPartOfComposite");
            map->addBinding(std::move(binding));
        }
        // The map's bindings are in place by now, so addAction() links each action to them.
        for (const Json& a : array(m, "actions")) {
            std::string name = text(a, "name");
            InputActionType type = typeFrom(text(a, "type"), name);
            map->addAction(std::make_unique<InputAction>(
                name, type, text(a, "id"), text(a, "expectedControlType"), text(a, "processors"),
                text(a, "interactions"), flag(a, "initialStateCheck")));
        }
        asset->addMap(std::move(map));
    }
    for (const Json& s : array(root, "controlSchemes")) {
        InputControlScheme scheme;
        scheme.name = text(s, "name");
        scheme.bindingGroup = text(s, "bindingGroup");
        for (const Json& d : array(s, "devices"))
            scheme.devices.push_back({text(d, "devicePath"), flag(d, "isOptional"), flag(d, "isOR")});
        asset->controlSchemes.push_back(std::move(scheme));
    }
    return asset;
}

// Writes the keys that fromJson() reads, in the order set here, because ordered_json keeps
// insertion order. A type that was unknown on loading comes out as "Value", and fields that were
// absent come out as empty strings or false.
std::string InputActionAsset::toJson() const {
    OrderedJson root;
    root["name"] = name;
    root["maps"] = OrderedJson::array();
    for (auto& m : maps_) {
        OrderedJson map;
        map["name"] = m->name();
        map["id"] = m->id();
        map["actions"] = OrderedJson::array();
        for (auto& a : m->actions()) {
            OrderedJson action;
            action["name"] = a->name();
            action["type"] = typeName(a->type());
            action["id"] = a->id();
            action["expectedControlType"] = a->expectedControlType();
            action["processors"] = a->processors();
            action["interactions"] = a->interactions();
            action["initialStateCheck"] = a->initialStateCheck();
            map["actions"].push_back(std::move(action));
        }
        map["bindings"] = OrderedJson::array();
        for (const InputBinding& b : m->bindings()) {
            OrderedJson binding;
            binding["name"] = b.name;
            binding["id"] = b.id;
            binding["path"] = b.path;
            binding["interactions"] = b.interactions;
            binding["processors"] = b.processors;
            binding["groups"] = b.groups;
            binding["action"] = b.action;
            binding["isComposite"] = b.isComposite;
            binding["isPartOfComposite"] = b.isPartOfComposite;
            map["bindings"].push_back(std::move(binding));
        }
        root["maps"].push_back(std::move(map));
    }
    root["controlSchemes"] = OrderedJson::array();
    for (const InputControlScheme& s : controlSchemes) {
        OrderedJson scheme;
        scheme["name"] = s.name;
        scheme["bindingGroup"] = s.bindingGroup;
        scheme["devices"] = OrderedJson::array();
        for (auto& d : s.devices) {
            OrderedJson dev;
            dev["devicePath"] = d.devicePath;
            dev["isOptional"] = d.isOptional;
            dev["isOR"] = d.isOR;
            scheme["devices"].push_back(std::move(dev));
        }
        root["controlSchemes"].push_back(std::move(scheme));
    }
    // Indents by four spaces. dump() throws if a string is not valid UTF-8.
    return root.dump(4);
}

// Through this back pointer InputAction::resolve() reaches the binding mask and the device list.
InputActionMap& InputActionAsset::addMap(std::unique_ptr<InputActionMap> map) {
    map->asset_ = this;
    maps_.push_back(std::move(map));
    return *maps_.back();
}

InputActionMap* InputActionAsset::findActionMap(std::string_view nameOrId) const {
    std::string_view id = stripBraces(nameOrId);
    for (auto& m : maps_)
        if (equalsIgnoreCase(m->name(), nameOrId) || equalsIgnoreCase(m->id(), id)) return m.get();
    return nullptr;
}

InputAction* InputActionAsset::findAction(std::string_view actionNameOrId, bool throwIfNotFound) const {
    InputAction* found = nullptr;
    // "Player/Jump" looks for Jump in the map Player alone. The split is at the first slash, so
    // "UI/a/b" asks for an action "a/b". Without a slash the maps are searched in order, and the
    // first hit wins even if a later map has an action of that name.
    size_t slash = actionNameOrId.find('/');
    if (slash != std::string_view::npos) {
        if (InputActionMap* m = findActionMap(actionNameOrId.substr(0, slash)))
            found = m->findAction(actionNameOrId.substr(slash + 1));
    } else {
        for (auto& m : maps_) {
            found = m->findAction(actionNameOrId);
            if (found) break;
        }
    }
    if (!found && throwIfNotFound)
        throw std::logic_error("Cannot find action '" + std::string(actionNameOrId) + "' in '" + name + "'");
    return found;
}

// The index runs on through all maps: after a first map with 3 bindings, the second binding of the
// next map has index 3 + 1 = 4. With a valid index, action can still be null if the binding names
// no action of its map.
int InputActionAsset::findBinding(const InputBinding& mask, InputAction*& action) const {
    int index = 0;
    for (auto& m : maps_) {
        for (const InputBinding& b : m->bindings()) {
            if (b.matches(mask)) {
                action = m->findAction(b.action);
                return index;
            }
            ++index;
        }
    }
    action = nullptr;
    return -1;
}

// Compares the scheme's name, not its bindingGroup, which may differ.
int InputActionAsset::findControlSchemeIndex(std::string_view schemeName) const {
    for (size_t i = 0; i < controlSchemes.size(); ++i)
        if (equalsIgnoreCase(controlSchemes[i].name, schemeName)) return static_cast<int>(i);
    return -1;
}

// Positions in this list agree with the indices of findBinding(), so both must walk maps and
// bindings in the same order.
std::vector<const InputBinding*> InputActionAsset::bindings() const {
    std::vector<const InputBinding*> out;
    for (auto& m : maps_)
        for (const InputBinding& b : m->bindings())
            out.push_back(&b);
    return out;
}

std::vector<InputAction*> InputActionAsset::actions() const {
    std::vector<InputAction*> out;
    for (auto& m : maps_)
        for (auto& a : m->actions())
            out.push_back(a.get());
    return out;
}

// False for null and for an action that belongs to no map.
bool InputActionAsset::contains(const InputAction* action) const {
    return action && action->actionMap() && action->actionMap()->asset() == this;
}

// Actions already enabled are passed over by InputAction::enable(), so this also completes a
// partly enabled set.
void InputActionAsset::enable(InputSystem& system) {
    for (auto& m : maps_)
        m->enable(system);
}

void InputActionAsset::disable() {
    for (auto& m : maps_)
        m->disable();
}

// True as soon as one action in one map is enabled.
bool InputActionAsset::enabled() const {
    for (auto& m : maps_)
        if (m->enabled()) return true;
    return false;
}

} // namespace seven::input
