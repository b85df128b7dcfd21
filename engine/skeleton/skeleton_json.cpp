/*
 * Turns a JSON document into a SkeletonData and shares the result by content path. Parsing runs
 * bones, slots, skins, then clips, because each later section finds names through the indexes
 * built from the earlier ones. Structural errors are thrown and end in parseSkeletonData as the
 * empty skeleton, while unknown bone or slot names in skins and clips are only logged and skipped.
 * loadSkeletonData looks in the cache, then in the read-ahead, then on disk. The cache has no
 * lock, so the worker thread stays away from it and hands results over through Ahead entries.
 */
#include "engine/skeleton/skeleton_json.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/content_dir.h"
#include "engine/core/log.h"
#include "engine/skeleton/skeleton.h"

namespace seven {
namespace {

using nlohmann::json;

// Thrown inside the parser only; turned into one log line and the empty skeleton.
struct BadData : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A missing key gives the fallback, but a key that is present with the wrong type, null included,
// throws and breaks the whole document.
float num(const json& o, const char* key, float fallback) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_number()) throw BadData(std::string("\"") + key + "\" is not a number");
    // Read wide and checked: a number past the float range (1e40) cannot become a float.
    double v = it->get<double>();
    // Written as a negated <= so that NaN, which fails every ordered comparison, is refused as
    // well.
    if (!(std::abs(v) <= static_cast<double>(FLT_MAX)))
        throw BadData(std::string("\"") + key + "\" is out of the float range");
    return static_cast<float>(v);
}

// A number that is stored as an int: whole or not, it must fit one (1e10 does not).
int whole(const json& o, const char* key, int fallback) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    if (!it->is_number()) throw BadData(std::string("\"") + key + "\" is not a number");
    double v = it->get<double>();
    // Checked before the cast, because converting a double outside the int range is undefined. A
    // fraction is cut towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (!(v >= static_cast<double>(INT_MIN) && v <= static_cast<double>(INT_MAX)))
        throw BadData(std::string("\"") + key + "\" is out of the int range");
    return static_cast<int>(v);
}

// Missing and null both give an empty string, which callers treat as "not given": a bone with a
// null parent is a root, for example.
std::string text(const json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || it->is_null()) return {};
    if (!it->is_string()) throw BadData(std::string("\"") + key + "\" is not a text");
    return it->get<std::string>();
}

// Null is not the same as missing here: it is no colour, so it throws. Callers that give null a
// meaning must test for it first, as shape() does for "fill".
Color color(const json& o, const char* key, Color fallback) {
    auto it = o.find(key);
    if (it == o.end()) return fallback;
    Color c;
    if (!parseColor(*it, c)) throw BadData(std::string("\"") + key + "\" is not a colour");
    return c;
}

Ease ease(const json& o) {
    std::string name = text(o, "ease");
    Ease e = Ease::Linear;
    // An empty name skips the lookup and leaves the ease linear; any other name must be known.
    if (!name.empty() && !easeFromName(name, e)) throw BadData("unknown ease \"" + name + "\"");
    return e;
}

// Hands back the same object so the check can sit inside a loop header. It has to come before
// items(), which would also walk an array and give its positions as keys.
const json& objectOf(const json& o, const char* what) {
    if (!o.is_object()) throw BadData(std::string(what) + " is not an object");
    return o;
}

// Points: [x0, y0, x1, y1, ...] or [[x0, y0], [x1, y1], ...].
std::vector<Vec2> points(const json& j) {
    std::vector<Vec2> out;
    if (!j.is_array()) throw BadData("\"points\" is not a list");
    // The first element decides the form for the whole list, so the two forms cannot be mixed. An
    // empty list takes the flat path and gives no points.
    if (!j.empty() && j[0].is_array()) {
        for (const auto& p : j) {
            if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
                throw BadData("a point is not [x, y]");
            out.push_back({p[0].get<float>(), p[1].get<float>()});
        }
        return out;
    }
    // Each pair makes one point: [0, 0, 4, 0, 4, 3] gives (0, 0), (4, 0) and (4, 3). An odd count
    // would leave an x without its y.
    if (j.size() % 2 != 0) throw BadData("\"points\" has an odd count");
    for (std::size_t i = 0; i + 1 < j.size(); i += 2) {
        if (!j[i].is_number() || !j[i + 1].is_number()) throw BadData("a point is not a number");
        out.push_back({j[i].get<float>(), j[i + 1].get<float>()});
    }
    return out;
}

