#include "engine/ui/button.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace seven {

SEVEN_REGISTER_COMPONENT(Button);

namespace {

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

namespace bindings {

bool parse(const nlohmann::json& list, std::vector<ButtonBinding>& out, const std::string& where,
           const char* key) {
    if (!list.is_array()) {
        log::warning(where + ": field \"" + key + "\" is not a list; ignored");
        return false;
    }
    out.clear();
    out.reserve(list.size());
    for (const auto& e : list) {
        if (!e.is_object() || !e.contains("operation") || !e["operation"].is_string()) {
            log::warning(where + ": a binding of \"" + key + "\" has no \"operation\" text; skipped");
            continue;
        }
        ButtonBinding b;
        b.operation = e["operation"].get<std::string>();
        if (e.contains("target") && e["target"].is_string()) b.targetName = e["target"].get<std::string>();
        if (e.contains("arg") && !argFromJson(e["arg"], b.arg))
            log::warning(where + ": binding \"" + b.operation + "\" of \"" + key +
                         "\" has an unusable \"arg\"; none used");
        out.push_back(std::move(b));
    }
    return true;
}

nlohmann::json dump(const std::vector<ButtonBinding>& list) {
    nlohmann::json out = nlohmann::json::array();
    for (const auto& b : list) {
        GameObject* t = b.target.get();
        out.push_back({{"target", t ? nlohmann::json(t->name) : nlohmann::json(b.targetName)},
                       {"operation", b.operation},
                       {"arg", argToJson(b.arg)}});
    }
    return out;
}

void run(GameObject& self, ButtonBinding& b) {
    GameObject* target = nullptr;
    if (b.targetName.empty())
        target = &self;
    else if (b.resolved)
        target = b.target.get(); // empty once the target was removed
    else
        target = self.world().findIncludingInactive(b.targetName);
    if (!target) {
        log::warning("Control \"" + self.name + "\": target \"" + b.targetName + "\" of \"" + b.operation +
                     "\" is missing");
        return;
    }
    if (invokeOnObject(*target, b.operation, b.arg)) return;
    if (b.operation == "SetActive") {
        target->setActive(b.arg.kind == OpArg::Kind::Number ? b.arg.number != 0.0 : true);
        return;
    }
    log::warning("Control \"" + self.name + "\": \"" + target->name + "\" has no operation \"" + b.operation +
                 "\"");
}

} // namespace bindings

void Button::dumpFields(nlohmann::json& out) const {
    out["interactable"] = interactable;
    out["normalColor"] = DumpVisitor::toJson(normalColor);
    out["pressedColor"] = DumpVisitor::toJson(pressedColor);
    out["disabledColor"] = DumpVisitor::toJson(disabledColor);
    out["onClick"] = bindings::dump(onClick);
}

void Button::loadFields(const nlohmann::json& in, LoadContext& ctx) {
    LoadVisitor v(in, ctx);
    v("interactable", interactable);
    v("normalColor", normalColor);
    v("pressedColor", pressedColor);
    v("disabledColor", disabledColor);
    auto it = in.is_object() ? in.find("onClick") : in.end();
    if (it == in.end() || !bindings::parse(*it, onClick, ctx.where + ": Button", "onClick")) return;
    // Resolved by index once the tree is built; the list does not change size meanwhile.
    for (std::size_t i = 0; i < onClick.size(); ++i) {
        if (onClick[i].targetName.empty()) continue;
        Ref<Button> self(this);
        ctx.deferObject(onClick[i].targetName, [self, i](GameObject* o) {
            Button* b = self.get();
            if (!b || i >= b->onClick.size()) return;
            b->onClick[i].target.reset(o);
            b->onClick[i].resolved = o != nullptr;
        });
    }
}

void Button::addListener(std::function<void()> listener) {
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

void Button::click() {
    if (!interactable) return;
    // Copies: an operation may change this button's bindings or listeners (or remove it);
    // the removed button's memory stays valid until the end of the frame.
    std::vector<ButtonBinding> calls = onClick;
    auto listeners = listeners_;
    for (auto& b : calls)
        bindings::run(gameObject(), b);
    for (auto& l : listeners)
        l();
}

} // namespace seven
