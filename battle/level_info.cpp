#include "battle/level_info.h"

#include <climits>

#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/scene_registry.h"
#include "engine/core/world.h"

using namespace seven;

SEVEN_DESCRIBE(LevelInfo) {
    d.field("level", &LevelInfo::level, "The layout's level: names and waves.");
    d.field("spawnPoints", &LevelInfo::spawnPoints, "Spots the author marked for creatures; carried.");
}

SEVEN_REGISTER_COMPONENT(LevelInfo);

namespace {

// The LevelInfo entry of a template description, following "template" chains: an entry of the
// outer description wins over the one it starts from, as when the instance is built.
const nlohmann::json* levelInfoEntry(const Templates& templates, const nlohmann::json& description,
                                     int depth) {
    if (!description.is_object()) return nullptr;
    if (auto it = description.find("components"); it != description.end() && it->is_array())
        for (const auto& c : *it)
            if (c.is_object() && c.value("type", "") == "LevelInfo" && c.contains("level")) return &c;
    // A cycle of templates is reported by the template loader; stop looking after a few steps.
    if (depth > 8) return nullptr;
    if (auto it = description.find("template"); it != description.end() && it->is_string())
        if (const auto* base = templates.find(it->get<std::string>()))
            return levelInfoEntry(templates, *base, depth + 1);
    return nullptr;
}

} // namespace

const Level* levelOfLayout(const EngineContext& context, const std::string& templatePath) {
    const auto* description = context.templates().find(templatePath);
    if (!description) return nullptr;
    const auto* entry = levelInfoEntry(context.templates(), *description, 0);
    if (!entry) return nullptr;
    ContentRef<Level> level;
    // Only the content reference is read, so no world is needed to resolve object names.
    const auto& j = (*entry)["level"];
    // An id past the int range names no level (cut to an int it could name another one).
    auto byId = [&](const nlohmann::json& id) {
        const bool fits = id.is_number_unsigned()
                              ? id.get<unsigned long long>() <= static_cast<unsigned long long>(INT_MAX)
                              : id.get<long long>() >= INT_MIN && id.get<long long>() <= INT_MAX;
        if (fits) level = context.content().get<Level>(id.get<int>());
    };
    if (j.is_string())
        level = context.content().getPath<Level>(j.get<std::string>());
    else if (j.is_number_integer())
        byId(j);
    else if (j.is_object() && j.contains("instanceID") && j["instanceID"].is_number_integer())
        byId(j["instanceID"]);
    return level.get();
}