// One shape:
//   "type": "polygon" (default) | "ellipse" | "rect" (rounded rectangle) | "region" (textured)
//   polygon: "points"; the others: "x", "y" (centre), "width", "height", "rotation" (degrees)
//   rect: "radius" (corner radius)      region: "path" (PNG under content/)
//   "fill": colour, or null for an outline only (default white)
//   "outline": colour, "outlineWidth": world units (default 0: none)
Shape shape(const json& j) {
    objectOf(j, "a shape");
    Shape s;
    std::string type = text(j, "type");
    if (type.empty() || type == "polygon")
        s.kind = ShapeKind::Polygon;
    else if (type == "ellipse")
        s.kind = ShapeKind::Ellipse;
    else if (type == "rect")
        s.kind = ShapeKind::RoundedRect;
    else if (type == "region")
        s.kind = ShapeKind::Region;
    else
        throw BadData("unknown shape type \"" + type + "\"");
    if (s.kind == ShapeKind::Polygon) {
        auto it = j.find("points");
        if (it == j.end()) throw BadData("a polygon has no \"points\"");
        s.points = points(*it);
        if (s.points.size() < 3) throw BadData("a polygon has fewer than 3 points");
    }
    // Read for every kind, so a value of the wrong type fails a polygon too, although tessellation
    // places a polygon by its points alone.
    s.center = {num(j, "x", 0.0f), num(j, "y", 0.0f)};
    s.size = {num(j, "width", 0.1f), num(j, "height", 0.1f)};
    s.radius = num(j, "radius", 0.0f);
    s.rotation = num(j, "rotation", 0.0f);
    // Null has to be caught before color(), which would throw on it. A missing "fill" goes the
    // other way and gives the default colour.
    if (auto it = j.find("fill"); it != j.end() && it->is_null())
        s.filled = false;
    else
        s.fill = color(j, "fill", Color{});
    s.outline = color(j, "outline", s.outline);
    s.outlineWidth = num(j, "outlineWidth", 0.0f);
    if (s.kind == ShapeKind::Region) {
        s.texture = text(j, "path");
        if (s.texture.empty()) throw BadData("a region has no \"path\"");
    }
    return s;
}

// An attachment is one shape object, or {"shapes": [shape, ...]} drawn in list order.
std::shared_ptr<Attachment> attachment(const json& j, const std::string& name) {
    objectOf(j, "an attachment");
    auto a = std::make_shared<Attachment>();
    a->name = name;
    // The presence of "shapes" decides the form; shape keys beside it are then not read. An empty
    // list is accepted and gives an attachment with nothing to draw.
    if (auto it = j.find("shapes"); it != j.end()) {
        if (!it->is_array()) throw BadData("\"shapes\" is not a list");
        for (const auto& s : *it)
            a->shapes.push_back(shape(s));
    } else {
        a->shapes.push_back(shape(j));
    }
    // The triangles are made from the shape list, so this must come after the last shape is added.
    // Skins hand the attachment out as const, so nobody builds it later.
    a->build();
    return a;
}

// The message says the entry was skipped, so a caller must really leave it out and go on with the
// next one.
void warn(const std::string& source, const std::string& what) {
    log::warning("Skeleton \"" + source + "\": " + what + "; skipped");
}

// "skins": { "skin name": { "slot name": { "attachment name": attachment } } }
// The skin named "default" is shown under every skin.
void readSkins(const json& skins, SkeletonData& d, const std::string& source) {
    // Needs the slot index to be built already, since attachments are stored by slot number and
    // not by slot name.
    objectOf(skins, "\"skins\"");
    // A json object walks its keys in sorted order, not in file order, so the skins end up in the
    // list by name.
    for (const auto& [skinName, slots] : skins.items()) {
        auto skin = std::make_shared<Skin>(skinName);
        objectOf(slots, ("skin \"" + skinName + "\"").c_str());
        for (const auto& [slotName, atts] : slots.items()) {
            int slot = d.findSlot(slotName);
            if (slot < 0) {
                warn(source, "skin \"" + skinName + "\" names unknown slot \"" + slotName + "\"");
                // The attachments under an unknown slot are not parsed, so a broken shape in there
                // does not break the document.
                continue;
            }
            objectOf(atts, ("slot \"" + slotName + "\" of skin \"" + skinName + "\"").c_str());
            for (const auto& [attName, att] : atts.items())
                skin->setAttachment(slot, attName, attachment(att, attName));
        }
        // Kept out of the skins list; findSkin("default") then misses the index and falls back to
        // defaultSkin.
        if (skinName == "default")
            d.defaultSkin = skin;
        else
            d.skins.push_back(skin);
    }
}

