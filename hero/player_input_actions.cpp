/*
 * Turns a JSON description of input maps into ready-made pointers and connects handler objects to
 * them. The constructor parses the text into the asset, then resolves every map and action by
 * name, so an incomplete description fails while the object is being built and not at the first
 * key press. The asset owns all maps and actions; the pointer fields and the attachment records
 * only refer into it. SetCallbacks on either view routes an action's events to one handler object
 * through attach, which returns the tokens that detach needs later. Dispose drops the records, the
 * asset and the pointers together.
 */
#include "hero/player_input_actions.h"

#include <stdexcept>
#include <string>

using seven::input::CallbackContext;
using seven::input::InputActionAsset;

namespace {
// Looks a map up by name and turns a missing one into an exception, so the caller can store the
// result without a null check. The pointer refers into the asset and is valid only as long as the
// asset lives.
PlayerInputActions::InputActionMap* requireMap(InputActionAsset& asset, const char* name) {
    auto* map = asset.findActionMap(name);
    if (!map)
        throw std::logic_error(std::string("PlayerInputActions: the action set has no map \"") + name + "\"");
    return map;
}

// Searches only the given map, so an action of the same name in another map does not count. The
// map must not be null, which holds here because it always comes from requireMap. The message
// names both map and action, to point at the wrong entry in the description.
PlayerInputActions::InputAction* requireAction(PlayerInputActions::InputActionMap* map, const char* name) {
    auto* action = map->findAction(name);
    if (!action)
        throw std::logic_error("PlayerInputActions: the map \"" + map->name() + "\" has no action \"" + name +
                               "\"");
    return action;
}
} // namespace

// Delegates to the other constructor, so the built-in description goes through the same checks as
// one passed in.
PlayerInputActions::PlayerInputActions() : PlayerInputActions(kDescription) {}

// Parses first and resolves afterwards, since the pointers lead into the finished asset. If a
// lookup throws, the asset built so far is released by its unique_ptr during unwinding and no
// half-filled object reaches the caller. The names must match the description's text, so renaming
// an action there means changing its string here as well.
PlayerInputActions::PlayerInputActions(std::string_view description)
    : asset(InputActionAsset::fromJson(description)) {
    m_Player = requireMap(*asset, "Player");
    m_Player_Move = requireAction(m_Player, "Move");
    m_Player_Look = requireAction(m_Player, "Look");
    m_Player_Fire = requireAction(m_Player, "Fire");
    m_Player_Use = requireAction(m_Player, "Use");
    m_Player_Dash = requireAction(m_Player, "Dash");
    m_Player_Heal = requireAction(m_Player, "Heal");
    // The UI actions are looked up in their own map, so m_UI has to be set before the lines that
    // follow.
    m_UI = requireMap(*asset, "UI");
    m_UI_Navigate = requireAction(m_UI, "Navigate");
    m_UI_Submit = requireAction(m_UI, "Submit");
    m_UI_Cancel = requireAction(m_UI, "Cancel");
    m_UI_Point = requireAction(m_UI, "Point");
    m_UI_Click = requireAction(m_UI, "Click");
    m_UI_ScrollWheel = requireAction(m_UI, "ScrollWheel");
    m_UI_MiddleClick = requireAction(m_UI, "MiddleClick");
    m_UI_RightClick = requireAction(m_UI, "RightClick");
    m_UI_TrackedDevicePosition = requireAction(m_UI, "TrackedDevicePosition");
    m_UI_TrackedDeviceOrientation = requireAction(m_UI, "TrackedDeviceOrientation");
}

// Handlers are not detached one by one: the attachment records hold plain pointers and numbers,
// and the actions they refer to go away with the asset.
PlayerInputActions::~PlayerInputActions() = default;

// Leaves the wrapper alive but empty. Views taken earlier keep only a pointer to the wrapper, so
// their accessors return nullptr afterwards instead of a pointer into the destroyed asset. The
// handler objects are not owned and are left alone.
void PlayerInputActions::Dispose() {
    // The records are dropped without removing their tokens, because the events they belong to are
    // destroyed with the asset just below. Keeping them would leave action pointers into freed
    // memory.
    playerAttached_.clear();
    uiAttached_.clear();
    asset.reset();
    m_Player = m_UI = nullptr;
    // With the interface pointers null, SetCallbacks sees no earlier handler and does not try to
    // detach from actions that are gone.
    m_PlayerActionsCallbackInterface = nullptr;
    m_UIActionsCallbackInterface = nullptr;
    // Walks over the addresses of the fields, so that the assignment clears the members themselves
    // and not copies of them. A new action field has to be added to this list too, or it would
    // keep pointing into the destroyed asset.
    for (InputAction** a :
         {&m_Player_Move, &m_Player_Look, &m_Player_Fire, &m_Player_Use, &m_Player_Dash, &m_Player_Heal,
          &m_UI_Navigate, &m_UI_Submit, &m_UI_Cancel, &m_UI_Point, &m_UI_Click, &m_UI_ScrollWheel,
          &m_UI_MiddleClick, &m_UI_RightClick, &m_UI_TrackedDevicePosition, &m_UI_TrackedDeviceOrientation})
        *a = nullptr;
}

