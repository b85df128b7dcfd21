/*
 * Reads animator controllers from JSON into index-based tables and keeps one shared copy per
 * content path. Parsing goes from the document to parameters, then layers, states and their
 * transitions, and each name is resolved to an index on the way, so whatever it refers to has to
 * be read before it. The small typed readers throw on the first bad value; parseAnimatorController
 * catches that, logs it and returns an empty controller in place of a half-read one. Loading,
 * registering and clearing all work on the same process-wide cache.
 */
#include "engine/anim/animator_controller.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/content_dir.h"
#include "engine/core/log.h"

namespace seven {
namespace {

using nlohmann::json;

// Thrown by the readers below and caught only in parseAnimatorController, so a single bad value
// rejects the whole document.
struct BadData : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Returns its argument, as list() does, so a check can stand inside the expression that uses the
// value.
const json& object(const json& j, const std::string& what) {
    if (!j.is_object()) throw BadData(what + " is not an object");
    return j;
}

const json& list(const json& j, const std::string& what) {
    if (!j.is_array()) throw BadData(what + " is not a list");
    return j;
}

// A null counts as absent. For an optional text, absent and "" look the same to the caller, which
// then applies its own default.
std::string text(const json& o, const char* key, bool required) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) {
        if (required) throw BadData(std::string("\"") + key + "\" is missing");
        return {};
    }
    if (!it->is_string()) throw BadData(std::string("\"") + key + "\" is not a text");
    return it->get<std::string>();
}

// Unlike text(), an explicit null is an error here. True and false are accepted as 1 and 0.
float num(const json& o, const char* key, float fallback) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (it->is_boolean()) return it->get<bool>() ? 1.0f : 0.0f;
    if (!it->is_number()) throw BadData(std::string("\"") + key + "\" is not a number");
    // Read wide and checked: a number past the float range (1e40) cannot become a float.
    double v = it->get<double>();
    // Written as a negated comparison so that NaN, which fails every comparison, is rejected too.
    if (!(std::abs(v) <= static_cast<double>(FLT_MAX)))
        throw BadData(std::string("\"") + key + "\" is out of the float range");
    return static_cast<float>(v);
}

// A number that is stored as an int: whole or not, it must fit one (1e10 does not).
int whole(const json& o, const char* key, int fallback, double limit = INT_MAX) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_number()) throw BadData(std::string("\"") + key + "\" is not a number");
    double v = it->get<double>();
    if (!(v >= -limit && v <= limit)) throw BadData(std::string("\"") + key + "\" is out of the int range");
    // The cast drops the fraction toward zero: 2.7 becomes 2 and -2.7 becomes -2. The range check
    // above has to come first, because casting a double that does not fit an int is undefined.
    return static_cast<int>(v);
}

bool flag(const json& o, const char* key, bool fallback) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_boolean()) throw BadData(std::string("\"") + key + "\" is not true or false");
    return it->get<bool>();
}

// "parameters": [{"name", "type": "float" | "int" | "bool", "default"}]
AnimatorParameterDef parameter(const json& j) {
    object(j, "a parameter");
    AnimatorParameterDef p;
    p.name = text(j, "name", true);
    // The type is read before the default because it decides which reader checks the default: true
    // is fine for a bool or a float but an error for an int.
    std::string type = text(j, "type", true);
    if (type == "float") {
        p.type = ParameterType::Float;
        p.defaultFloat = num(j, "default", 0.0f);
    } else if (type == "int") {
        p.type = ParameterType::Int;
        p.defaultInt = whole(j, "default", 0);
    } else if (type == "bool") {
        p.type = ParameterType::Bool;
        p.defaultBool = flag(j, "default", false);
    } else {
        throw BadData("parameter \"" + p.name + "\" has unknown type \"" + type + "\"");
    }
    return p;
}

