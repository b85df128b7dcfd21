/*
 * Keeps templates and scenes by name and turns their JSON descriptions into object trees in a
 * World. An entry may still be waiting for its file to be parsed, so lookups go through settle,
 * which finishes the file and drops the entry if it failed. Templates::build creates an object, or
 * starts from a template, and then applies the description's keys, which leads back to build for
 * children. References between objects are resolved only after the whole tree exists, and the
 * roots enter the scene after that. Content folders are either registered at once and parsed in
 * the background, or parsed completely before anything is added.
 */
#include "engine/core/scene_registry.h"

#include <algorithm>
#include <atomic>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <thread>

#include "engine/core/content_parse.h"
#include "engine/core/context.h"
#include "engine/core/descriptor.h"
#include "engine/core/load_context.h"
#include "engine/core/log.h"

namespace seven {
namespace {
// Each template step and each child level adds one to the depth; 32 is still built and 33 is
// refused. A template that starts from itself therefore ends with a problem report instead of
// endless recursion.
constexpr int kMaxDepth = 32;

// A number read wide: past the float range (1e40) it cannot become a float, so it is refused.
bool readFloat(const nlohmann::json& j, float& out) {
    if (!j.is_number()) return false;
    const double v = j.get<double>();
    // Written as a negated <= so that a NaN, for which every comparison is false, is refused too.
    // `out` is untouched on failure.
    if (!(std::abs(v) <= static_cast<double>(FLT_MAX))) return false;
    out = static_cast<float>(v);
    return true;
}

// "position" and "scale": one number for both parts or [x, y]. Anything else (a text, a number
// past the float range) keeps `value` and is reported with the object and the key.
void readVec(const nlohmann::json& j, Vec2& value, const char* key, const std::string& who,
             LoadContext& ctx) {
    // Read into locals first, so that [1, "a"], which fails on its second part, leaves `value`
    // whole. A single 2 becomes {2, 2}.
    float x = 0.0f, y = 0.0f;
    if (readFloat(j, x)) {
        value = {x, x};
    } else if (j.is_array() && j.size() == 2 && readFloat(j[0], x) && readFloat(j[1], y)) {
        value = {x, y};
    } else {
        ctx.problem("'" + who + "': \"" + key + "\" is not a number or [x, y] of floats: " + j.dump());
    }
}

// Applies the object-level keys and components of a description onto an object.
void applyDescription(const Templates& templates, World& world, GameObject* o, const nlohmann::json& d,
                      LoadContext& ctx, int depth) {
    static const std::vector<std::string_view> kKeys{"name",       "tag",      "active",  "layer",
                                                     "position",   "rotation", "scale",   "template",
                                                     "components", "children", "override"};
    // Unknown keys are only reported; the known keys of the same description are still applied
    // below.
    for (auto it = d.begin(); it != d.end(); ++it) {
        if (std::find(kKeys.begin(), kKeys.end(), it.key()) != kKeys.end()) continue;
        std::string near = nearestName(it.key(), kKeys);
        // The "name" key has not been applied yet, so the description's own name is preferred over
        // the one the object carries now.
        std::string who =
            d.contains("name") && d["name"].is_string() ? d["name"].get<std::string>() : o->name;
        ctx.problem("'" + who + "': unknown object key \"" + it.key() + "\"" +
                    (near.empty() ? std::string() : " (did you mean \"" + near + "\"?)"));
    }
    // The name is set before the other keys so that their problem reports use it.
    if (auto it = d.find("name"); it != d.end() && it->is_string()) o->name = it->get<std::string>();
    if (auto it = d.find("tag"); it != d.end() && it->is_string()) o->tag = it->get<std::string>();
    if (auto it = d.find("layer"); it != d.end()) {
        // An unsigned value above the long long range wraps when read as signed:
        // 18446744073709551615 would read as -1 and pass the first two tests. The last test
        // compares it as unsigned and refuses it.
        if (it->is_number_integer() && it->get<long long>() >= INT_MIN && it->get<long long>() <= INT_MAX &&
            !(it->is_number_unsigned() && it->get<unsigned long long>() > INT_MAX))
            o->layer = it->get<int>();
        else
            ctx.problem("'" + o->name + "': \"layer\" is not a whole number of the int range: " + it->dump());
    }
    if (auto it = d.find("active"); it != d.end() && it->is_boolean()) o->setActive(it->get<bool>());
    if (auto it = d.find("position"); it != d.end())
        readVec(*it, o->transform.localPosition, "position", o->name, ctx);
    if (auto it = d.find("rotation"); it != d.end() && !readFloat(*it, o->transform.localRotation))
        ctx.problem("'" + o->name + "': \"rotation\" is not a number of the float range: " + it->dump());
    if (auto it = d.find("scale"); it != d.end())
        readVec(*it, o->transform.localScale, "scale", o->name, ctx);

    if (auto it = d.find("components"); it != d.end() && it->is_array()) {
        for (const auto& cd : *it) {
            if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string()) {
                ctx.problem("a component entry of '" + o->name + "' has no type");
                continue;
            }
            std::string type = cd["type"].get<std::string>();
            const ComponentDescriptor* desc = ComponentRegistry::find(type);
            // A descriptor without a create function cannot make a component, so it is reported
            // like an unknown type. Only this entry is skipped.
            if (!desc || !desc->create) {
                std::vector<std::string> all = ComponentRegistry::names();
                std::string near = nearestName(type, std::vector<std::string_view>(all.begin(), all.end()));
                ctx.problem("'" + o->name + "' has the unknown component type \"" + type + "\"" +
                            (near.empty() ? std::string() : " (did you mean \"" + near + "\"?)"));
                continue;
            }
            // A component of this type that is already there, for example from the template, is
            // loaded in place, so an instance adjusts it instead of getting a second one.
            if (Component* c = o->getComponentByName(type)) {
                desc->load(*c, cd, ctx, o->name);
            } else {
                // Loaded before it is attached, so attach receives a component whose fields are
                // already filled. Moving the unique_ptr does not move the component itself.
                auto made = desc->create();
                desc->load(*made, cd, ctx, o->name);
                o->attach(std::move(made));
            }
        }
    }
    // Children are added to those a template already gave the object. This comes before
    // "override", so override paths can also name children made here.
    if (auto it = d.find("children"); it != d.end() && it->is_array()) {
        for (const auto& child : *it)
            templates.build(world, child, o, ctx, depth + 1);
    }
    if (auto it = d.find("override"); it != d.end() && it->is_object()) {
        for (auto& [path, od] : it->items()) {
            GameObject* target = o->findChild(path);
            if (!target) {
                ctx.problem("override names no child \"" + path + "\" of '" + o->name + "'");
                continue;
            }
            // An override is an object description in its own right: it can set the transform,
            // load components, add children and hold further overrides, whose paths start at the
            // target.
            if (od.is_object()) applyDescription(templates, world, target, od, ctx, depth + 1);
        }
    }
}

} // namespace

