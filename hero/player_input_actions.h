// The hero's input action set: the maps "Player" (Move, Look, Fire, Use, Dash, Heal) and "UI"
// (Navigate, Submit, Cancel, Point, Click, ScrollWheel, MiddleClick, RightClick,
// TrackedDevicePosition, TrackedDeviceOrientation) with their bindings for keyboard and mouse,
// gamepad, touch, joystick and XR, built from the JSON description the program carries.
// Every binding is live at once; nothing restricts the set to one scheme.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/input/input_action_asset.h"

/// Handlers for the "Player" actions; SetCallbacks attaches each to started, performed and canceled.
class IPlayerActions {
  public:
    virtual ~IPlayerActions() = default;
    virtual void OnMove(const seven::input::CallbackContext& context) = 0;
    virtual void OnLook(const seven::input::CallbackContext& context) = 0;
    virtual void OnFire(const seven::input::CallbackContext& context) = 0;
    virtual void OnUse(const seven::input::CallbackContext& context) = 0;
    virtual void OnDash(const seven::input::CallbackContext& context) = 0;
    virtual void OnHeal(const seven::input::CallbackContext& context) = 0;
};

/// Handlers for the "UI" actions.
class IUIActions {
  public:
    virtual ~IUIActions() = default;
    virtual void OnNavigate(const seven::input::CallbackContext& context) = 0;
    virtual void OnSubmit(const seven::input::CallbackContext& context) = 0;
    virtual void OnCancel(const seven::input::CallbackContext& context) = 0;
    virtual void OnPoint(const seven::input::CallbackContext& context) = 0;
    virtual void OnClick(const seven::input::CallbackContext& context) = 0;
    virtual void OnScrollWheel(const seven::input::CallbackContext& context) = 0;
    virtual void OnMiddleClick(const seven::input::CallbackContext& context) = 0;
    virtual void OnRightClick(const seven::input::CallbackContext& context) = 0;
    virtual void OnTrackedDevicePosition(const seven::input::CallbackContext& context) = 0;
    virtual void OnTrackedDeviceOrientation(const seven::input::CallbackContext& context) = 0;
};

class PlayerInputActions {
  public:
    using InputAction = seven::input::InputAction;
    using InputActionMap = seven::input::InputActionMap;
    using InputBinding = seven::input::InputBinding;
    using InputControlScheme = seven::input::InputControlScheme;

    /// The description: maps, actions, bindings and schemes, written with four-space indentation.
    static const char* const kDescription;

    /// Builds the set from kDescription. Throws std::logic_error (fatal at start-up) if a map or
    /// action is missing.
    PlayerInputActions();
    /// Builds the set from another description (tests); same checks.
    explicit PlayerInputActions(std::string_view description);
    ~PlayerInputActions();
    PlayerInputActions(const PlayerInputActions&) = delete;
    PlayerInputActions& operator=(const PlayerInputActions&) = delete;

    /// Destroys the built set; every action field becomes nullptr.
    void Dispose();

    // --- the built set's own properties ---
    /// Only bindings matching the mask are used from the next Enable().
    std::optional<InputBinding>& bindingMask() { return asset->bindingMask; }
    /// Only these devices (ids) are used from the next Enable().
    std::optional<std::vector<int>>& devices() { return asset->devices; }
    const std::vector<InputControlScheme>& controlSchemes() const { return asset->controlSchemes; }
    std::vector<const InputBinding*> bindings() const { return asset->bindings(); }

    bool Contains(const InputAction* action) const {
        return asset->contains(action);
    }                                                                         ///< Action of this set?
    std::vector<InputAction*> actions() const { return asset->actions(); }    ///< Every action, map order.
    void Enable(seven::input::InputSystem& system) { asset->enable(system); } ///< Enables every action.
    void Disable() { asset->disable(); }                                      ///< Disables every action.
    /// By "Map/Action", name or id; see InputActionAsset::findAction.
    InputAction* FindAction(std::string_view actionNameOrId, bool throwIfNotFound = false) const {
        return asset->findAction(actionNameOrId, throwIfNotFound);
    }
    /// Index of the first binding matching the mask (-1 if none); `action` gets its action.
    int FindBinding(const InputBinding& bindingMask, InputAction*& action) const {
        return asset->findBinding(bindingMask, action);
    }

