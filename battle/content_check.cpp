#include "battle/content_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "battle/level_info.h"
#include "battle/level_randomizer.h"
#include "data/content_records.h"
#include "engine/core/content_db.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_registry.h"

using namespace seven;
using nlohmann::json;

namespace {

constexpr int kMaxTemplateDepth = 16;

class Checker {
  public:
    explicit Checker(const EngineContext& context) : context(context) {}

    const EngineContext& context;
    std::vector<ContentProblem> problems;

    void report(const std::string& asset, const std::string& message) {
        log::warning("Content check: " + asset + ": " + message);
        problems.push_back({asset, message});
    }

    // The tag an instance of the template gets: its own, else the one of the template it starts from.
    std::string tagOf(const std::string& path, int depth = 0) const {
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
            if (!context.templates().has(t.path))
                report(asset, std::string(name) + " names the unknown template \"" + t.path + "\"");
            else if (tagOf(t.path) != "Enemy")
                report(asset, std::string(name) + " names \"" + t.path + "\", which is not tagged \"Enemy\"");
        }
    }

    // Walks one object description (and its children and overrides).
    void checkObject(const std::string& asset, const json& d, int depth = 0) {
        if (!d.is_object() || depth > 64) return;
        std::string name = d.value("name", std::string("(unnamed)"));
        if (auto it = d.find("template"); it != d.end()) {
            if (!it->is_string() || !context.templates().has(it->get<std::string>()))
                report(asset, "'" + name + "' starts from the unknown template " + it->dump());
        }
        if (auto it = d.find("components"); it != d.end() && it->is_array())
            for (const auto& c : *it)
                checkComponent(asset, name, c);
        if (auto it = d.find("children"); it != d.end() && it->is_array())
            for (const auto& c : *it)
                checkObject(asset, c, depth + 1);
        if (auto it = d.find("override"); it != d.end() && it->is_object())
            for (const auto& [path, o] : it->items())
                checkObject(asset, o, depth + 1);
    }

    void checkComponent(const std::string& asset, const std::string& object, const json& c) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            report(asset, "a component of '" + object + "' has no type");
            return;
        }
        std::string type = c["type"].get<std::string>();
        if (!ComponentRegistry::has(type))
            report(asset, "'" + object + "' has the unknown component type \"" + type + "\"");
        if (type == "LevelRandomizer") checkRandomizer(asset, c);
        if (type == "LevelInfo") checkLevelInfo(asset, object, c);
        if (type == "LevelManager") {
            if (auto it = c.find("reward");
                it != c.end() && (!it->is_string() || !context.templates().has(it->get<std::string>())))
                report(asset, "the LevelManager's reward names the unknown template " + it->dump());
        }
    }

    void checkLevelInfo(const std::string& asset, const std::string& object, const json& c) {
        auto it = c.find("level");
        if (it == c.end() || it->is_null()) {
            report(asset, "the LevelInfo of '" + object + "' names no Level");
            return;
        }
        ContentRef<Level> level;
        if (it->is_string())
            level = context.content().getPath<Level>(it->get<std::string>());
        else if (it->is_number_integer())
            level = context.content().get<Level>(it->get<int>());
        if (!level)
            report(asset,
                   "the LevelInfo of '" + object + "' names " + it->dump() + ", which is no loaded Level");
    }

    void checkLayout(const std::string& asset, const std::string& where, const json& entry) {
        if (!entry.is_string() || !context.templates().has(entry.get<std::string>())) {
            report(asset, where + " names the unknown layout template " + entry.dump());
            return;
        }
        if (!levelOfLayout(context, entry.get<std::string>()))
            report(asset, where + " names \"" + entry.get<std::string>() +
                              "\", which has no LevelInfo with a Level");
    }

    void checkRandomizer(const std::string& asset, const json& c) {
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
        if (auto it = c.find("levelChosen");
            it != c.end() && !(it->is_string() && it->get<std::string>().empty()))
            checkLayout(asset, "levelChosen", *it);
    }

    void checkTemplates() {
        for (const auto& path : context.templates().paths())
            if (const json* d = context.templates().find(path)) checkObject("templates/" + path, *d);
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
            std::ifstream in(f, std::ios::binary);
            json scene = json::parse(in, nullptr, false);
            if (scene.is_discarded() || !scene.is_object() || !scene.contains("objects") ||
                !scene["objects"].is_array()) {
                report(asset, "is not a scene description ({\"objects\": [...]})");
                continue;
            }
            for (const auto& o : scene["objects"])
                checkObject(asset, o);
        }
    }
};

} // namespace

std::vector<ContentProblem> checkContent(const EngineContext& context, const std::string& contentDir) {
    Checker c(context);
    c.checkLevels();
    c.checkTemplates();
    c.checkScenes(contentDir);
    if (c.problems.empty()) log::info("Content check: no problems");
    return c.problems;
}
