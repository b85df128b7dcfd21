// One codec per field type: how a value of that type is read from JSON, written to save text
// and shown in the scene dump. Save files, scene and template files, the dump and the start-up
// check all go through these, so a type behaves the same everywhere it appears.
//
// Two reading policies:
//
//   type          Strict (save files)                 Lenient (scene and template files)
//   bool          true / false                        true / false
//   int           an integer within the int range     any number (a fraction is cut off)
//   float         any number, clamped to float range   any number
//   string        a string                            a string (a scene-name field must name a
//                                                     registered scene)
//   enum          an integer                          a value name or an integer, in range when
//                                                     the field lists its names
//   Vec2          [x, y]                              [x, y]
//   Color         [r, g, b] or [r, g, b, a]           the same, or "#rrggbb" / "#rrggbbaa"
//   vector        an array; one bad element fails     an array; a bad element is reported and
//                                                     keeps its default
//   array         the first N elements; the same      the same
//   record        an object; unknown keys ignored     an object; unknown keys reported
//   ContentRef    {"instanceID": N}                   N, "records/path", {"instanceID": N} or
//                                                     null; a miss is reported
//   TemplateRef   a path string                       a path string naming a registered template
//   Ref<...>      (never saved)                       an object name or null, resolved once the
//                                                     whole tree exists (see LoadContext)
//
// A strict failure fails the whole read (the caller keeps its old record); a lenient failure
// is reported through the LoadContext, naming the asset and field, and keeps the default.
//
// Records name their fields once with `template <class V> void reflect(V& v)` (see Reflectable);
// components list theirs in a descriptor (descriptor.h, describe.h).
#pragma once

#include <algorithm>
#include <array>
#include <cfloat>
#include <climits>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/content_db.h"
#include "engine/core/load_context.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/ref.h"

namespace seven {

struct FieldDesc;

/// A visitor that ignores everything; used to detect reflectable types.
struct NullVisitor {
    template <class T> void operator()(const char*, T&) {}
};

/// A record with a field list: `template <class V> void reflect(V& v) { v("name", field); ... }`.
template <class T>
concept Reflectable = requires(T& t, NullVisitor& v) {
    t.reflect(v);
};

template <class T> struct IsStdVector : std::false_type {};
template <class T, class A> struct IsStdVector<std::vector<T, A>> : std::true_type {};
template <class T> struct IsStdArray : std::false_type {};
template <class T, std::size_t N> struct IsStdArray<std::array<T, N>> : std::true_type {};
template <class T> struct IsContentRef : std::false_type {};
template <class T> struct IsContentRef<ContentRef<T>> : std::true_type {};
template <class T> struct IsRef : std::false_type {};
template <class T> struct IsRef<Ref<T>> : std::true_type { using Target = T; };

/// Where and why a read failed: `path` names the field (".equipment[2]"; segments keep their
/// leading "." or "["), `message` the fault.
struct ReadError {
    std::string path;
    std::string message;
    /// "equipment[2]: message", or the message alone for a fault of the whole text.
    std::string text() const {
        if (path.empty()) return message;
        return (path[0] == '.' ? path.substr(1) : path) + ": " + message;
    }
};

enum class Policy { Strict, Lenient };

/// What a read needs besides the value: the policy, where faults go, and for content the load
/// context (object references, content lookups, reports) and the field's descriptor.
struct ReadCtx {
    Policy policy = Policy::Strict;
    ReadError error;                  ///< The last fault (path relative to the value being read).
    LoadContext* load = nullptr;      ///< Lenient reads only; may be null (no references then).
    const ContentDb* db = nullptr;    ///< Strict reads: the records references resolve against.
    const FieldDesc* field = nullptr; ///< The component field being read, when there is one.
    Component* component = nullptr;   ///< The component being filled (lenient reads of components).
    std::string subject;              ///< "'Hero' PlayerController" for lenient reports.
    std::string at;                   ///< Lenient reads: the field path below the subject now.