// A condition: {"parameter", "mode", "threshold", "keep"}. Modes by parameter type:
//   bool: "true" (default), "false"; float: "greater", "less";
//   int: "equals", "notEquals", "greater", "less".
// "keep": true leaves a bool set when the transition fires (a lasting state, not a signal).
TransitionCondition condition(const json& j, const AnimatorController& c) {
    object(j, "a condition");
    TransitionCondition cond;
    std::string name = text(j, "parameter", true);
    // The index is stored in place of the name, so the controller's parameters must be complete
    // and keep their order from here on.
    cond.parameter = c.findParameter(name);
    if (cond.parameter < 0) throw BadData("a condition names unknown parameter \"" + name + "\"");
    const ParameterType type = c.parameters[static_cast<std::size_t>(cond.parameter)].type;
    std::string mode = text(j, "mode", false);
    // For an int or float the default is "greater" with threshold 0, so naming only the parameter
    // means "is above zero".
    if (mode.empty()) mode = type == ParameterType::Bool ? "true" : "greater";
    static const std::pair<const char*, ConditionMode> modes[] = {
        {"true", ConditionMode::True},       {"false", ConditionMode::False},
        {"greater", ConditionMode::Greater}, {"less", ConditionMode::Less},
        {"equals", ConditionMode::Equals},   {"notEquals", ConditionMode::NotEquals}};
    bool known = false;
    for (const auto& [n, m] : modes)
        if (mode == n) {
            cond.mode = m;
            known = true;
        }
    if (!known) throw BadData("unknown condition mode \"" + mode + "\"");
    bool boolMode = cond.mode == ConditionMode::True || cond.mode == ConditionMode::False;
    // Rejects both mismatches, "true" on a number and "greater" on a bool.
    // Animator::conditionsHold relies on this: it reads the value field that the mode implies
    // without checking the type again.
    if (boolMode != (type == ParameterType::Bool))
        throw BadData("condition mode \"" + mode + "\" does not suit parameter \"" + name + "\"");
    if ((cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEquals) &&
        type != ParameterType::Int)
        throw BadData("condition mode \"" + mode + "\" needs an int parameter, not \"" + name + "\"");
    // "equals" and "notEquals" turn the threshold into an int, so it must fit one, and the float
    // it is kept in must hold it exactly (to 2^24).
    const bool asInt = cond.mode == ConditionMode::Equals || cond.mode == ConditionMode::NotEquals;
    // 16777217 would turn into 16777216 as a float and match the wrong value, so whole() refuses
    // it through the lower limit.
    cond.threshold =
        asInt ? static_cast<float>(whole(j, "threshold", 0, 16777216.0)) : num(j, "threshold", 0.0f);
    cond.keep = flag(j, "keep", false);
    return cond;
}

// A transition: {"to" (state name), "conditions": [...], "exitTime" (fraction of the source
// clip, absent for none), "duration" (crossfade seconds, default 0.1), "canTransitionToSelf"
// (any-state transitions only, default false)}. From a state it is listed in that state's
// "transitions"; from any state in the layer's "anyState".
AnimatorTransition transition(const json& j, const AnimatorLayer& layer, const AnimatorController& c) {
    object(j, "a transition");
    AnimatorTransition t;
    std::string to = text(j, "to", true);
    // Only states already in the layer are found, which is why layer() adds all states before it
    // reads any transition.
    t.to = layer.findState(to);
    if (t.to < 0) throw BadData("a transition goes to unknown state \"" + to + "\"");
    if (auto it = j.find("conditions"); it != j.end())
        for (const auto& cj : list(*it, "\"conditions\""))
            t.conditions.push_back(condition(cj, c));
    // A null exit time means none, the same as leaving the key out.
    if (auto it = j.find("exitTime"); it != j.end() && !it->is_null()) {
        t.hasExitTime = true;
        t.exitTime = num(j, "exitTime", 1.0f);
    }
    t.duration = num(j, "duration", 0.1f);
    t.canTransitionToSelf = flag(j, "canTransitionToSelf", false);
    // An empty condition list always holds, so without an exit time such a transition would fire
    // as soon as it was checked.
    if (t.conditions.empty() && !t.hasExitTime)
        throw BadData("a transition to \"" + to + "\" has neither conditions nor an exit time");
    return t;
}

// A layer: {"name", "defaultState" (name; default the first state), "states": [{"name",
// "clip" (default the state's name), "loop" (default true), "speed" (default 1),
// "speedParameter" (float parameter multiplying the speed), "transitions": [...]}],
// "anyState": [...]}.
AnimatorLayer layer(const json& j, const AnimatorController& c) {
    object(j, "a layer");
    AnimatorLayer l;
    l.name = text(j, "name", false);
    auto states = j.find("states");
    if (states == j.end() || list(*states, "\"states\"").empty()) throw BadData("a layer has no states");
    // Names first, so transitions may point at states listed later.
    for (const auto& sj : *states) {
        object(sj, "a state");
        AnimatorStateDef s;
        s.name = text(sj, "name", true);
        // Transitions and the default state find a state by name and take the first match, so a
        // second one of the same name could never be reached.
        if (l.findState(s.name) >= 0) throw BadData("state \"" + s.name + "\" is listed twice");
        s.clip = text(sj, "clip", false);
        if (s.clip.empty()) s.clip = s.name;
        s.loop = flag(sj, "loop", true);
        s.speed = num(sj, "speed", 1.0f);
        std::string sp = text(sj, "speedParameter", false);
        if (!sp.empty()) {
            // Checked for type here because Animator::refreshSpeed multiplies by the float value
            // without looking at the type.
            s.speedParameter = c.findParameter(sp);
            if (s.speedParameter < 0 ||
                c.parameters[static_cast<std::size_t>(s.speedParameter)].type != ParameterType::Float)
                throw BadData("state \"" + s.name + "\" has speed parameter \"" + sp +
                              "\" that is no float parameter");
        }
        l.states.push_back(std::move(s));
    }
    for (std::size_t i = 0; i < l.states.size(); ++i) {
        // Each entry of the JSON list either added exactly one state above or threw, so the same
        // index fits both lists.
        const json& sj = (*states)[i];
        if (auto it = sj.find("transitions"); it != sj.end())
            for (const auto& tj : list(*it, "\"transitions\""))
                l.states[i].transitions.push_back(transition(tj, l, c));
    }
    if (auto it = j.find("anyState"); it != j.end())
        for (const auto& tj : list(*it, "\"anyState\""))
            l.anyState.push_back(transition(tj, l, c));
    std::string def = text(j, "defaultState", false);
    if (!def.empty()) {
        l.defaultState = l.findState(def);
        if (l.defaultState < 0) throw BadData("unknown default state \"" + def + "\"");
    }
    return l;
}