    /// A view of the map "Player".
    struct PlayerActions {
        PlayerInputActions* m_Wrapper;
        InputAction* Move() const { return m_Wrapper->m_Player_Move; }
        InputAction* Look() const { return m_Wrapper->m_Player_Look; }
        InputAction* Fire() const { return m_Wrapper->m_Player_Fire; }
        InputAction* Use() const { return m_Wrapper->m_Player_Use; }
        InputAction* Dash() const { return m_Wrapper->m_Player_Dash; }
        InputAction* Heal() const { return m_Wrapper->m_Player_Heal; }
        InputActionMap* Get() const { return m_Wrapper->m_Player; } ///< The map.
        void Enable(seven::input::InputSystem& system) const { Get()->enable(system); }
        void Disable() const { Get()->disable(); }
        bool enabled() const { return Get()->enabled(); }
        /// Detaches the previous handler object from every action's three events and attaches
        /// `instance` (not owned; may be nullptr to detach only).
        void SetCallbacks(IPlayerActions* instance) const;
    };
    /// A view of the map "UI".
    struct UIActions {
        PlayerInputActions* m_Wrapper;
        InputAction* Navigate() const { return m_Wrapper->m_UI_Navigate; }
        InputAction* Submit() const { return m_Wrapper->m_UI_Submit; }
        InputAction* Cancel() const { return m_Wrapper->m_UI_Cancel; }
        InputAction* Point() const { return m_Wrapper->m_UI_Point; }
        InputAction* Click() const { return m_Wrapper->m_UI_Click; }
        InputAction* ScrollWheel() const { return m_Wrapper->m_UI_ScrollWheel; }
        InputAction* MiddleClick() const { return m_Wrapper->m_UI_MiddleClick; }
        InputAction* RightClick() const { return m_Wrapper->m_UI_RightClick; }
        InputAction* TrackedDevicePosition() const { return m_Wrapper->m_UI_TrackedDevicePosition; }
        InputAction* TrackedDeviceOrientation() const { return m_Wrapper->m_UI_TrackedDeviceOrientation; }
        InputActionMap* Get() const { return m_Wrapper->m_UI; } ///< The map.
        void Enable(seven::input::InputSystem& system) const { Get()->enable(system); }
        void Disable() const { Get()->disable(); }
        bool enabled() const { return Get()->enabled(); }
        /// As PlayerActions::SetCallbacks, for the "UI" actions.
        void SetCallbacks(IUIActions* instance) const;
    };
    PlayerActions Player() { return PlayerActions{this}; } ///< The "Player" view.
    UIActions UI() { return UIActions{this}; }             ///< The "UI" view.

    /// The schemes by name; each position is looked up on first use and cached in its index field.
    const InputControlScheme& KeyboardMouseScheme() {
        return scheme(m_KeyboardMouseSchemeIndex, "Keyboard&Mouse");
    }
    const InputControlScheme& GamepadScheme() { return scheme(m_GamepadSchemeIndex, "Gamepad"); }
    const InputControlScheme& TouchScheme() { return scheme(m_TouchSchemeIndex, "Touch"); }
    const InputControlScheme& JoystickScheme() { return scheme(m_JoystickSchemeIndex, "Joystick"); }
    const InputControlScheme& XRScheme() { return scheme(m_XRSchemeIndex, "XR"); }

    // --- the set and its parts (owned by `asset`) ---
    std::unique_ptr<seven::input::InputActionAsset> asset;
    InputActionMap* m_Player = nullptr;
    IPlayerActions* m_PlayerActionsCallbackInterface = nullptr;
    InputAction* m_Player_Move = nullptr;
    InputAction* m_Player_Look = nullptr;
    InputAction* m_Player_Fire = nullptr;
    InputAction* m_Player_Use = nullptr;
    InputAction* m_Player_Dash = nullptr;
    InputAction* m_Player_Heal = nullptr;
    InputActionMap* m_UI = nullptr;
    IUIActions* m_UIActionsCallbackInterface = nullptr;
    InputAction* m_UI_Navigate = nullptr;
    InputAction* m_UI_Submit = nullptr;
    InputAction* m_UI_Cancel = nullptr;
    InputAction* m_UI_Point = nullptr;
    InputAction* m_UI_Click = nullptr;
    InputAction* m_UI_ScrollWheel = nullptr;
    InputAction* m_UI_MiddleClick = nullptr;
    InputAction* m_UI_RightClick = nullptr;
    InputAction* m_UI_TrackedDevicePosition = nullptr;
    InputAction* m_UI_TrackedDeviceOrientation = nullptr;
    int m_KeyboardMouseSchemeIndex = -1;
    int m_GamepadSchemeIndex = -1;
    int m_TouchSchemeIndex = -1;
    int m_JoystickSchemeIndex = -1;
    int m_XRSchemeIndex = -1;

  private:
    // Handler tokens of the attached callback objects: per action, started/performed/canceled.
    struct Attached {
        InputAction* action;
        int tokens[3];
    };
    const InputControlScheme& scheme(int& index, const char* name);
    using Handler = seven::input::ActionEvent::Handler;
    static std::vector<Attached> attach(const std::vector<std::pair<InputAction*, Handler>>& handlers);
    static void detach(std::vector<Attached>& attached);

    std::vector<Attached> playerAttached_;
    std::vector<Attached> uiAttached_;
};