void Templates::add(const std::string& path, nlohmann::json description) {
    // Replaces an earlier entry of the same path, pending or not.
    byPath_[path] = {std::move(description), nullptr};
}

void Templates::addPending(const std::string& path, std::shared_ptr<PendingFile> file) {
    byPath_[path] = {{}, std::move(file)};
}

// Brings an entry to its final state and returns a pointer into the table, or nullptr if the path
// is unknown or its file failed. It is const but may change or erase the entry, so do not call it
// while iterating over the table.
const Templates::Entry* Templates::settle(const std::string& path) const {
    auto it = byPath_.find(path);
    if (it == byPath_.end()) return nullptr;
    if (auto file = it->second.pending) {
        // Must come before problem() and json() are read, as the parse may not be done yet.
        file->finish();
        if (!file->problem().empty()) {
            // From here on a failed file counts as an unknown template.
            byPath_.erase(it);
            return nullptr;
        }
        // The JSON is moved out, which can be done only once; clearing `pending` makes later calls
        // return the stored description directly.
        it->second.description = std::move(file->json());
        it->second.pending.reset();
    }
    return &it->second;
}

const nlohmann::json* Templates::find(const std::string& path) const {
    const Entry* e = settle(path);
    return e ? &e->description : nullptr;
}

std::vector<std::string> Templates::paths() const {
    std::vector<std::string> all, out;
    // The keys are copied first because settle may erase entries, which would break a loop over
    // the table itself. Listing the paths therefore finishes every pending file.
    for (auto& [k, v] : byPath_)
        all.push_back(k);
    for (auto& k : all)
        if (settle(k)) out.push_back(k);
    return out;
}