    bool lenient() const { return policy == Policy::Lenient; }
    /// The content records references are looked up in: the load's, else `db`. Asserts when
    /// there are none (a record with content references read without a ContentDb).
    const ContentDb& content() const;
    /// Sets the fault to "<expected>, found <type of got>" and returns false.
    bool fail(const char* expected, const nlohmann::json& got) {
        error.path.clear();
        error.message = std::string(expected) + ", found " + got.type_name();
        return false;
    }
    bool failWith(std::string message) {
        error.path.clear();
        error.message = std::move(message);
        return false;
    }
    /// Reports a lenient fault at the current path below the subject ("moveSpeed", "waves[2]").
    void report(const std::string& message) const;
};

namespace serial {
using seven::ReadError;
/// Appends an int in plain decimal.
void appendInt(std::string& out, long long value);
/// Appends a float in the save-file form (see record_writer.h).
void appendFloat(std::string& out, float value);
/// Appends a double the same way, with double precision.
void appendDouble(std::string& out, double value);
/// Appends `text` as a quoted JSON string; invalid UTF-8 bytes become U+FFFD.
void appendString(std::string& out, std::string_view text);
/// A JSON number (read as a double) as a float field's value: clamped to the float range, then
/// rounded to the nearest float.
inline float narrowToFloat(double d) {
    return static_cast<float>(std::clamp(d, -double(FLT_MAX), double(FLT_MAX)));
}
} // namespace serial

namespace codec_detail {
bool readInteger(const nlohmann::json& j, long long& out, long long lo, long long hi, ReadCtx& ctx);
bool readColorText(const std::string& text, Color& c);
/// Enum value from a name or number against the field's names (when the field lists them).
bool readEnum(const nlohmann::json& j, long long& out, ReadCtx& ctx);
nlohmann::json dumpEnum(long long v);
bool checkSceneName(const std::string& name, ReadCtx& ctx);
bool checkTemplatePath(const std::string& path, ReadCtx& ctx);
const ContentAsset* findContent(const nlohmann::json& j, ReadCtx& ctx, bool& ok);
void reportMissingContent(const nlohmann::json& j, ReadCtx& ctx);
/// Reports keys of `object` that `known` does not hold (lenient reads), with a near-miss hint.
void reportUnknownKeys(const nlohmann::json& object, const std::vector<std::string_view>& known,
                       ReadCtx& ctx);
/// Queues an object reference; `set` runs once the tree exists (nullptr when unresolved).
/// `label` names the field in reports ("scene Battle: 'Hero' WeaponManager.cameraManager").
void deferRef(const std::string& name, ReadCtx& ctx,
              std::function<void(GameObject*, const std::string& label, LoadContext&)> set);
} // namespace codec_detail

/// The codec of one field type. Every specialisation has:
///   static bool read(const json&, T&, ReadCtx&);   // false: ctx.error says why
///   static void write(std::string&, const T&);     // save text (types that can be saved)
///   static json dump(const T&);                    // scene dump
///   static std::string typeName();                 // for messages and descriptor listings
template <class T, class Enable = void> struct Codec {
    static_assert(sizeof(T) == 0, "no codec for this field type");
};

template <> struct Codec<bool> {
    static bool read(const nlohmann::json& j, bool& f, ReadCtx& ctx) {
        if (!j.is_boolean()) return ctx.fail("expected true or false", j);
        f = j.get<bool>();
        return true;
    }
    static void write(std::string& out, bool v) { out += v ? "true" : "false"; }
    static nlohmann::json dump(bool v) { return v; }
    static std::string typeName() { return "bool"; }
};

template <class I> struct Codec<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static bool read(const nlohmann::json& j, I& f, ReadCtx& ctx) {
        if (ctx.lenient() && j.is_number_float()) {
            // Content may spell a count 2.0 (a fraction is cut toward zero); a number past the
            // field's range (1e10) has no conversion at all, so it is reported.
            const double d = j.get<double>();
            if (!(d > static_cast<double>(std::numeric_limits<I>::min()) - 1.0 &&
                  d < static_cast<double>(std::numeric_limits<I>::max()) + 1.0))
                return ctx.failWith("number " + j.dump() + " is out of range");
            f = static_cast<I>(d);
            return true;
        }
        long long v = 0;
        if (!codec_detail::readInteger(j, v, static_cast<long long>(std::numeric_limits<I>::min()),
                                       static_cast<long long>(std::numeric_limits<I>::max()), ctx))
            return false;
        f = static_cast<I>(v);
        return true;
    }
    static void write(std::string& out, I v) { serial::appendInt(out, static_cast<long long>(v)); }
    static nlohmann::json dump(I v) { return v; }
    static std::string typeName() { return "int"; }
};

