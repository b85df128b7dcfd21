/*
 * Checks the game's content without playing it and returns the faults as pairs of asset and
 * message. checkContent runs one Checker through the level records, templates, scenes, scene names
 * used in code, and the figure, animator and sound files. Templates and scenes are looked at
 * twice: first as plain JSON, for rules on the battle's components, then built into a throwaway
 * World, where tags and animation events can be read off real objects. Findings gather in one
 * shared list that drops repeats, and a fault in one asset does not keep the others from being
 * checked.
 */
#include "battle/content_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "battle/level_info.h"
#include "battle/level_randomizer.h"
#include "data/content_records.h"
#include "data/tags.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "engine/audio/synth.h"
#include "engine/core/content_db.h"
#include "engine/core/context.h"
#include "engine/core/descriptor.h"
#include "engine/core/load_context.h"
#include "engine/core/log.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"
#include "engine/skeleton/skeleton_animation.h"
#include "engine/skeleton/skeleton_data.h"
#include "engine/skeleton/skeleton_json.h"
#include "presentation/scene_links.h"

using namespace seven;
using nlohmann::json;

namespace {

// Ends the walk when templates start from each other in a circle. Depths 0 to 16 are looked at, so
// a chain may hold seventeen templates.
constexpr int kMaxTemplateDepth = 16;

// Serves one run: it borrows the context, which must outlive it, and its two lists only grow.
class Checker {
  public:
    explicit Checker(EngineContext& context) : context(context) {}

    EngineContext& context;
    std::vector<ContentProblem> problems;
    std::vector<LoadProblem> loaded_; // every loader report so far (the loader tells each once)

    // Every problem goes through here or through a LoadContext collecting into `problems`;
    // the same fault met twice (a template inside several scenes) is told once.
    void report(const std::string& asset, const std::string& message) {
        for (const auto& p : problems)
            if (p.asset == asset && p.message == message) return;
        log::warning(asset + ": " + message);
        problems.push_back({asset, message});
    }

    // The tag an instance of the template gets: its own, else the one of the template it starts from.
    std::string tagOf(const std::string& path, int depth = 0) {
        // An unknown template, a chain that is too deep and a chain without a tag all give an
        // empty string. The nearest tag wins: a template with its own tag hides the one it would
        // inherit.
        const json* d = context.templates().find(path);
        if (!d || !d->is_object() || depth > kMaxTemplateDepth) return {};
        if (auto it = d->find("tag"); it != d->end() && it->is_string()) return it->get<std::string>();
        if (auto it = d->find("template"); it != d->end() && it->is_string())
            return tagOf(it->get<std::string>(), depth + 1);
        return {};
    }

    void checkLevels() {
        for (const Level* l : context.content().all<Level>()) {
            std::string asset = "records/" + l->assetPath;
            checkWave(asset, "wave1", l->wave1);
            checkWave(asset, "wave2", l->wave2);
        }
    }

    void checkWave(const std::string& asset, const char* name, const std::vector<TemplateRef>& wave) {
        if (wave.empty()) {
            report(asset, std::string(name) + " is empty; the battle would never end");
            return;
        }
        std::vector<std::string> seen;
        for (const auto& t : wave) {
            // A kind listed several times is reported once.
            if (std::find(seen.begin(), seen.end(), t.path) != seen.end()) continue;
            seen.push_back(t.path);
            // Existence is tested first because tagOf also gives an empty string for an unknown
            // template, which would otherwise be told as a missing enemy tag.
            if (!context.templates().has(t.path))
                report(asset, std::string(name) + " names the unknown template \"" + t.path + "\"");
            else if (tagOf(t.path) != tags::kEnemy)
                report(asset, std::string(name) + " names \"" + t.path + "\", which is not tagged \"Enemy\"");
        }
    }

    // --- invariants of the battle's own components, read off the description ---

    void checkObject(const std::string& asset, const json& d, int depth = 0) {
        // Walks the description as written and does not follow "template" links, since
        // checkTemplates visits the linked templates under their own names. The depth limit bounds
        // the recursion on deeply nested children.
        if (!d.is_object() || depth > 64) return;
        std::string name = d.value("name", std::string("(unnamed)"));
        if (auto it = d.find("components"); it != d.end() && it->is_array())
            for (const auto& c : *it)
                checkComponent(asset, name, c);
        if (auto it = d.find("children"); it != d.end() && it->is_array())
            for (const auto& c : *it)
                checkObject(asset, c, depth + 1);
        // Each entry of "override" maps a path to a partial object, so it is walked like an
        // object; components written only in an override are checked too.
        if (auto it = d.find("override"); it != d.end() && it->is_object())
            for (const auto& [path, o] : it->items())
                checkObject(asset, o, depth + 1);
    }