// Returns a reference into the asset's own scheme list, so it must not be kept beyond Dispose. The
// index parameter is the caller's cache field, passed by reference so that the position found here
// is remembered.
const PlayerInputActions::InputControlScheme& PlayerInputActions::scheme(int& index, const char* name) {
    // The value -1 means not looked up yet. With the built-in description, the first request for
    // "Gamepad" stores 1, its position after "Keyboard&Mouse", and later requests skip the search.
    // The cached position relies on the order of the schemes staying the same.
    if (index == -1) index = asset->findControlSchemeIndex(name);
    // The check comes before the cast below, where a negative index would become a huge unsigned
    // one. It runs on each call, so a name that was not found throws again instead of reading
    // outside the list.
    if (index < 0)
        throw std::logic_error(std::string("PlayerInputActions: no control scheme \"") + name + "\"");
    return asset->controlSchemes[static_cast<size_t>(index)];
}

// Adds each handler to all three events of its action and collects the tokens that come back. The
// result is the only record of those tokens, so the caller must keep it to be able to detach.
std::vector<PlayerInputActions::Attached>
PlayerInputActions::attach(const std::vector<std::pair<InputAction*, Handler>>& handlers) {
    std::vector<Attached> out;
    // The elements of a braced list are evaluated from left to right, so the tokens are stored in
    // the order started, performed, canceled. One press can therefore reach the same handler more
    // than once, at different phases.
    for (const auto& [action, h] : handlers)
        out.push_back({action, {action->started += h, action->performed += h, action->canceled += h}});
    return out;
}

// Undoes attach with the stored tokens. The actions must still exist, so this has to happen before
// the asset is destroyed.
void PlayerInputActions::detach(std::vector<Attached>& attached) {
    for (Attached& a : attached) {
        // The token positions 0, 1 and 2 must match the order in which attach filled them; a token
        // belongs to the event that issued it.
        a.action->started -= a.tokens[0];
        a.action->performed -= a.tokens[1];
        a.action->canceled -= a.tokens[2];
    }
    // Emptying the list keeps a second call from removing the same tokens again.
    attached.clear();
}

// The method is const because the view itself does not change; the new state goes into the wrapper
// it points to. Passing the same object twice does not double its calls, since the old attachment
// is removed first.
void PlayerInputActions::PlayerActions::SetCallbacks(IPlayerActions* instance) const {
    PlayerInputActions& w = *m_Wrapper;
    // The old tokens must be used before playerAttached_ is overwritten below; otherwise the
    // former handler would go on receiving events with no way left to remove it.
    if (w.m_PlayerActionsCallbackInterface) detach(w.playerAttached_);
    w.m_PlayerActionsCallbackInterface = instance;
    // With null the work ends here: the old handler is detached, the list is empty and the
    // interface field is already null.
    if (!instance) return;
    // Wraps one interface method as an event handler. The parameter is a pointer to a virtual
    // member, so the call ends in the override of the concrete handler class.
    auto bind = [instance](void (IPlayerActions::*fn)(const CallbackContext&)) -> Handler {
        // Object and method pointer are captured by value because the handler outlives this
        // function. The object itself is not kept alive, so its owner must call
        // SetCallbacks(nullptr) before destroying it while the set is still in use.
        return [instance, fn](const CallbackContext& c) { (instance->*fn)(c); };
    };
    // Pairs each action with its method. An action left out of this list would still fire its
    // events, but the handler object would not hear of them.
    w.playerAttached_ = attach({{Move(), bind(&IPlayerActions::OnMove)},
                                {Look(), bind(&IPlayerActions::OnLook)},
                                {Fire(), bind(&IPlayerActions::OnFire)},
                                {Use(), bind(&IPlayerActions::OnUse)},
                                {Dash(), bind(&IPlayerActions::OnDash)},
                                {Heal(), bind(&IPlayerActions::OnHeal)}});
}

// Works like the "Player" version but with its own interface field and token list, so changing the
// UI handler leaves the "Player" handler attached, and the other way round.
void PlayerInputActions::UIActions::SetCallbacks(IUIActions* instance) const {
    PlayerInputActions& w = *m_Wrapper;
    // Detaches by the stored tokens only, so handlers that other code added to the same events
    // stay in place.
    if (w.m_UIActionsCallbackInterface) detach(w.uiAttached_);
    w.m_UIActionsCallbackInterface = instance;
    if (!instance) return;
    // The same wrapping as for the "Player" map, repeated because the member pointer type names
    // IUIActions.
    auto bind = [instance](void (IUIActions::*fn)(const CallbackContext&)) -> Handler {
        return [instance, fn](const CallbackContext& c) { (instance->*fn)(c); };
    };
    // The ten pairs cover every action of the "UI" map, and each adds three tokens, so a full
    // attachment holds thirty of them.
    w.uiAttached_ = attach({{Navigate(), bind(&IUIActions::OnNavigate)},
                            {Submit(), bind(&IUIActions::OnSubmit)},
                            {Cancel(), bind(&IUIActions::OnCancel)},
                            {Point(), bind(&IUIActions::OnPoint)},
                            {Click(), bind(&IUIActions::OnClick)},
                            {ScrollWheel(), bind(&IUIActions::OnScrollWheel)},
                            {MiddleClick(), bind(&IUIActions::OnMiddleClick)},
                            {RightClick(), bind(&IUIActions::OnRightClick)},
                            {TrackedDevicePosition(), bind(&IUIActions::OnTrackedDevicePosition)},
                            {TrackedDeviceOrientation(), bind(&IUIActions::OnTrackedDeviceOrientation)}});
}