template <class F> struct Codec<F, std::enable_if_t<std::is_floating_point_v<F>>> {
    static bool read(const nlohmann::json& j, F& f, ReadCtx& ctx) {
        if (!j.is_number()) return ctx.fail("expected a number", j);
        if constexpr (std::is_same_v<F, float>)
            f = serial::narrowToFloat(j.get<double>());
        else
            f = static_cast<F>(j.get<double>());
        return true;
    }
    static void write(std::string& out, F v) {
        if constexpr (std::is_same_v<F, float>)
            serial::appendFloat(out, v);
        else
            serial::appendDouble(out, static_cast<double>(v));
    }
    static nlohmann::json dump(F v) { return static_cast<double>(v); }
    static std::string typeName() { return "float"; }
};

template <class E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool read(const nlohmann::json& j, E& f, ReadCtx& ctx) {
        long long v = 0;
        if (ctx.lenient()) {
            if (!codec_detail::readEnum(j, v, ctx)) return false;
        } else if (!codec_detail::readInteger(j, v, INT_MIN, INT_MAX, ctx)) {
            return false;
        }
        f = static_cast<E>(v);
        return true;
    }
    static void write(std::string& out, E v) { serial::appendInt(out, static_cast<long long>(v)); }
    static nlohmann::json dump(E v) { return codec_detail::dumpEnum(static_cast<long long>(v)); }
    static std::string typeName() { return "enum"; }
};

template <> struct Codec<std::string> {
    static bool read(const nlohmann::json& j, std::string& f, ReadCtx& ctx) {
        if (!j.is_string()) return ctx.fail("expected a string", j);
        f = j.get_ref<const std::string&>();
        if (ctx.lenient()) codec_detail::checkSceneName(f, ctx);
        return true;
    }
    static void write(std::string& out, const std::string& v) { serial::appendString(out, v); }
    static nlohmann::json dump(const std::string& v) { return v; }
    static std::string typeName() { return "string"; }
};

template <> struct Codec<Vec2> {
    static bool read(const nlohmann::json& j, Vec2& f, ReadCtx& ctx) {
        if (!j.is_array() || j.size() != 2) return ctx.fail("expected [x,y]", j);
        Vec2 v;
        if (!Codec<float>::read(j[0], v.x, ctx) || !Codec<float>::read(j[1], v.y, ctx)) return false;
        f = v;
        return true;
    }
    static void write(std::string& out, Vec2 v) {
        out += '[';
        serial::appendFloat(out, v.x);
        out += ',';
        serial::appendFloat(out, v.y);
        out += ']';
    }
    static nlohmann::json dump(Vec2 v) { return nlohmann::json::array({v.x, v.y}); }
    static std::string typeName() { return "Vec2"; }
};

template <> struct Codec<Color> {
    static bool read(const nlohmann::json& j, Color& f, ReadCtx& ctx) {
        if (ctx.lenient() && j.is_string()) {
            if (!codec_detail::readColorText(j.get<std::string>(), f))
                return ctx.failWith("expected \"#rrggbb\" or \"#rrggbbaa\"");
            return true;
        }
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) return ctx.fail("expected [r,g,b,a]", j);
        Color c;
        if (!Codec<float>::read(j[0], c.r, ctx) || !Codec<float>::read(j[1], c.g, ctx) ||
            !Codec<float>::read(j[2], c.b, ctx))
            return false;
        if (j.size() == 4 && !Codec<float>::read(j[3], c.a, ctx)) return false;
        f = c;
        return true;
    }
    static void write(std::string& out, const Color& v) {
        out += '[';
        serial::appendFloat(out, v.r);
        out += ',';
        serial::appendFloat(out, v.g);
        out += ',';
        serial::appendFloat(out, v.b);
        out += ',';
        serial::appendFloat(out, v.a);
        out += ']';
    }
    static nlohmann::json dump(const Color& v) { return nlohmann::json::array({v.r, v.g, v.b, v.a}); }
    static std::string typeName() { return "Color"; }
};