    void checkComponent(const std::string& asset, const std::string& object, const json& c) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) return;
        std::string type = c["type"].get<std::string>();
        if (type == "LevelRandomizer") checkRandomizer(asset, c);
        // Only a missing or null level is told here. Whether a layout's level can really be found
        // is asked through levelOfLayout in checkLayout.
        if (type == "LevelInfo" && (!c.contains("level") || c["level"].is_null()))
            report(asset, "the LevelInfo of '" + object + "' names no Level");
    }

    void checkLayout(const std::string& asset, const std::string& where, const json& entry) {
        // The entry is printed with dump(), which works for any JSON value, so a number or null in
        // the list is shown as it stands. The early return matters because the get below needs a
        // string.
        if (!entry.is_string() || !context.templates().has(entry.get<std::string>())) {
            report(asset, where + " names the unknown layout template " + entry.dump());
            return;
        }
        if (!levelOfLayout(context, entry.get<std::string>()))
            report(asset, where + " names \"" + entry.get<std::string>() +
                              "\", which has no LevelInfo with a Level");
    }

    void checkRandomizer(const std::string& asset, const json& c) {
        // The keys run from level_0 to level_ followed by kSteps - 1, one list of layouts per run
        // step. A missing key, a value that is no list and an empty list count alike, and the
        // remaining steps are still checked.
        for (int step = 0; step < LevelRandomizer::kSteps; ++step) {
            std::string key = "level_" + std::to_string(step);
            auto it = c.find(key);
            if (it == c.end() || !it->is_array() || it->empty()) {
                report(asset, "the LevelRandomizer has no layout for run step " + std::to_string(step) +
                                  " (" + key + ")");
                continue;
            }
            for (const auto& e : *it)
                checkLayout(asset, key, e);
        }
        // levelChosen is optional: a missing key or an empty string means no choice and passes.
        // Any other value, null included, goes through checkLayout and must name a usable layout.
        if (auto it = c.find("levelChosen");
            it != c.end() && !(it->is_string() && it->get<std::string>().empty()))
            checkLayout(asset, "levelChosen", *it);
    }

    // --- what the loader reports, and what only the built tree shows ---

    // Builds a description into a world of its own, without letting it enter the scene (no
    // behaviour runs), collecting the loader's reports; then looks at the built objects.
    void build(const std::string& asset, const json& description, bool isScene) {
        // A fresh world for each description keeps the objects of one asset from being found while
        // another is checked. It is declared before the LoadContext that refers to it, so it also
        // outlives it.
        World world(context);
        // loaded_ is shared by all builds, so this mark separates the new reports from the old.
        // With 3 entries before and 5 after, only entries 3 and 4 are passed to keep().
        std::size_t before = loaded_.size();
        LoadContext ctx(world, nullptr);
        ctx.where = asset;
        ctx.standaloneTemplate = !isScene;
        ctx.collectProblems(&loaded_);
        std::vector<GameObject*> roots;
        if (isScene) {
            roots = buildSceneTree(world, description, ctx);
        } else if (GameObject* root = context.templates().build(world, description, nullptr, ctx, 0, true)) {
            ctx.resolveAll();
            roots.push_back(root);
        }
        ctx.collectProblems(nullptr);
        for (std::size_t i = before; i < loaded_.size(); ++i)
            keep(loaded_[i].asset, loaded_[i].message);
        // Must come before world.clear(), as the checks read the live objects and their parents.
        for (const auto& o : world.objects())
            checkBuilt(asset, *o);
        world.clear();
    }

    // Keeps a problem the loader logged already.
    void keep(const std::string& asset, const std::string& message) {
        for (const auto& p : problems)
            if (p.asset == asset && p.message == message) return;
        problems.push_back({asset, message});
    }

    void checkBuilt(const std::string& asset, GameObject& o) {
        if (!tags::isKnown(o.tag))
            report(asset, "'" + o.name + "' has the tag \"" + o.tag + "\", which is not in data/tags.h");
        // The cast also finds classes derived from SkeletonFigure, and an object holding several
        // figures has each of them checked.
        for (const auto& c : o.components())
            if (auto* f = dynamic_cast<SkeletonFigure*>(c.get())) checkEvents(asset, o, *f);
    }

    // Animation events call operations on the object of the Animator that drives the figure
    // (or on the figure's own object); every event name must be one of its operations.
    void checkEvents(const std::string& asset, GameObject& figureObj, SkeletonFigure& figure) {
        if (figure.skeletonDataPath.empty()) return;
        GameObject* target = &figureObj;
        bool animated = false;
        // Climbs from the figure's own object to the nearest Animator whose first figure below it
        // is this one. An Animator above two figures therefore counts only for the one
        // getComponentInChildren returns; the other goes on climbing, and if nothing matches it
        // keeps its own object as target and counts as not animated.
        for (GameObject* up = &figureObj; up; up = up->parent())
            if (up->getComponent<Animator>() && up->getComponentInChildren<SkeletonFigure>() == &figure) {
                target = up;
                animated = true;
                break;
            }
        const SkeletonData* data = figure.data();
        // Without data there are no clips to compare; the skeleton files themselves are parsed in
        // checkFigureFiles.
        if (!data) return;
        for (const auto& clip : data->animations)
            // Without an animator a figure only ever plays its initial clip (a creature's
            // picture on a card stands idle), so only that clip's events can fire.
            if (animated || clip.name == figure.initialAnimation)
                for (const auto& ev : clip.events)
                    if (!findOperation(*target, ev.name))
                        report(asset, "'" + figureObj.name + "' " + figure.typeName() + ": clip \"" +
                                          clip.name + "\" of " + figure.skeletonDataPath +
                                          " fires the event \"" + ev.name + "\", which no component of '" +
                                          target->name + "' answers");
    }

    // Whether the object, a template it starts from or a child holds a component of `type`.
    bool holdsComponent(const json& d, const std::string& type, int depth = 0) {
        // Steps into templates and steps into children share one depth count, so ten templates
        // followed by seven children is already past the limit of 16. Unlike checkObject this
        // follows "template" links, because a scene may get the component from a template, but it
        // does not look into overrides.
        if (!d.is_object() || depth > kMaxTemplateDepth) return false;
        if (auto it = d.find("components"); it != d.end() && it->is_array())
            for (const auto& c : *it)
                if (c.is_object() && c.value("type", std::string()) == type) return true;
        if (auto it = d.find("template"); it != d.end() && it->is_string())
            if (const json* t = context.templates().find(it->get<std::string>());
                t && holdsComponent(*t, type, depth + 1))
                return true;
        if (auto it = d.find("children"); it != d.end() && it->is_array())
            for (const auto& c : *it)
                if (holdsComponent(c, type, depth + 1)) return true;
        return false;
    }

    void checkCodeSceneNames() {
        for (const char* name : kScenesNamedInCode)
            if (!context.scenes().has(name))
                report("code", "loads the unregistered scene \"" + std::string(name) + "\"");
    }

    // --- files ---

    // Reads a content file as plain JSON; a broken file is reported with its reason.
    bool readFile(const std::filesystem::path& file, const std::string& asset, json& out,
                  const char* whatItIs) {
        // Read in binary so the parser gets the bytes unchanged on every platform. The stream
        // tests false when the file could not be opened, and then the message says so instead of
        // giving a parse error. After a false result the caller must not use `out`.
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        std::string error;
        if (!in || !parseContentJson(ss.str(), out, &error)) {
            report(asset, std::string("is not ") + whatItIs + ": " + (in ? error : "cannot be read"));
            return false;
        }
        return true;
    }

    // Figures and animator graphs are read when first shown; a broken one (a number past the
    // range of its field, say) would only show as a missing figure in play.
    void checkFigureFiles(const std::string& contentDir) {
        namespace fs = std::filesystem;
        for (const char* folder : {"skeletons", "animators"}) {
            fs::path dir = fs::path(contentDir) / folder;
            std::error_code ec;
            // A missing folder is no fault, so content without figures or animators passes.
            if (!fs::is_directory(dir, ec)) continue;
            std::vector<fs::path> files;
            for (const auto& e : fs::recursive_directory_iterator(dir, ec))
                if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
            // Directory iteration has no fixed order; sorting makes the problems come out in the
            // same order on each run.
            std::sort(files.begin(), files.end());
            for (const auto& f : files) {
                // The asset name is the path below the content folder without its extension:
                // skeletons/a/b.json becomes skeletons/a/b.
                std::string asset = fs::relative(f, contentDir, ec).replace_extension().string();
                json doc;
                if (!readFile(f, asset, doc, "a JSON file")) continue;
                std::string problem;
                // Compared as a string_view because `folder` is a plain pointer, and == on that
                // would compare addresses, not text. The parsed result is dropped; a non-empty
                // `problem` is the sign of failure.
                if (std::string_view(folder) == "skeletons")
                    parseSkeletonData(doc, asset, &problem);
                else
                    parseAnimatorController(doc, asset, &problem);
                if (!problem.empty()) report(asset, "is broken: " + problem);
            }
        }
    }

    // Sound recipes are rendered on the worker threads, where a broken one is only a short
    // silence and a log line in play; here each one names its file and the key at fault.
    void checkSoundFiles(const std::string& contentDir) {
        namespace fs = std::filesystem;
        fs::path dir = fs::path(contentDir) / "sounds";
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) return;
        std::vector<fs::path> files;
        // Looks at the top folder only, unlike the recursive walks for figures and templates,
        // which is why the bare stem is enough to name the asset.
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::string asset = "sounds/" + f.stem().string();
            json doc;
            if (!readFile(f, asset, doc, "a JSON file")) continue;
            std::string problem;
            // Called only for its problem text; the recipe it returns is not used, so no sound is
            // rendered here.
            synth::read(doc, asset, &problem);
            if (!problem.empty()) report(asset, "is broken: " + problem);
        }
    }

    void checkTemplateFiles(const std::string& contentDir) {
        namespace fs = std::filesystem;
        fs::path dir = fs::path(contentDir) / "templates";
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) return;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(dir, ec))
            if (e.is_regular_file() && e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            // Dropped after parsing: this pass only finds files that cannot be read as JSON. Their
            // content is examined in checkTemplates, which asks the context's template store and
            // not the disk.
            json j;
            // generic_string gives forward slashes on every platform, so a template in a subfolder
            // has the same name everywhere.
            std::string rel = fs::relative(f, dir).replace_extension("").generic_string();
            readFile(f, "templates/" + rel, j, "a template description");
        }
    }

    void checkTemplates() {
        // Each template is also built by itself, so one that no scene uses is still checked.
        for (const auto& path : context.templates().paths())
            if (const json* d = context.templates().find(path)) {
                std::string asset = "templates/" + path;
                checkObject(asset, *d);
                build(asset, *d, false);
            }
    }

    void checkScenes(const std::string& contentDir) {
        namespace fs = std::filesystem;
        fs::path dir = fs::path(contentDir) / "scenes";
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) return;
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir, ec))
            if (e.path().extension() == ".json") files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const auto& f : files) {
            std::string asset = "scenes/" + f.stem().string();
            json scene;
            if (!readFile(f, asset, scene, "a scene description ({\"objects\": [...]})")) continue;
            // The loop below indexes "objects" directly, so its presence and type must be settled
            // first. Valid JSON of the wrong shape ends here and is not built.
            if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array()) {
                report(asset, "is not a scene description ({\"objects\": [...]})");
                continue;
            }
            bool curtain = false;
            for (const auto& o : scene["objects"]) {
                checkObject(asset, o);
                // Once a curtain is found the search is skipped for the remaining objects, while
                // checkObject still runs on each. One curtain anywhere in the scene, even inside a
                // template, is enough.
                curtain = curtain || holdsComponent(o, "SceneCurtain");
            }
            if (!curtain) report(asset, "holds no SceneCurtain; changes to and from it would cut hard");
            build(asset, scene, true);
        }
    }
};

} // namespace

// The context must already hold the content of the same folder: levels, templates and scene names
// are taken from the context, the files from contentDir. The order of the calls is the order of
// the returned list, and a fault met twice keeps its first place. An empty result means that no
// check found anything.
std::vector<ContentProblem> checkContent(EngineContext& context, const std::string& contentDir) {
    Checker c(context);
    c.checkLevels();
    c.checkTemplateFiles(contentDir);
    c.checkTemplates();
    c.checkScenes(contentDir);
    c.checkCodeSceneNames();
    c.checkFigureFiles(contentDir);
    c.checkSoundFiles(contentDir);
    if (c.problems.empty()) log::info("Content check: no problems");
    return c.problems;
}