// Looping over a json object would quietly walk its values as if they were keys in a list, so the
// type is checked before each loop.
void requireList(const json& j, const char* what) {
    if (!j.is_array()) throw BadData(std::string(what) + " is not a list of keys");
}

// "animations": { "clip": {
//     "duration": seconds (optional; at least the last key's time),
//     "bones": { "bone": { "rotate": [{"time", "angle", "ease"}],         (degrees added to setup)
//                          "translate": [{"time", "x", "y", "ease"}],     (added to setup)
//                          "scale": [{"time", "x", "y", "ease"}] } },     (multiplies setup)
//     "slots": { "slot": { "attachment": [{"time", "name"}],              (null name hides)
//                          "color": [{"time", "color", "ease"}] } },
//     "events": [{"time", "name", "int", "float", "string"}] } }
// "ease" is "linear" (default), "stepped", "easeIn", "easeOut" or "easeInOut" and shapes the
// way from that key to the next.
Animation animation(const json& j, const std::string& name, const SkeletonData& d,
                    const std::string& source) {
    // Bones and slots are stored by number, so both indexes must be ready before a clip is read. A
    // clip that names something unknown keeps its other timelines.
    objectOf(j, ("animation \"" + name + "\"").c_str());
    Animation a;
    a.name = name;
    a.duration = num(j, "duration", 0.0f);
    if (auto it = j.find("bones"); it != j.end()) {
        for (const auto& [boneName, tl] : objectOf(*it, "\"bones\"").items()) {
            int bone = d.findBone(boneName);
            if (bone < 0) {
                warn(source, "animation \"" + name + "\" names unknown bone \"" + boneName + "\"");
                continue;
            }
            objectOf(tl, "a bone timeline");
            BoneTimeline b;
            b.bone = bone;
            if (auto r = tl.find("rotate"); r != tl.end()) {
                requireList(*r, "\"rotate\"");
                for (const auto& k : *r)
                    b.rotate.push_back({num(k, "time", 0.0f), num(k, "angle", 0.0f), ease(k)});
            }
            if (auto t = tl.find("translate"); t != tl.end()) {
                requireList(*t, "\"translate\"");
                for (const auto& k : *t)
                    b.translate.push_back(
                        {num(k, "time", 0.0f), {num(k, "x", 0.0f), num(k, "y", 0.0f)}, ease(k)});
            }
            if (auto s = tl.find("scale"); s != tl.end()) {
                requireList(*s, "\"scale\"");
                // A missing axis is 1 here and 0 for "translate", because scale multiplies the
                // setup pose and translation is added to it. A key with only "x": 2 stretches x
                // and leaves y alone.
                for (const auto& k : *s)
                    b.scale.push_back(
                        {num(k, "time", 0.0f), {num(k, "x", 1.0f), num(k, "y", 1.0f)}, ease(k)});
            }
            a.bones.push_back(std::move(b));
        }
    }
    if (auto it = j.find("slots"); it != j.end()) {
        for (const auto& [slotName, tl] : objectOf(*it, "\"slots\"").items()) {
            int slot = d.findSlot(slotName);
            if (slot < 0) {
                warn(source, "animation \"" + name + "\" names unknown slot \"" + slotName + "\"");
                continue;
            }
            objectOf(tl, "a slot timeline");
            SlotTimeline s;
            s.slot = slot;
            if (auto at = tl.find("attachment"); at != tl.end()) {
                requireList(*at, "\"attachment\"");
                // A key without "name" reads the same as one with a null name: both store an empty
                // attachment name.
                for (const auto& k : *at)
                    s.attachment.push_back({num(k, "time", 0.0f), text(k, "name")});
            }
            if (auto c = tl.find("color"); c != tl.end()) {
                requireList(*c, "\"color\"");
                for (const auto& k : *c)
                    s.color.push_back({num(k, "time", 0.0f), color(k, "color", Color{}), ease(k)});
            }
            a.slots.push_back(std::move(s));
        }
    }
    if (auto it = j.find("events"); it != j.end()) {
        requireList(*it, "\"events\"");
        for (const auto& k : *it) {
            objectOf(k, "an event");
            EventKey e;
            e.time = num(k, "time", 0.0f);
            e.name = text(k, "name");
            e.intValue = whole(k, "int", 0);
            e.floatValue = num(k, "float", 0.0f);
            e.stringValue = text(k, "string");
            // Tested after the other fields are read, so a value of the wrong type still breaks
            // the document even when the event would have been skipped.
            if (e.name.empty()) {
                warn(source, "animation \"" + name + "\" has an event without a name");
                continue;
            }
            a.events.push_back(std::move(e));
        }
    }
    a.finish();
    return a;
}

