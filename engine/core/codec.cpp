/*
 * Reads JSON values into integers, colours, enum indexes and content records, and links fields to
 * objects by name. Object names are only queued while reading; resolveAll() later looks them up,
 * hands each result to its setter and then runs the afterResolve() functions. A value of the wrong
 * shape makes its reader fail, while a name that leads nowhere is reported as a problem and
 * reading can go on. Problems go through the load context when there is one, which also collects
 * them in its sink if set, and otherwise straight to the log.
 */
#include "engine/core/codec.h"

#include <cassert>
#include <climits>
#include <cstdint>

#include "engine/core/context.h"
#include "engine/core/descriptor.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"

namespace seven {
namespace {
// Depth first, parent before children: of several objects with the same name, the first one met on
// that walk wins.
GameObject* findInTree(GameObject* o, const std::string& name) {
    if (o->name == name) return o;
    for (auto* c : o->children())
        if (auto* f = findInTree(c, name)) return f;
    return nullptr;
}

// Joins subject and path with a single dot: subject "Door" and path ".speed" give "Door.speed".
// With either part empty, the other stands alone.
std::string fieldLabel(const ReadCtx& ctx) {
    std::string at = !ctx.at.empty() && ctx.at[0] == '.' ? ctx.at.substr(1) : ctx.at;
    if (ctx.subject.empty()) return at;
    return at.empty() ? ctx.subject : ctx.subject + "." + at;
}
} // namespace

// --- load context ---

const ContentDb& LoadContext::content() const {
    return world_.context().content();
}
bool LoadContext::hasTemplate(const std::string& path) const {
    return world_.context().templates().has(path);
}
bool LoadContext::hasScene(const std::string& name) const {
    return world_.context().scenes().has(name);
}

void LoadContext::deferObject(const std::string& name, std::function<void(GameObject*)> set,
                              bool reportMissing) {
    // Whether a scope was given is stored beside the Ref, because a Ref whose object has gone
    // reads as null, just like no scope at all.
    pending_.push_back(
        {name, Ref<GameObject>(scope_), scope_ != nullptr, reportMissing, where, std::move(set)});
}

void LoadContext::afterResolve(std::function<void(LoadContext&)> fn) {
    after_.push_back(std::move(fn));
}

// Goes from near to far: "." is the scope itself, then findChild(), then the scope's whole tree,
// and last the world, hidden objects included. The nearest match therefore hides one of the same
// name elsewhere.
GameObject* LoadContext::resolve(const std::string& name, GameObject* scope) const {
    if (name.empty()) return nullptr;
    if (scope) {
        if (name == ".") return scope;
        if (auto* c = scope->findChild(name)) return c;
        if (auto* c = findInTree(scope, name)) return c;
    }
    return world_.findIncludingInactive(name);
}

void LoadContext::resolveAll() {
    // The list is moved out first, so a setter that defers another object adds to a fresh list
    // instead of upsetting this loop; that object waits for the next resolveAll().
    auto pending = std::move(pending_);
    pending_.clear();
    for (auto& p : pending) {
        GameObject* scope = p.scope.get();
        // A scope that has gone gives null without a search, since the world could otherwise
        // supply an unrelated object of the same name.
        GameObject* o = (p.hadScope && !scope) ? nullptr : resolve(p.name, scope);
        // A template checked on its own may name objects of the scenes that use it.
        if (!o && p.reportMissing && !standaloneTemplate)
            problemIn(p.where, "no object named \"" + p.name + "\"");
        // Called with null too, so the setter must cope with an object that was not found.
        p.set(o);
    }
    // Taken only after the setters have run, so a function they add through afterResolve() still
    // runs in this pass.
    auto after = std::move(after_);
    after_.clear();
    for (auto& fn : after)
        fn(*this);
}

void LoadContext::problemIn(const std::string& asset, const std::string& message) {
    if (sink_) {
        // A template built inside several scenes shows the same fault each time; told once.
        for (const auto& p : *sink_)
            if (p.asset == asset && p.message == message) return;
        sink_->push_back({asset, message});
    }
    log::warning(asset + ": " + message);
}

// --- codecs ---

const ContentDb& ReadCtx::content() const {
    if (load) return load->content();
    assert(db && "a record with content references is read without a ContentDb");
    return *db;
}

void ReadCtx::report(const std::string& message) const {
    std::string text = fieldLabel(*this) + ": " + message;
    if (load)
        load->problem(text);
    else
        log::warning(text);
}

namespace codec_detail {

// Expects lo to be zero or less: the unsigned branch checks hi alone. On failure `out` is left
// unchanged.
bool readInteger(const nlohmann::json& j, long long& out, long long lo, long long hi, ReadCtx& ctx) {
    if (!j.is_number_integer()) return ctx.fail("expected an integer", j);
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        // Compared as unsigned, because a value above the signed 64-bit range would turn negative
        // if converted first and slip under hi.
        if (u > static_cast<std::uint64_t>(hi))
            return ctx.failWith("integer " + std::to_string(u) + " is out of range");
        out = static_cast<long long>(u);
        return true;
    }
    auto v = j.get<std::int64_t>();
    if (v < lo || v > hi) return ctx.failWith("integer " + std::to_string(v) + " is out of range");
    out = v;
    return true;
}

bool readColorText(const std::string& text, Color& c) {
    std::string s = text;
    if (!s.empty() && s[0] == '#') s = s.substr(1);
    if (s.size() != 6 && s.size() != 8) return false;
    // Checked before std::stoul, which would accept leading spaces or a sign and throws when it
    // finds no digits.
    for (char ch : s)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) return false;
    unsigned long v = std::stoul(s, nullptr, 16);
    if (s.size() == 6)
        c = Color::hex(static_cast<std::uint32_t>(v));
    else
        c = Color::hex(static_cast<std::uint32_t>(v >> 8), (v & 0xff) / 255.0f);
    return true;
}