// Made on first use and shared by the whole process. It has no lock, so calls that use it must not
// run at the same time on several threads.
std::map<std::string, std::shared_ptr<const AnimatorController>>& cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> c;
    return c;
}

// Stands in for a controller that could not be read: never null, with no layers or parameters, so
// callers need no null check.
std::shared_ptr<const AnimatorController> emptyController(const std::string& source) {
    auto c = std::make_shared<AnimatorController>();
    c->name = source;
    return c;
}

} // namespace

// The match is exact, and the position returned is what transitions store as their target; -1
// means no such state.
int AnimatorLayer::findState(std::string_view state) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == state) return static_cast<int>(i);
    return -1;
}

int AnimatorController::findParameter(std::string_view parameter) const {
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameter) return static_cast<int>(i);
    return -1;
}

// Never returns null. `problem`, when given, is emptied first and filled only on failure, so an
// empty text afterwards means the document was read whole.
std::shared_ptr<const AnimatorController>
parseAnimatorController(const nlohmann::json& doc, const std::string& source, std::string* problem) {
    if (problem) problem->clear();
    std::string why;
    try {
        object(doc, "the document");
        auto c = std::make_shared<AnimatorController>();
        c->name = source;
        // Parameters come before layers because conditions and speed parameters are looked up in
        // this list while the layers are read.
        if (auto it = doc.find("parameters"); it != doc.end())
            for (const auto& pj : list(*it, "\"parameters\"")) {
                AnimatorParameterDef p = parameter(pj);
                // Lookup by name stops at the first match, so a second parameter of that name
                // could not be addressed.
                if (c->findParameter(p.name) >= 0)
                    throw BadData("parameter \"" + p.name + "\" is listed twice");
                c->parameters.push_back(std::move(p));
            }
        // "layers": [layer, ...]; layer 0 is the base, later layers override where they key.
        auto layers = doc.find("layers");
        if (layers == doc.end() || list(*layers, "\"layers\"").empty())
            throw BadData("\"layers\" is missing or empty");
        for (const auto& lj : *layers)
            c->layers.push_back(layer(lj, *c));
        return c;
    } catch (const BadData& e) {
        why = e.what();
    } catch (const json::exception& e) {
        why = e.what();
    }
    log::warning("Animator controller \"" + source + "\" is broken (" + why + "); it plays nothing");
    if (problem) *problem = why;
    return emptyController(source);
}

// Makes "animators/hero" and "animators/hero.json" the same entry, so one file is not loaded twice
// under two spellings.
static std::string cacheKey(const std::string& contentPath) {
    std::string rel = contentPath;
    if (rel.size() < 5 || rel.compare(rel.size() - 5, 5, ".json") != 0) rel += ".json";
    return rel;
}

// Failures are cached like successes: a missing or broken file is reported once and gives the same
// empty controller until the cache is cleared or the path is registered anew.
std::shared_ptr<const AnimatorController> loadAnimatorController(const std::string& contentPath) {
    const std::string rel = cacheKey(contentPath);
    auto& c = cache();
    if (auto it = c.find(rel); it != c.end()) return it->second;
    const std::string file = contentDir() + "/" + rel;
    std::shared_ptr<const AnimatorController> result;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::warning("Animator controller file \"" + file + "\" could not be opened; it plays nothing");
        result = emptyController(file);
    } else {
        std::stringstream ss;
        ss << in.rdbuf();
        // With exceptions turned off, a syntax error comes back as a discarded value, which has to
        // be checked before the document is used.
        json doc = json::parse(ss.str(), nullptr, false);
        if (doc.is_discarded()) {
            log::warning("Animator controller file \"" + file + "\" is not valid JSON; it plays nothing");
            result = emptyController(file);
        } else {
            result = parseAnimatorController(doc, file);
        }
    }
    c[rel] = result;
    return result;
}

// Puts a controller made in code where loadAnimatorController will find it, with no file needed,
// and replaces any entry of that path. An Animator that has already loaded the path keeps the
// controller it holds.
void registerAnimatorController(const std::string& contentPath,
                                std::shared_ptr<const AnimatorController> controller) {
    cache()[cacheKey(contentPath)] = controller ? std::move(controller) : emptyController(contentPath);
}

// Drops only the cache's own share: controllers still held elsewhere stay alive, and the next load
// of a path opens its file again.
void clearAnimatorControllerCache() {
    cache().clear();
}

} // namespace seven
