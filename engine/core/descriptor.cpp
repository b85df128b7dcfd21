/*
 * Keeps the table of component types by name and carries out what their descriptors hold: reading
 * fields from JSON, dumping them and calling operations by name. The table stores getters, and a
 * descriptor is fetched through its getter at lookup. load() works in two phases: it reads the
 * fields at once, then queues the links that must be filled or checked on the LoadContext. dump()
 * and fillDefaults() go through the same field functions, so a default is recorded in the form a
 * dump gives it.
 */
#include "engine/core/descriptor.h"

#include <algorithm>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/codec.h"
#include "engine/core/describe.h"
#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/world.h"

namespace seven {
namespace {
// A function-local static is made at its first use, so types can be added during static
// initialisation in whatever order the source files run. std::less<> lets find() search by
// string_view without building a string.
std::map<std::string, ComponentRegistry::Getter, std::less<>>& registry() {
    static std::map<std::string, ComponentRegistry::Getter, std::less<>> m;
    return m;
}

// Edits between two names, case aside: insertions, deletions, changes and swaps of two
// neighbouring letters ("Ligth" is one slip from "Light").
std::size_t editDistance(std::string_view a, std::string_view b) {
    auto low = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    const std::size_t w = b.size() + 1;
    // Cell i * w + j holds the edits between the first i letters of `a` and the first j of `b`.
    // The first column and row are the distances to an empty name.
    std::vector<std::size_t> d((a.size() + 1) * w);
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i * w] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t cost = low(a[i - 1]) == low(b[j - 1]) ? 0 : 1;
            std::size_t v =
                std::min({d[(i - 1) * w + j] + 1, d[i * w + j - 1] + 1, d[(i - 1) * w + j - 1] + cost});
            // A swap continues from the cell two back in both names, at one edit: for "Ligth" and
            // "Light" this lowers the last cell from 2 to 1.
            if (i > 1 && j > 1 && low(a[i - 1]) == low(b[j - 2]) && low(a[i - 2]) == low(b[j - 1]))
                v = std::min(v, d[(i - 2) * w + j - 2] + 1);
            d[i * w + j] = v;
        }
    return d[a.size() * w + b.size()];
}

// The first object carrying the tag, or the first carrying a component of that type name,
// whether or not it has entered the scene yet (links are filled while a tree is being built).
GameObject* firstWithTag(World& w, const std::string& tag) {
    for (auto& o : w.objects())
        if (!o->removed() && o->tag == tag) return o.get();
    return nullptr;
}
// `f` must be a link field, as fieldAt() sets linkFits only for those.
GameObject* firstFitting(World& w, const FieldDesc& f) {
    for (auto& o : w.objects())
        if (!o->removed() && f.linkFits(*o)) return o.get();
    return nullptr;
}
} // namespace

std::string nearestName(std::string_view wrong, const std::vector<std::string_view>& candidates) {
    std::string_view best;
    std::size_t bestD = std::string_view::npos;
    for (auto c : candidates) {
        std::size_t d = editDistance(wrong, c);
        // Strictly less, so the earliest of equally near candidates wins.
        if (d < bestD) {
            bestD = d;
            best = c;
        }
    }
    // A near miss: a slip of a key or two, not a different word.
    std::size_t allowed = std::max<std::size_t>(1, std::min(wrong.size(), best.size()) / 4);
    // The limit is a quarter of the shorter name, but at least 1: two names of 12 letters may
    // differ by 3 edits. Without candidates bestD is still npos, so the result is empty.
    return bestD <= allowed ? std::string(best) : std::string();
}

// --- registry ---

void ComponentRegistry::add(const char* name, Getter descriptor) {
    // Adding a name again replaces its getter.
    registry()[name] = descriptor;
}

const ComponentDescriptor* ComponentRegistry::find(std::string_view name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second();
}

std::unique_ptr<Component> ComponentRegistry::create(std::string_view name) {
    const ComponentDescriptor* d = find(name);
    // Null both for an unknown name and for a type without a `create`, as makeDescriptor() leaves
    // it for abstract types.
    return d && d->create ? d->create() : nullptr;
}

std::vector<std::string> ComponentRegistry::names() {
    std::vector<std::string> out;
    for (auto& [k, v] : registry())
        out.push_back(k);
    return out;
}

// --- descriptors ---