// Returns the new object, or nullptr after reporting a problem. The object is not entered into the
// scene and its references are still queued; the caller does both steps. With templateRoot set,
// the object becomes the scope in which names written below it are looked up.
GameObject* Templates::build(World& world, const nlohmann::json& d, GameObject* parent, LoadContext& ctx,
                             int depth, bool templateRoot) const {
    if (depth > kMaxDepth) {
        ctx.problem("object tree nested too deeply (template loop?)");
        return nullptr;
    }
    if (!d.is_object()) {
        ctx.problem("an object description is not a JSON object");
        return nullptr;
    }
    GameObject* o = nullptr;
    if (auto it = d.find("template"); it != d.end() && it->is_string()) {
        const nlohmann::json* t = find(it->get<std::string>());
        if (!t) {
            std::string who =
                d.contains("name") && d["name"].is_string() ? d["name"].get<std::string>() : "(unnamed)";
            ctx.problem("'" + who + "' starts from the unknown template \"" + it->get<std::string>() + "\"");
            return nullptr;
        }
        // Problems found inside the template should name the template's file, so `where` is
        // switched for the nested build and restored before the instance's own keys are applied.
        std::string outer = ctx.where;
        ctx.where = "templates/" + it->get<std::string>();
        // The template is built first and the instance's keys go on top, so the instance wins. A
        // template may itself start from another one, which takes the same path again.
        o = build(world, *t, parent, ctx, depth + 1, true);
        ctx.where = outer;
        if (!o) return nullptr;
        // Names written on the instance resolve inside the instance first.
        GameObject* prev = ctx.setScope(o);
        applyDescription(*this, world, o, d, ctx, depth);
        ctx.setScope(prev);
        return o;
    }
    o = world.createObject("GameObject", parent);
    // For an ordinary object `prev` is the current scope, so the setScope below changes nothing;
    // for a template root it restores the scope outside the instance.
    GameObject* prev = templateRoot ? ctx.setScope(o) : ctx.scope();
    applyDescription(*this, world, o, d, ctx, depth);
    ctx.setScope(prev);
    return o;
}

GameObject* Templates::instantiate(World& world, const std::string& path, Vec2 position, float rotation,
                                   GameObject* parent) const {
    const nlohmann::json* t = find(path);
    if (!t) {
        log::warning("Cannot make an instance of unknown template \"" + path + "\"");
        return nullptr;
    }
    LoadContext ctx(world, nullptr);
    ctx.where = "templates/" + path;
    GameObject* root = build(world, *t, parent, ctx, 0, true);
    if (!root) return nullptr;
    // Must follow the build, since a name may refer to an object made later in the tree, and
    // precede enterScene, so that the objects enter with their references set.
    ctx.resolveAll();
    // Set after the build, so the caller's rotation and position replace those the template gives
    // its root.
    root->transform.localRotation = rotation;
    root->setPosition(position);
    world.enterScene(root);
    return root;
}

void Scenes::add(const std::string& name, SceneBuilder builder) {
    byName_[name] = {std::move(builder), {}, false, nullptr};
}
void Scenes::addJson(const std::string& name, nlohmann::json description) {
    byName_[name] = {{}, std::move(description), true, nullptr};
}
void Scenes::addPending(const std::string& name, std::shared_ptr<PendingFile> file) {
    // Marked as JSON before the file is parsed; settle fills in the description on first use.
    byName_[name] = {{}, {}, true, std::move(file)};
}

// Works like Templates::settle: finishes a pending file once, and erases the entry if the file
// failed.
const Scenes::Entry* Scenes::settle(const std::string& name) const {
    auto it = byName_.find(name);
    if (it == byName_.end()) return nullptr;
    if (auto file = it->second.pending) {
        file->finish();
        if (!file->problem().empty()) {
            byName_.erase(it);
            return nullptr;
        }
        it->second.description = std::move(file->json());
        it->second.pending.reset();
    }
    return &it->second;
}

bool Scenes::has(const std::string& name) const {
    // Finishes a pending file to get the answer, so a scene whose file failed to parse does not
    // count as present.
    return settle(name) != nullptr;
}

std::vector<std::string> Scenes::names() const {
    std::vector<std::string> all, out;
    // Keys are copied first, as settle may erase from the table.
    for (auto& [k, v] : byName_)
        all.push_back(k);
    for (auto& k : all)
        if (settle(k)) out.push_back(k);
    return out;
}

void Scenes::build(World& world, const std::string& name) const {
    // An unknown or failed scene builds nothing; callers that need to know can ask has() first.
    const Entry* e = settle(name);
    if (!e) return;
    if (e->isJson)
        buildSceneObjects(world, e->description, "scenes/" + name);
    else if (e->builder)
        e->builder(world);
}

// Builds and links the objects but does not enter them into the scene; that is left to the caller.
// An object that cannot be built is left out of the result and the rest go on.
std::vector<GameObject*> buildSceneTree(World& world, const nlohmann::json& scene, LoadContext& ctx) {
    std::vector<GameObject*> roots;
    if (auto it = scene.find("objects"); scene.is_object() && it != scene.end() && it->is_array()) {
        for (const auto& d : *it)
            if (auto* o = world.context().templates().build(world, d, nullptr, ctx)) roots.push_back(o);
    } else {
        ctx.problem("no \"objects\" list");
    }
    // Runs after the last root, so an object can refer to one that stands later in the list.
    ctx.resolveAll();
    return roots;
}