// An enum's value is its index in the field's name list. Without a list only numbers are accepted,
// checked against the int range alone.
bool readEnum(const nlohmann::json& j, long long& out, ReadCtx& ctx) {
    const std::vector<std::string>* names =
        ctx.field && !ctx.field->enumNames.empty() ? &ctx.field->enumNames : nullptr;
    auto listed = [&] {
        std::string s;
        for (std::size_t i = 0; i < names->size(); ++i)
            s += (i ? ", " : "") + (*names)[i];
        return s;
    };
    if (j.is_string()) {
        if (!names) return ctx.failWith("expected the value as a number");
        const std::string& n = j.get_ref<const std::string&>();
        for (std::size_t i = 0; i < names->size(); ++i)
            if ((*names)[i] == n) {
                out = static_cast<long long>(i);
                return true;
            }
        std::vector<std::string_view> cand(names->begin(), names->end());
        std::string near = nearestName(n, cand);
        return ctx.failWith("\"" + n + "\" is not one of " + listed() +
                            (near.empty() ? std::string() : " (did you mean \"" + near + "\"?)"));
    }
    if (!readInteger(j, out, INT_MIN, INT_MAX, ctx)) return false;
    if (names && (out < 0 || out >= static_cast<long long>(names->size())))
        return ctx.failWith("value " + std::to_string(out) + " is out of range (0.." +
                            std::to_string(names->size() - 1) + ": " + listed() + ")");
    return true;
}

// Written as a number, which readEnum() accepts whether or not the field has names.
nlohmann::json dumpEnum(long long v) {
    return v;
}

// An empty name passes as "no scene", and without a load context there is nothing to check
// against.
bool checkSceneName(const std::string& name, ReadCtx& ctx) {
    if (!ctx.load || !ctx.field || !ctx.field->sceneName || name.empty() || ctx.load->hasScene(name))
        return true;
    ctx.report("names the scene \"" + name + "\", which is not registered");
    return false;
}

