/*
 * Turns bindings from scene files into calls on components, and runs them together with code
 * listeners at a click. Reading a binding stores its names; callbacks queued on the load context
 * then fill in the target and afterwards let checkBinding find the component and operation entry
 * that answer it. runBinding uses that stored pair when it has one and searches by name otherwise,
 * so bindings added by code need no load step. Content problems are reported while loading, and
 * those met at a click are logged once per fault.
 */
#include "engine/ui/button.h"

#include <algorithm>

#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"

namespace seven {

namespace {

// A bool was stored as a number, so it is written back as 1.0 or 0.0. Kinds other than number and
// text become null, which argFromJson reads as none.
nlohmann::json argToJson(const OpArg& a) {
    switch (a.kind) {
    case OpArg::Kind::Number:
        return a.number;
    case OpArg::Kind::Text:
        return a.text;
    default:
        return nullptr;
    }
}

// Folds true to 1.0 and false to 0.0, so a bool has no kind of its own. An array or object returns
// false and leaves `out` untouched.
bool argFromJson(const nlohmann::json& j, OpArg& out) {
    if (j.is_null())
        out = OpArg::none();
    else if (j.is_boolean())
        out = OpArg::num(j.get<bool>() ? 1.0 : 0.0);
    else if (j.is_number())
        out = OpArg::num(j.get<double>());
    else if (j.is_string())
        out = OpArg::str(j.get<std::string>());
    else
        return false;
    return true;
}

} // namespace

namespace {

// Keeps the first component, in the target's order, whose descriptor lists the operation. The
// argument checks after that only report: the answerer stays set and the click still calls it.
void checkBinding(ButtonBinding& b, GameObject& target, const std::string& label, const std::string& asset,
                  LoadContext& lc) {
    // The object itself answers this one in runBinding, so no component has to list it; `answerer`
    // and `op` stay empty.
    if (b.operation == "SetActive") return;
    const OpDesc* op = nullptr;
    for (const auto& c : target.components())
        if ((op = c->descriptor().op(b.operation))) {
            b.answerer.reset(c.get());
            b.op = op;
            break;
        }
    if (!op) {
        std::vector<std::string_view> names{"SetActive"};
        for (const auto& c : target.components())
            for (const auto& o : c->descriptor().ops)
                names.push_back(o.name);
        std::string near = nearestName(b.operation, names);
        lc.problemIn(asset, label + ": '" + target.name + "' has no operation \"" + b.operation + "\"" +
                                (near.empty() ? std::string() : " (did you mean \"" + near + "\"?)"));
        return;
    }
    // One chain, so at most one problem is reported. The scene lookup comes last, when a text
    // operation is already known to have a text argument.
    bool text = b.arg.kind == OpArg::Kind::Text;
    if (op->arg == ArgType::Text && !text)
        lc.problemIn(asset, label + ": \"" + b.operation + "\" takes a text \"arg\"");
    else if ((op->arg == ArgType::Number || op->arg == ArgType::Bool) && b.arg.kind != OpArg::Kind::Number)
        lc.problemIn(asset, label + ": \"" + b.operation + "\" takes a number or bool \"arg\"");
    else if (op->sceneNameArg && !lc.hasScene(b.arg.text))
        lc.problemIn(asset, label + ": \"" + b.operation + "\" names the scene \"" + b.arg.text +
                                "\", which is not registered");
}

} // namespace

// Only a missing or non-text "operation" fails the read; an unusable "arg" is reported and
// replaced by none.
bool Codec<ButtonBinding>::read(const nlohmann::json& j, ButtonBinding& b, ReadCtx& ctx) {
    if (!j.is_object() || !j.contains("operation") || !j["operation"].is_string())
        return ctx.failWith("a binding needs an \"operation\" text");
    codec_detail::reportUnknownKeys(j, {"target", "operation", "arg"}, ctx);
    b.operation = j["operation"].get<std::string>();
    if (auto t = j.find("target"); t != j.end() && t->is_string()) b.targetName = t->get<std::string>();
    if (auto a = j.find("arg"); a != j.end() && !argFromJson(*a, b.arg)) {
        ctx.report("\"arg\" is not a text, number or bool; none used");
        b.arg = OpArg::none();
    }
    // Without a load context there is no scene to resolve against, and runBinding finds the target
    // by name at the click.
    if (!ctx.load) return true;
    // The callbacks below write through this raw pointer, so the binding must stay at its address
    // until they have run. `button` tells them whether the component still exists.
    ButtonBinding* slot = &b;
    Ref<Component> button(ctx.component);
    if (!b.targetName.empty())
        ctx.load->deferObject(b.targetName, [slot, button](GameObject* o) {
            if (!button) return;
            slot->target.reset(o);
            // Stays false when no object was found, so that runBinding searches by name again
            // instead of taking the target for a removed one.
            slot->resolved = o != nullptr;
        });
    std::string label = ctx.subject + ctx.at;
    std::string asset = ctx.load->where;
    ctx.load->afterResolve([slot, button, label, asset](LoadContext& lc) {
        if (!button) return;
        GameObject* target = slot->targetName.empty() ? &button->gameObject() : slot->target.get();
        if (!target) return; // reported as a missing object already
        checkBinding(*slot, *target, label, asset, lc);
    });
    return true;
}
// A live target gives its current name, so a rename after loading is kept; otherwise the stored
// name is written.
nlohmann::json Codec<ButtonBinding>::dump(const ButtonBinding& b) {
    GameObject* t = b.target.get();
    return {{"target", t ? nlohmann::json(t->name) : nlohmann::json(b.targetName)},
            {"operation", b.operation},
            {"arg", argToJson(b.arg)}};
}

SEVEN_DESCRIBE(Button) {
    d.field("interactable", &Button::interactable, "takes presses; drawn with disabledColor when clear");
    d.field("cancel", &Button::cancel, "The pad's Cancel clicks it (a back or close button).");
    d.field("focusFirst", &Button::focusFirst,
            "The keyboard/pad focus starts on it (the screen's main action).");
    d.field("normalColor", &Button::normalColor, "tint of the Image at rest");
    d.field("pressedColor", &Button::pressedColor, "tint while held down");
    d.field("disabledColor", &Button::disabledColor, "tint while not interactable");
    d.field("onClick", &Button::onClick, "operations called on a click, in order");
}
SEVEN_REGISTER_COMPONENT(Button);

void Button::addListener(std::function<void()> listener) {
    // Calling an empty std::function throws, so one is dropped here and click() can call each
    // listener untested.
    if (listener) listeners_.push_back(std::move(listener));
}

void Button::removeAllListeners() {
    listeners_.clear();
}

void Button::addBinding(const std::string& targetName, const std::string& operation, OpArg arg) {
    ButtonBinding b;
    b.targetName = targetName;
    b.operation = operation;
    b.arg = std::move(arg);
    onClick.push_back(std::move(b));
}

Color Button::tint() const {
    if (!interactable) return disabledColor;
    return pressed_ ? pressedColor : normalColor;
}

// Tries the stored entry, then a call by name, then the object's own SetActive, and stops at the
// first that answers. A component that lists "SetActive" therefore comes before the object.
void runBinding(GameObject& self, ButtonBinding& b, std::vector<std::string>& warned) {
    // Content is checked at load; a binding that still finds nothing says so once.
    auto firstTime = [&warned](const std::string& fault) {
        if (std::find(warned.begin(), warned.end(), fault) != warned.end()) return false;
        warned.push_back(fault);
        return true;
    };
    GameObject* target = nullptr;
    // A target that was resolved and then removed is not replaced by another object of the same
    // name. The search by name includes inactive objects, so SetActive can switch on a hidden one.
    if (b.targetName.empty())
        target = &self;
    else if (b.resolved)
        target = b.target.get(); // empty once the target was removed
    else
        target = self.world().findIncludingInactive(b.targetName);
    if (!target) {
        // The "?" keeps the two faults apart in one list: "?Door/Open" is a missing target,
        // "Door/Open" a missing operation.
        if (firstTime("?" + b.targetName + "/" + b.operation))
            log::warning("Control \"" + self.name + "\": target \"" + b.targetName + "\" of \"" +
                         b.operation + "\" is missing");
        return;
    }
    // Resolved at load: no name lookup at the click.
    if (Component* c = b.answerer.get(); c && b.op) {
        b.op->call(*c, b.arg);
        return;
    }
    if (invokeOnObject(*target, b.operation, b.arg)) return;
    if (b.operation == "SetActive") {
        // Without a number argument the object is switched on; only the number 0 switches it off.
        target->setActive(b.arg.kind == OpArg::Kind::Number ? b.arg.number != 0.0 : true);
        return;
    }
    if (!firstTime(target->name + "/" + b.operation)) return;
    log::warning("Control \"" + self.name + "\": \"" + target->name + "\" has no operation \"" + b.operation +
                 "\"");
}

void Button::click() {
    if (!interactable) return;
    // Copies: an operation may change this button's bindings or listeners (or remove it);
    // the removed button's memory stays valid until the end of the frame.
    std::vector<ButtonBinding> bindings = onClick;
    auto listeners = listeners_;
    for (auto& b : bindings)
        runBinding(gameObject(), b, warned_);
    // Runs even if a binding has just cleared `interactable` or the listeners, because the flag is
    // tested once at the top and the list is a copy.
    for (auto& l : listeners)
        l();
}

} // namespace seven