namespace codec_detail {
inline bool failAt(ReadCtx& ctx, std::size_t index) {
    ctx.error.path.insert(0, "[" + std::to_string(index) + "]");
    return false;
}
template <class Seq> void writeList(std::string& out, const Seq& v) {
    out += '[';
    bool first = true;
    for (const auto& e : v) {
        if (!first) out += ',';
        first = false;
        Codec<std::remove_cvref_t<decltype(e)>>::write(out, e);
    }
    out += ']';
}
template <class Seq> nlohmann::json dumpList(const Seq& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& e : v)
        a.push_back(Codec<std::remove_cvref_t<decltype(e)>>::dump(e));
    return a;
}
/// Reads element `i` in place. Lenient: a bad element is reported and keeps its default.
template <class E> bool readElement(const nlohmann::json& j, E& slot, std::size_t i, ReadCtx& ctx) {
    if (!ctx.lenient()) return Codec<E>::read(j, slot, ctx) || failAt(ctx, i);
    std::string outer = ctx.at;
    ctx.at += "[" + std::to_string(i) + "]";
    if (!Codec<E>::read(j, slot, ctx)) ctx.report(ctx.error.text() + "; kept its default");
    ctx.at = std::move(outer);
    return true;
}
} // namespace codec_detail

template <class E, class A> struct Codec<std::vector<E, A>> {
    using V = std::vector<E, A>;
    static bool read(const nlohmann::json& j, V& f, ReadCtx& ctx) {
        if (!j.is_array()) return ctx.fail("expected an array", j);
        if (ctx.lenient()) {
            // In place: deferred object references point into the elements.
            f.clear();
            f.resize(j.size());
            for (std::size_t i = 0; i < j.size(); ++i)
                codec_detail::readElement(j[i], f[i], i, ctx);
            return true;
        }
        V v(j.size());
        for (std::size_t i = 0; i < j.size(); ++i)
            if (!Codec<E>::read(j[i], v[i], ctx)) return codec_detail::failAt(ctx, i);
        f = std::move(v);
        return true;
    }
    static void write(std::string& out, const V& v) { codec_detail::writeList(out, v); }
    static nlohmann::json dump(const V& v) { return codec_detail::dumpList(v); }
    static std::string typeName() { return "list of " + Codec<E>::typeName(); }
};

template <class E, std::size_t N> struct Codec<std::array<E, N>> {
    using V = std::array<E, N>;
    static bool read(const nlohmann::json& j, V& f, ReadCtx& ctx) {
        if (!j.is_array()) return ctx.fail("expected an array", j);
        for (std::size_t i = 0; i < N && i < j.size(); ++i)
            if (!codec_detail::readElement(j[i], f[i], i, ctx)) return false;
        return true;
    }
    static void write(std::string& out, const V& v) { codec_detail::writeList(out, v); }
    static nlohmann::json dump(const V& v) { return codec_detail::dumpList(v); }
    static std::string typeName() { return std::to_string(N) + " of " + Codec<E>::typeName(); }
};

template <class C> struct Codec<ContentRef<C>> {
    static bool read(const nlohmann::json& j, ContentRef<C>& f, ReadCtx& ctx) {
        bool ok = true;
        const ContentAsset* a = codec_detail::findContent(j, ctx, ok);
        if (!ok) return false;
        f = ContentRef<C>(dynamic_cast<const C*>(a));
        if (ctx.lenient() && !f && !j.is_null()) codec_detail::reportMissingContent(j, ctx);
        return true;
    }
    static void write(std::string& out, const ContentRef<C>& v) {
        out += "{\"instanceID\":";
        serial::appendInt(out, v.id());
        out += '}';
    }
    static nlohmann::json dump(const ContentRef<C>& v) { return nlohmann::json{{"instanceID", v.id()}}; }
    static std::string typeName() { return "content record"; }
};