bool checkTemplatePath(const std::string& path, ReadCtx& ctx) {
    if (!ctx.load || path.empty() || ctx.load->hasTemplate(path)) return true;
    ctx.report("names the unknown template \"" + path + "\"");
    return false;
}

// An integer id past the int range names no record: cut to an int it could wrap round to one
// that exists.
const ContentAsset* findId(const ContentDb& db, const nlohmann::json& j) {
    // The caller must have checked that j is an integer. 4294967297 cut to 32 bits would find
    // record 1; here it gives null.
    const bool fits = j.is_number_unsigned()
                          ? j.get<std::uint64_t>() <= static_cast<std::uint64_t>(INT_MAX)
                          : j.get<std::int64_t>() >= INT_MIN && j.get<std::int64_t>() <= INT_MAX;
    return fits ? db.find(j.get<int>()) : nullptr;
}

// `ok` is false only for a value of the wrong shape or range. Null with `ok` true means an empty
// reference or an unknown record, which the caller has to tell apart.
const ContentAsset* findContent(const nlohmann::json& j, ReadCtx& ctx, bool& ok) {
    ok = true;
    const ContentDb& db = ctx.content();
    if (!ctx.lenient()) {
        // Saves hold {"instanceID": N} only; a missing key is an empty reference.
        if (!j.is_object()) {
            ok = ctx.fail("expected {\"instanceID\":N}", j);
            return nullptr;
        }
        auto it = j.find("instanceID");
        if (it == j.end()) return nullptr;
        long long v = 0;
        if (!readInteger(*it, v, INT_MIN, INT_MAX, ctx)) {
            // Put in front, so the key comes before any path the error already holds.
            ctx.error.path.insert(0, ".instanceID");
            ok = false;
            return nullptr;
        }
        // Zero means no reference here and is not looked up.
        return v == 0 ? nullptr : db.find(static_cast<int>(v));
    }
    if (j.is_null()) return nullptr;
    if (j.is_number_integer()) return findId(db, j);
    if (j.is_string()) return db.findPath(j.get<std::string>());
    if (j.is_object() && j.contains("instanceID") && j["instanceID"].is_number_integer())
        return findId(db, j["instanceID"]);
    ok = ctx.fail("expected a record path, a number or {\"instanceID\":N}", j);
    return nullptr;
}

void reportMissingContent(const nlohmann::json& j, ReadCtx& ctx) {
    ctx.report("names " + j.dump() + ", which is no loaded record of the field's type");
}

void reportUnknownKeys(const nlohmann::json& object, const std::vector<std::string_view>& known,
                       ReadCtx& ctx) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        const std::string& key = it.key();
        if (std::find(known.begin(), known.end(), key) != known.end()) continue;
        std::string near = nearestName(key, known);
        std::string outer = ctx.at;
        // The path is lengthened only for this report and then put back, since the caller goes on
        // using the same context.
        ctx.at += "." + key;
        ctx.report(near.empty() ? "unknown field" : "unknown field (did you mean \"" + near + "\"?)");
        ctx.at = std::move(outer);
    }
}

// Needs ctx.load, which must outlive the queued setter as it is held by pointer. Label and asset
// are copied because ctx may have moved on by then.
void deferRef(const std::string& name, ReadCtx& ctx,
              std::function<void(GameObject*, const std::string&, LoadContext&)> set) {
    LoadContext* lc = ctx.load;
    std::string label = fieldLabel(ctx);
    // Resolution runs after the asset is done: reports name the asset the field was read in.
    std::string asset = lc->where;
    lc->deferObject(
        name,
        [set = std::move(set), label, asset, lc, name](GameObject* o) {
            std::string saved = lc->where;
            // Switched for the setter's own reports too, then restored for whatever is resolved
            // next.
            lc->where = asset;
            if (!o && !lc->standaloneTemplate) lc->problem(label + ": no object named \"" + name + "\"");
            set(o, label, *lc);
            lc->where = saved;
        },
        false);
}

} // namespace codec_detail
} // namespace seven