// Throws BadData or a json exception on the first structural error; the half-filled data is then
// dropped, so callers see a complete skeleton or none of it.
std::shared_ptr<SkeletonData> parse(const json& doc, const std::string& source) {
    objectOf(doc, "the document");
    auto d = std::make_shared<SkeletonData>();
    d->name = source;
    // "bones": [{"name", "parent" (name of an earlier bone; none for a root), "x", "y",
    //            "rotation" (degrees), "scaleX", "scaleY", "length"}]
    auto bones = doc.find("bones");
    if (bones == doc.end() || !bones->is_array() || bones->empty())
        throw BadData("\"bones\" is missing or empty");
    for (const auto& b : *bones) {
        objectOf(b, "a bone");
        BoneData bd;
        bd.name = text(b, "name");
        if (bd.name.empty()) throw BadData("a bone has no name");
        // Works because the index is rebuilt after each bone, so it holds the bones read so far.
        if (d->findBone(bd.name) >= 0) throw BadData("bone \"" + bd.name + "\" is listed twice");
        std::string parent = text(b, "parent");
        if (!parent.empty()) {
            // The bone is not in the list yet, so naming itself or a later bone as parent fails
            // here. This keeps parents in front of their children and rules out cycles. With "hip"
            // first and "leg" second, a leg whose parent is "hip" gets parent 0.
            bd.parent = d->findBone(parent);
            if (bd.parent < 0)
                throw BadData("bone \"" + bd.name + "\" has unknown parent \"" + parent + "\"");
        }
        bd.setup = {num(b, "x", 0.0f), num(b, "y", 0.0f), num(b, "rotation", 0.0f), num(b, "scaleX", 1.0f),
                    num(b, "scaleY", 1.0f)};
        bd.length = num(b, "length", 0.0f);
        d->bones.push_back(std::move(bd));
        // The next bone needs this one to be findable, both as a parent and for the duplicate
        // check. Rebuilding each time makes the work grow with the square of the bone count.
        d->index();
    }
    // "slots": [{"name", "bone", "color" (setup tint, default white), "attachment" (setup
    //            attachment name; absent for none)}], in draw order, back to front.
    if (auto slots = doc.find("slots"); slots != doc.end()) {
        if (!slots->is_array()) throw BadData("\"slots\" is not a list");
        for (const auto& s : *slots) {
            objectOf(s, "a slot");
            SlotData sd;
            sd.name = text(s, "name");
            if (sd.name.empty()) throw BadData("a slot has no name");
            std::string bone = text(s, "bone");
            sd.bone = d->findBone(bone);
            // Every slot needs a bone. A missing "bone" gives an empty name, which matches nothing
            // because bones without a name were refused above.
            if (sd.bone < 0) throw BadData("slot \"" + sd.name + "\" has unknown bone \"" + bone + "\"");
            sd.color = color(s, "color", Color{});
            sd.attachment = text(s, "attachment");
            d->slots.push_back(std::move(sd));
        }
        // Skins and clips look slots up by name, so the slot index must exist before they are
        // read.
        d->index();
    }
    if (auto skins = doc.find("skins"); skins != doc.end()) readSkins(*skins, *d, source);
    if (auto anims = doc.find("animations"); anims != doc.end()) {
        for (const auto& [name, a] : objectOf(*anims, "\"animations\"").items())
            d->animations.push_back(animation(a, name, *d, source));
    }
    // Adds the skins and clips, which were not in their lists at the earlier calls.
    d->index();
    return d;
}