template <> struct Codec<TemplateRef> {
    static bool read(const nlohmann::json& j, TemplateRef& f, ReadCtx& ctx) {
        if (!j.is_string()) return ctx.fail("expected a template path", j);
        f.path = j.get_ref<const std::string&>();
        if (ctx.lenient()) codec_detail::checkTemplatePath(f.path, ctx);
        return true;
    }
    static void write(std::string& out, const TemplateRef& v) { serial::appendString(out, v.path); }
    static nlohmann::json dump(const TemplateRef& v) { return v.path; }
    static std::string typeName() { return "template path"; }
};

/// Object and component references: names in content, resolved once the tree exists. A name
/// whose object lacks the component is reported naming the field.
template <class C> struct Codec<Ref<C>> {
    static bool read(const nlohmann::json& j, Ref<C>& f, ReadCtx& ctx) {
        if (j.is_null()) {
            f.reset();
            return true;
        }
        if (!j.is_string()) return ctx.fail("expected an object name or null", j);
        if (!ctx.lenient() || !ctx.load) return true;
        Ref<C>* slot = &f;
        std::string name = j.get<std::string>();
        Ref<Component> owner(ctx.component);
        bool hadOwner = ctx.component != nullptr;
        codec_detail::deferRef(
            name, ctx,
            [slot, owner, hadOwner, name](GameObject* o, const std::string& label, LoadContext& lc) {
                if (hadOwner && !owner) return; // the component went away before the tree was done
                if constexpr (std::is_same_v<C, GameObject>) {
                    slot->reset(o);
                } else {
                    slot->reset(o ? o->getComponent<C>() : nullptr);
                    if (o && !slot->get())
                        lc.problem(label + ": \"" + name + "\" has no " + C::kTypeName + " component");
                }
            });
        return true;
    }
    static nlohmann::json dump(const Ref<C>& v) {
        auto* t = v.get();
        if (!t) return nullptr;
        if constexpr (std::is_same_v<C, GameObject>)
            return t->name;
        else
            return static_cast<const Component*>(t)->gameObject().name;
    }
    static std::string typeName() {
        if constexpr (std::is_same_v<C, GameObject>)
            return "object";
        else
            return std::string("Ref<") + C::kTypeName + ">";
    }
};

/// Nested records: objects with the record's fields.
template <class R> struct Codec<R, std::enable_if_t<Reflectable<R> && !std::is_enum_v<R>>> {
    struct Reader {
        const nlohmann::json& in;
        ReadCtx& ctx;
        bool ok = true;
        std::vector<std::string_view> known;
        template <class T> void operator()(const char* name, T& field) {
            known.push_back(name);
            if (!ok) return;
            auto it = in.find(name);
            if (it == in.end()) return;
            if (!ctx.lenient()) {
                if (Codec<T>::read(*it, field, ctx)) return;
                ctx.error.path.insert(0, std::string(".") + name);
                ok = false;
                return;
            }
            std::string outer = ctx.at;
            ctx.at += std::string(".") + name;
            if (!Codec<T>::read(*it, field, ctx)) ctx.report(ctx.error.text() + "; kept its default");
            ctx.at = std::move(outer);
        }
    };
    struct Writer {
        std::string& out;
        bool first = true;
        template <class T> void operator()(const char* name, const T& value) {
            if (!first) out += ',';
            first = false;
            out += '"';
            out += name;
            out += "\":";
            Codec<T>::write(out, value);
        }
    };
    struct Dumper {
        nlohmann::json& out;
        template <class T> void operator()(const char* name, const T& value) {
            out[name] = Codec<T>::dump(value);
        }
    };

    static bool read(const nlohmann::json& j, R& f, ReadCtx& ctx) {
        if (!j.is_object()) return ctx.fail("expected an object", j);
        Reader r{j, ctx};
        f.reflect(r);
        if (ctx.lenient() && r.ok) codec_detail::reportUnknownKeys(j, r.known, ctx);
        return r.ok;
    }
    static void write(std::string& out, const R& v) {
        out += '{';
        Writer w{out};
        // Field lists take non-const references so one list serves reading and writing.
        const_cast<R&>(v).reflect(w);
        out += '}';
    }
    static nlohmann::json dump(const R& v) {
        nlohmann::json o = nlohmann::json::object();
        Dumper d{o};
        const_cast<R&>(v).reflect(d);
        return o;
    }
    static std::string typeName() { return "record"; }
};

} // namespace seven