const FieldDesc* ComponentDescriptor::field(std::string_view fieldName) const {
    for (const auto& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

const OpDesc* ComponentDescriptor::op(std::string_view opName) const {
    for (const auto& o : ops)
        if (o.name == opName) return &o;
    return nullptr;
}

void ComponentDescriptor::load(Component& c, const nlohmann::json& entry, LoadContext& ctx,
                               const std::string& objectName) const {
    // Anything but an object is skipped whole: no field is read and afterLoad does not run.
    if (!entry.is_object()) return;
    ReadCtx rc;
    rc.policy = Policy::Lenient;
    rc.load = &ctx;
    rc.component = &c;
    rc.subject = "'" + objectName + "' " + name;

    std::vector<std::string_view> known;
    known.reserve(fields.size() + 1);
    // "type" is no field of the component, so it is listed here to keep it from being reported as
    // unknown.
    known.push_back("type");
    for (const auto& f : fields)
        known.push_back(f.name);
    rc.at.clear();
    codec_detail::reportUnknownKeys(entry, known, rc);

    // Fields are read in descriptor order, whatever the order in the entry. An absent key leaves
    // the member as it is, and a failed read is reported without stopping the rest.
    for (const auto& f : fields) {
        auto it = entry.find(f.name);
        if (it == entry.end()) continue;
        rc.field = &f;
        rc.at = "." + f.name;
        if (!f.read(*it, f.at(c), rc)) rc.report(rc.error.text() + "; kept its default");
    }
    // Runs before the queued steps below, so afterLoad must not count on links filled by tag or
    // type.
    if (afterLoad) afterLoad(c);

    // Links filled by tag or type, and required links, are settled once the whole tree (and
    // every name in it) is resolved.
    for (const auto& f : fields) {
        if (!f.isLink() || (!f.required && f.fill == LinkFill::None)) continue;
        // The queued step runs after this call has returned, so it holds copies of the texts and a
        // Ref that tells whether the component still exists. `fd` points into this descriptor,
        // which must outlive the step.
        Ref<Component> self(&c);
        std::string label = rc.subject + "." + f.name;
        std::string asset = ctx.where;
        const FieldDesc* fd = &f;
        ctx.afterResolve([self, fd, label, asset](LoadContext& lc) {
            Component* comp = self.get();
            if (!comp || lc.standaloneTemplate) return;
            void* slot = fd->at(*comp);
            // A link that content has already set is kept; filling is only for an empty one.
            if (fd->linkEmpty(slot) && fd->fill != LinkFill::None) {
                GameObject* o = fd->fill == LinkFill::ByTag ? firstWithTag(lc.world(), fd->fillTag)
                                                            : firstFitting(lc.world(), *fd);
                if (o) fd->linkTo(slot, o);
            }
            // Checked again after filling, because linkTo() leaves the link empty when the tagged
            // object lacks the wanted component.
            if (!fd->required || !fd->linkEmpty(slot)) return;
            std::string why;
            if (fd->fill == LinkFill::ByTag) {
                // Searched again to tell that case from a tag no object carries.
                GameObject* tagged = firstWithTag(lc.world(), fd->fillTag);
                why = tagged ? " (the object tagged \"" + fd->fillTag + "\", '" + tagged->name +
                                   "', has no " + fd->linkTarget + ")"
                             : " (no object is tagged \"" + fd->fillTag + "\")";
            } else if (fd->fill == LinkFill::ByType) {
                why = " (no " + fd->linkTarget + " in the scene)";
            }
            // Told under the asset being built (the scene), naming the template the field is in.
            std::string from = asset == lc.where ? std::string() : " (in " + asset + ")";
            lc.problem(label + from + ": the required link to a " + fd->linkTarget + " is empty" + why);
        });
    }
}

void ComponentDescriptor::dump(const Component& c, nlohmann::json& out) const {
    // `at` takes a mutable component because load() writes through it; here the address is only
    // read from.
    auto& mut = const_cast<Component&>(c);
    for (const auto& f : fields) {
        nlohmann::json v;
        f.dump(f.at(mut), v);
        out[f.name] = std::move(v);
    }
    // Comes after the fields, so it receives an object that already holds them and can change
    // their entries.
    if (dumpExtra) dumpExtra(c, out);
}

void descriptor_detail::fillDefaults(ComponentDescriptor& d) {
    // A type that cannot be created gets no default values.
    if (!d.create) return;
    std::unique_ptr<Component> fresh = d.create();
    for (auto& f : d.fields) {
        nlohmann::json v;
        f.dump(f.at(*fresh), v);
        f.defaultValue = v.dump();
    }
}

// --- operations ---

const OpDesc* findOperation(const GameObject& obj, std::string_view op) {
    // With several matches the first component in order decides, the same choice invokeOnObject()
    // makes.
    for (const auto& c : obj.components())
        if (const OpDesc* o = c->descriptor().op(op)) return o;
    return nullptr;
}

bool invokeOnComponent(Component& c, std::string_view op, const OpArg& arg) {
    const OpDesc* o = c.descriptor().op(op);
    if (o) o->call(c, arg);
    return o != nullptr;
}

bool invokeOnObject(GameObject& obj, std::string_view op, const OpArg& arg) {
    for (std::size_t i = 0; i < obj.components().size(); ++i) {
        Component& c = *obj.components()[i];
        if (const OpDesc* o = c.descriptor().op(op)) {
            // Returning right after the call means the component list is not touched again, even
            // if the operation changed it.
            o->call(c, arg);
            return true;
        }
    }
    return false;
}

} // namespace seven