// Keys come from cacheKey() so that both spellings of a path share one entry. Access is unlocked
// and belongs to one thread.
std::map<std::string, std::shared_ptr<const SkeletonData>>& cache() {
    static std::map<std::string, std::shared_ptr<const SkeletonData>> c;
    return c;
}

// One skeleton file read ahead, made once by whichever thread comes to it first.
struct Ahead {
    std::string file;
    // Guards state and data. The file path is set before the entry is shared and does not change
    // afterwards, so it is read without the lock.
    std::mutex mutex;
    std::condition_variable doneSignal;
    int state = 0; // 0 waiting, 1 being made, 2 made
    std::shared_ptr<const SkeletonData> data;

    // Test and change happen under one lock, so exactly one caller gets true. That caller must go
    // on to make(), or everyone in get() waits forever.
    bool claim() {
        std::lock_guard lock(mutex);
        if (state != 0) return false;
        state = 1;
        return true;
    }
    void make() {
        // Read outside the lock, so another thread calling claim() is turned away at once and does
        // not wait for the whole file.
        auto made = loadSkeletonFile(file);
        {
            std::lock_guard lock(mutex);
            data = std::move(made);
            state = 2;
        }
        doneSignal.notify_all();
    }
    std::shared_ptr<const SkeletonData> get() {
        // If the worker has not reached the file, the caller reads it here. If the worker is busy
        // with it, the caller waits below; if it is done, the wait ends at once.
        if (claim()) make();
        std::unique_lock lock(mutex);
        // The condition covers a signal sent before the wait began as well as wake-ups without a
        // signal.
        doneSignal.wait(lock, [&] { return state == 2; });
        return data;
    }
};

// The read-ahead: files by cache key (main thread only) and the worker walking a list of them.
// Process-wide like the cache it fills; the worker stops taking files when the program ends.
struct ReadAhead {
    std::map<std::string, std::shared_ptr<Ahead>> byKey;
    // Guards queue, next and stopping, which the worker reads while it runs.
    std::mutex mutex;
    std::vector<std::shared_ptr<Ahead>> queue;
    std::size_t next = 0;
    bool stopping = false;
    std::thread worker;

    // Destroying a std::thread that is still joinable ends the program, so the worker has to be
    // joined first.
    ~ReadAhead() { stop(); }
    // Waits for the file in hand, drops the rest of the queue and resets the flag so a new worker
    // can start. Entries in byKey stay, and a later lookup can still read them.
    void stop() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
        }
        // The lock must be released before joining, because the worker needs it once more to see
        // the flag.
        if (worker.joinable()) worker.join();
        std::lock_guard lock(mutex);
        stopping = false;
        queue.clear();
        next = 0;
    }
    void work() {
        for (;;) {
            std::shared_ptr<Ahead> a;
            {
                std::lock_guard lock(mutex);
                if (stopping || next >= queue.size()) return;
                a = queue[next++];
            }
            // Runs without the queue lock. A failed claim means a lookup already took the file, so
            // the worker moves on.
            if (a->claim()) a->make();
        }
    }
};

ReadAhead& readAhead() {
    static ReadAhead r;
    return r;
}

} // namespace

// On false, out is left as it was, since it is written only after the whole value has been
// checked.
bool parseColor(const nlohmann::json& j, Color& out) {
    if (j.is_string()) {
        const std::string s = j.get<std::string>();
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
        unsigned v = 0;
        for (std::size_t i = 1; i < s.size(); ++i) {
            char ch = s[i];
            int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
            if (digit < 0) return false;
            // Each digit shifts the earlier ones up by four bits; eight digits just fill 32 bits.
            v = v * 16 + static_cast<unsigned>(digit);
        }
        // With eight digits the lowest byte is the alpha: "#FF800080" gives the colour 0xFF8000
        // and alpha 128 / 255, about 0.5.
        if (s.size() == 7)
            out = Color::hex(v);
        else
            out = Color::hex(v >> 8, (v & 0xff) / 255.0f);
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        for (const auto& c : j)
            if (!c.is_number()) return false;
        // Numbers are taken as given, with no clamping here to 0..1.
        out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(),
               j.size() == 4 ? j[3].get<float>() : 1.0f};
        return true;
    }
    return false;
}