void buildSceneObjects(World& world, const nlohmann::json& scene, const std::string& where) {
    LoadContext ctx(world, nullptr);
    ctx.where = where;
    // The whole tree is built and resolved before the first root enters, so no object enters while
    // others are still missing.
    for (auto* r : buildSceneTree(world, scene, ctx))
        world.enterScene(r);
}

const nlohmann::json* Scenes::description(const std::string& name) const {
    const Entry* e = settle(name);
    // A scene made by a builder function has no description, so it gives nullptr just like an
    // unknown name.
    return !e || !e->isJson ? nullptr : &e->description;
}

bool parseContentJson(const std::string& text, nlohmann::json& out, std::string* error) {
    try {
        // A parse error throws before the assignment, so `out` keeps its old value on failure.
        out = nlohmann::json::parse(text);
        return true;
    } catch (const nlohmann::json::exception& e) {
        // Comments are no part of JSON; say so plainly rather than "invalid literal".
        bool withComments = nlohmann::json::accept(text, true);
        // The second parse ignores comments; if it accepts the text, comments were the only
        // trouble. `error` may be null.
        if (error)
            *error = withComments ? std::string("has // or /* */ comments, which content files may not use")
                                  : std::string(e.what());
        return false;
    }
}

namespace {
// The template files (recursive) and the scene files, in the order the folders list them.
void listContentFiles(const std::string& contentDir, std::vector<std::filesystem::path>& templates,
                      std::vector<std::filesystem::path>& scenes) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path tdir = fs::path(contentDir) / "templates";
    // A missing folder adds no files and is not an error; the same holds for the scenes below.
    if (fs::is_directory(tdir, ec))
        for (auto& e : fs::recursive_directory_iterator(tdir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json") templates.push_back(e.path());
    // Subfolders are not searched here, since a scene is named by its file name alone.
    fs::path sdir = fs::path(contentDir) / "scenes";
    if (fs::is_directory(sdir, ec))
        for (auto& e : fs::directory_iterator(sdir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json") scenes.push_back(e.path());
}

} // namespace

// Registers every file as pending, starts the parsing and returns the number of files listed, not
// the number that parsed well. A bad file shows only when its entry is settled.
int startContentDescriptions(EngineContext& context, const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> templatePaths, scenePaths;
    listContentFiles(contentDir, templatePaths, scenePaths);
    const fs::path tdir = fs::path(contentDir) / "templates";
    std::vector<std::shared_ptr<PendingFile>> files;
    for (const auto& p : templatePaths) {
        auto f = std::make_shared<PendingFile>(p);
        // The key is the path below the templates folder without its extension, with forward
        // slashes on every platform: templates/ui/button.json becomes "ui/button". The table and
        // the parse list share one PendingFile.
        context.templates().addPending(fs::relative(p, tdir).replace_extension("").generic_string(), f);
        files.push_back(std::move(f));
    }
    for (const auto& p : scenePaths) {
        auto f = std::make_shared<PendingFile>(p);
        context.scenes().addPending(p.stem().string(), f);
        files.push_back(std::move(f));
    }
    // Counted now because the list is moved away on the next line.
    const int listed = static_cast<int>(files.size());
    context.contentParse().start(std::move(files), ContentParse::workersForThisMachine());
    return listed;
}

// Parses everything before returning and gives the number of files that failed; those are logged
// and not registered.
int loadContentDescriptions(EngineContext& context, const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::vector<fs::path> templatePaths, scenePaths;
    listContentFiles(contentDir, templatePaths, scenePaths);
    const fs::path tdir = fs::path(contentDir) / "templates";
    std::vector<std::shared_ptr<PendingFile>> files;
    for (auto* list : {&templatePaths, &scenePaths})
        for (const auto& p : *list)
            files.push_back(std::make_shared<PendingFile>(p, false));
    {
        // This thread parses beside the workers; all are done when finishAll returns.
        ContentParse parse;
        // The list is passed as a copy because the loop below still needs it.
        parse.start(files, ContentParse::workersForThisMachine());
        parse.finishAll();
    }

    // Added and reported in the order the folders listed them, whichever thread parsed them.
    int failed = 0;
    for (std::size_t i = 0; i < files.size(); ++i) {
        PendingFile& f = *files[i];
        if (!f.problem().empty()) {
            log::warning(f.problem());
            ++failed;
            continue;
        }
        // Templates were put in the list first, so the index tells the kinds apart: with 3
        // templates and 2 scenes, 0 to 2 are templates and 3 to 4 are scenes.
        if (i < templatePaths.size())
            context.templates().add(fs::relative(f.path(), tdir).replace_extension("").generic_string(),
                                    std::move(f.json()));
        else
            context.scenes().addJson(f.path().stem().string(), std::move(f.json()));
    }
    return failed;
}

} // namespace seven
