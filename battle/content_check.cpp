#include "battle/content_check.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

#include <nlohmann/json.hpp>

#include "battle/level_info.h"
#include "battle/level_randomizer.h"
#include "data/content_records.h"
#include "engine/core/content_db.h"
#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/scene_registry.h"
#include "presentation/scene_links.h"

using namespace seven;
using nlohmann::json;

namespace {

constexpr int kMaxTemplateDepth = 16;

class Checker {
  public:
    std::vector<ContentProblem> problems;

    void report(const std::string& asset, const std::string& message) {
        log::warning("Content check: " + asset + ": " + message);
        problems.push_back({asset, message});
    }

    // The tag an instance of the template gets: its own, else the one of the template it starts from.
    static std::string tagOf(const std::string& path, int depth = 0) {
        const json* d = Templates::find(path);
        if (!d || !d->is_object() || depth > kMaxTemplateDepth) return {};
        if (auto it = d->find("tag"); it != d->end() && it->is_string()) return it->get<std::string>();
        if (auto it = d->find("template"); it != d->end() && it->is_string())
            return tagOf(it->get<std::string>(), depth + 1);
        return {};
    }

    void checkLevels() {
        for (const Level* l : ContentDb::instance().all<Level>()) {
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
            if (!Templates::has(t.path))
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
            if (!it->is_string() || !Templates::has(it->get<std::string>()))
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
        checkSceneFields(asset, object, type, c);
        if (type == "Button") checkSceneControls(asset, object, c);
        if (type == "LevelInfo") checkLevelInfo(asset, object, c);
        if (type == "LevelManager") {
            if (auto it = c.find("reward");
                it != c.end() && (!it->is_string() || !Templates::has(it->get<std::string>())))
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
            level = ContentDb::instance().getPath<Level>(it->get<std::string>());
        else if (it->is_number_integer())
            level = ContentDb::instance().get<Level>(it->get<int>());
        if (!level)
            report(asset,
                   "the LevelInfo of '" + object + "' names " + it->dump() + ", which is no loaded Level");
    }

    void checkLayout(const std::string& asset, const std::string& where, const json& entry) {
        if (!entry.is_string() || !Templates::has(entry.get<std::string>())) {
            report(asset, where + " names the unknown layout template " + entry.dump());
            return;
        }
        if (!levelOfLayout(entry.get<std::string>()))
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

    // ---- scene names

    void checkSceneName(const std::string& asset, const std::string& where, const json& name) {
        if (!name.is_string() || name.get<std::string>().empty())
            report(asset, where + " names no scene (" + name.dump() + ")");
        else if (!Scenes::has(name.get<std::string>()))
            report(asset, where + " names the unregistered scene \"" + name.get<std::string>() + "\"");
    }

    // The value a field has on a component made by the registry (its constructor's default).
    static json defaultField(const std::string& type, const char* field) {
        auto made = ComponentRegistry::create(type);
        if (!made) return nullptr;
        json fields = json::object();
        made->dumpFields(fields);
        return fields.value(field, json());
    }

    void checkSceneFields(const std::string& asset, const std::string& object, const std::string& type,
                          const json& c) {
        for (const auto& f : kSceneNameFields) {
            if (type != f.type) continue;
            auto it = c.find(f.field);
            json value = it != c.end() ? *it : defaultField(type, f.field);
            std::string where = "'" + object + "' " + type + "." + f.field;
            if (value.is_array()) {
                for (std::size_t i = 0; i < value.size(); ++i)
                    checkSceneName(asset, where + "[" + std::to_string(i) + "]", value[i]);
                if (type == std::string("MenuManager")) menuLists_[object] = value;
            } else {
                checkSceneName(asset, where, value);
            }
        }
    }

    void checkSceneControls(const std::string& asset, const std::string& object, const json& c) {
        auto it = c.find("onClick");
        if (it == c.end() || !it->is_array()) return;
        for (const auto& b : *it) {
            if (!b.is_object() || !b.contains("operation") || !b["operation"].is_string()) continue;
            std::string op = b["operation"].get<std::string>();
            json arg = b.value("arg", json());
            for (const char* named : kSceneNameOperations)
                if (op == named) checkSceneName(asset, "the control '" + object + "' (" + op + ")", arg);
            if (op == "LoadScene" && arg.is_number())
                numbered_.push_back({asset, object, b.value("target", std::string()), arg.get<int>()});
        }
    }

    // Numbered controls are checked once their asset has been walked, when its menu lists are known.
    void checkNumberedControls() {
        for (const auto& n : numbered_) {
            auto menu = menuLists_.find(n.target);
            if (menu == menuLists_.end()) continue;
            if (n.index < 0 || n.index >= static_cast<int>(menu->second.size()))
                report(n.asset, "the control '" + n.object + "' loads entry " + std::to_string(n.index) +
                                    " of the MenuManager on '" + n.target + "', which has " +
                                    std::to_string(menu->second.size()));
        }
        numbered_.clear();
        menuLists_.clear();
    }

    static bool holdsComponent(const json& d, const std::string& type, int depth = 0) {
        if (!d.is_object() || depth > kMaxTemplateDepth) return false;
        if (auto it = d.find("components"); it != d.end() && it->is_array())
            for (const auto& c : *it)
                if (c.is_object() && c.value("type", std::string()) == type) return true;
        if (auto it = d.find("template"); it != d.end() && it->is_string())
            if (const json* t = Templates::find(it->get<std::string>()); t && holdsComponent(*t, type, depth + 1))
                return true;
        if (auto it = d.find("children"); it != d.end() && it->is_array())
            for (const auto& c : *it)
                if (holdsComponent(c, type, depth + 1)) return true;
        return false;
    }

    void checkCodeSceneNames() {
        for (const char* name : kScenesNamedInCode)
            if (!Scenes::has(name)) report("code", "loads the unregistered scene \"" + std::string(name) + "\"");
    }

    void checkTemplates() {
        for (const auto& path : Templates::paths())
            if (const json* d = Templates::find(path)) {
                checkObject("templates/" + path, *d);
                checkNumberedControls();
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
            std::ifstream in(f, std::ios::binary);
            json scene = json::parse(in, nullptr, false);
            if (scene.is_discarded() || !scene.is_object() || !scene.contains("objects") ||
                !scene["objects"].is_array()) {
                report(asset, "is not a scene description ({\"objects\": [...]})");
                continue;
            }
            bool curtain = false;
            for (const auto& o : scene["objects"]) {
                checkObject(asset, o);
                curtain = curtain || holdsComponent(o, "SceneCurtain");
            }
            checkNumberedControls();
            if (!curtain) report(asset, "holds no SceneCurtain; changes to and from it would cut hard");
        }
    }

  private:
    struct Numbered {
        std::string asset, object, target;
        int index;
    };
    std::vector<Numbered> numbered_;
    std::map<std::string, json> menuLists_; // MenuManager lists by object name, in the asset being walked
};

} // namespace

std::vector<ContentProblem> checkContent(const std::string& contentDir) {
    Checker c;
    c.checkLevels();
    c.checkTemplates();
    c.checkScenes(contentDir);
    c.checkCodeSceneNames();
    if (c.problems.empty()) log::info("Content check: no problems");
    return c.problems;
}