std::shared_ptr<const SkeletonData> parseSkeletonData(const nlohmann::json& doc, const std::string& source,
                                                      std::string* problem) {
    // Cleared first, so text from an earlier call does not look like a failure of this one.
    if (problem) problem->clear();
    std::string why;
    try {
        return parse(doc, source);
    } catch (const BadData& e) {
        why = e.what();
    } catch (const json::exception& e) {
        why = e.what();
    }
    log::warning("Skeleton \"" + source + "\" is broken (" + why + "); it draws nothing");
    if (problem) *problem = why;
    return emptySkeletonData();
}

// Touches neither the cache nor the read-ahead, which is what lets the worker call it.
std::shared_ptr<const SkeletonData> loadSkeletonFile(const std::string& filePath) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        log::warning("Skeleton file \"" + filePath + "\" could not be opened; it draws nothing");
        return emptySkeletonData();
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The last argument turns exceptions off, so bad syntax comes back as a discarded value and is
    // logged below.
    json doc = json::parse(ss.str(), nullptr, false);
    if (doc.is_discarded()) {
        log::warning("Skeleton file \"" + filePath + "\" is not valid JSON; it draws nothing");
        return emptySkeletonData();
    }
    return parseSkeletonData(doc, filePath);
}

// "skeletons/hero" and "skeletons/hero.json" both become "skeletons/hero.json". The length test
// comes first because size() - 5 would wrap around on a shorter path.
static std::string cacheKey(const std::string& contentPath) {
    std::string rel = contentPath;
    if (rel.size() < 5 || rel.compare(rel.size() - 5, 5, ".json") != 0) rel += ".json";
    return rel;
}

std::shared_ptr<const SkeletonData> loadSkeletonData(const std::string& contentPath) {
    const std::string rel = cacheKey(contentPath);
    auto& c = cache();
    if (auto it = c.find(rel); it != c.end()) return it->second;
    std::shared_ptr<const SkeletonData> data;
    auto& ahead = readAhead().byKey;
    if (auto it = ahead.find(rel); it != ahead.end()) {
        data = it->second->get();
        // From here on the cache holds the result. The worker's queue keeps its own reference, so
        // erasing the entry does not pull it away from a running worker.
        ahead.erase(it);
    } else {
        data = loadSkeletonFile(contentDir() + "/" + rel);
    }
    // Failures are stored too: a missing or broken file is not tried again until
    // clearSkeletonCache().
    c[rel] = data;
    return data;
}

void prefetchSkeletonData(const std::string& contentDir) {
    namespace fs = std::filesystem;
    ReadAhead& r = readAhead();
    // The old worker must be gone before the queue is filled without the lock and a new thread is
    // assigned.
    r.stop();
    std::vector<std::pair<std::uintmax_t, std::shared_ptr<Ahead>>> files;
    std::error_code ec;
    const fs::path dir = fs::path(contentDir) / "skeletons";
    // With an error code, a missing folder gives an empty walk here and no exception.
    for (auto& e : fs::directory_iterator(dir, ec)) {
        if (!e.is_regular_file() || e.path().extension() != ".json") continue;
        const std::string key = "skeletons/" + e.path().filename().string();
        // Skips what is already loaded or waiting; the key must have the form cacheKey() makes, or
        // lookups would miss the entry.
        if (cache().count(key) || r.byKey.count(key)) continue;
        auto a = std::make_shared<Ahead>();
        a->file = e.path().string();
        r.byKey[key] = a;
        std::error_code sizeError;
        // If the size cannot be read, the call gives the largest possible value, so that file is
        // sorted to the front.
        files.emplace_back(fs::file_size(e.path(), sizeError), std::move(a));
    }
    if (files.empty()) return;
    std::stable_sort(files.begin(), files.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
    // Built only where threads exist. Elsewhere the entries stay in byKey and get() reads each
    // file at its first lookup.
    for (auto& [size, a] : files)
        r.queue.push_back(a);
    r.worker = std::thread([&r] { r.work(); });
#endif
}

void registerSkeletonData(const std::string& contentPath, std::shared_ptr<const SkeletonData> data) {
    // Replaces an earlier entry; holders of the old data keep it alive. Null becomes the empty
    // skeleton, so loadSkeletonData() has no null to return.
    cache()[cacheKey(contentPath)] = data ? std::move(data) : emptySkeletonData();
}

void clearSkeletonCache() {
    cache().clear();
    // Stopped before the entries are dropped, so no worker is still reading files when this
    // returns.
    readAhead().stop();
    readAhead().byKey.clear();
}

} // namespace seven
