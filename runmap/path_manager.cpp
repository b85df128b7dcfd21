#include "runmap/path_manager.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "hero/player_controller.h"
#include "presentation/scene_links.h"

using namespace seven;

SEVEN_REGISTER_COMPONENT(PathManager);
SEVEN_REGISTER_COMPONENT(PathSlotManager);

namespace {
void show(PathManager::Looks& looks, int kind, bool on) {
    if (kind < 0 || kind >= static_cast<int>(looks.size())) return;
    if (auto* o = looks[static_cast<std::size_t>(kind)].get()) o->setActive(on);
}
} // namespace

void PathManager::awake() {
    if (!hero) log::warning("PathManager on \"" + gameObject().name + "\" has no hero; play writes nothing");
    if (pathName.size() < 2 || pathDescription.size() < 2)
        log::warning("PathManager on \"" + gameObject().name +
                     "\" lacks the names or descriptions of kinds 0 and 1");
}

void PathManager::start() {
    pathLottery();
}

std::array<PathManager::Looks*, 4> PathManager::looksOf(int rock) {
    switch (rock) {
    case 0:
        return {&rock1Unactive, &rock1Normal, &rock1Hover, &rock1Selected};
    case 1:
        return {&rock2Unactive, &rock2Normal, &rock2Hover, &rock2Selected};
    default:
        return {&rock3Unactive, &rock3Normal, &rock3Hover, &rock3Selected};
    }
}

void PathManager::pathLottery() {
    for (int kind = 0; kind < kKinds; ++kind)
        for (int look = 0; look < 4; ++look)
            for (int rock = 0; rock < kRocks; ++rock)
                show(*looksOf(rock)[static_cast<std::size_t>(look)], kind, false);
    for (int rock = 0; rock < kRocks; ++rock) {
        // A new generator per rock, so the three draws are independent.
        int kind = Random().range(0, 2);
        for (Looks* looks : looksOf(rock))
            show(*looks, kind, true);
        auto r = static_cast<std::size_t>(rock);
        if (r < slotName.size())
            if (auto* l = slotName[r].get(); l && static_cast<std::size_t>(kind) < pathName.size())
                l->text = pathName[static_cast<std::size_t>(kind)];
        if (r < slotDescription.size())
            if (auto* l = slotDescription[r].get();
                l && static_cast<std::size_t>(kind) < pathDescription.size())
                l->text = pathDescription[static_cast<std::size_t>(kind)];
        pathRewardID[r] = kind;
    }
}

void PathManager::setRockBool(int rock, const char* name) {
    if (rock < 0 || rock >= static_cast<int>(pathRocks.size())) return;
    if (auto* a = pathRocks[static_cast<std::size_t>(rock)].get()) a->SetBool(name, true);
}

void PathManager::RockClick(int rockID) {
    if (rockID < 0 || rockID >= kRocks) {
        log::warning("PathManager: there is no rock " + std::to_string(rockID));
        return;
    }
    for (int r = 0; r < kRocks; ++r)
        setRockBool(r, "isNormal");
    setRockBool(rockID, "isSelected");
    rockSelectedID = rockID;
    PathSelection();
}

void PathManager::PathSelection() {
    if (!isPathSelected) {
        isPathSelected = true;
        if (!play.empty())
            if (auto* o = play[0].get()) o->setActive(false);
        if (play.size() > 1)
            if (auto* o = play[1].get()) o->setActive(true);
    }
    if (rockSelectedID >= 0 && rockSelectedID < kRocks)
        selectedPathRewardID = pathRewardID[static_cast<std::size_t>(rockSelectedID)];
}

void PathManager::RockHover(int rockID) {
    if (rockID != rockSelectedID) setRockBool(rockID, "isHover");
}

void PathManager::RockHoverExit(int rockID) {
    if (rockID != rockSelectedID) setRockBool(rockID, "isNormal");
}

void PathManager::Play() {
    if (!sceneIsRegistered(SceneName, "PathManager on \"" + gameObject().name + "\"")) return;
    if (auto* h = hero.get()) {
        h->statsROD.currentPathRewardID = selectedPathRewardID;
        h->SaveToJson();
    }
    world().loadScene(SceneName);
}

bool PathManager::invoke(std::string_view operation, const OpArg& arg) {
    static const OpTable<PathManager> table{
        {"pathLottery", &PathManager::pathLottery},     {"RockClick", &PathManager::RockClick},
        {"PathSelection", &PathManager::PathSelection}, {"RockHover", &PathManager::RockHover},
        {"RockHoverExit", &PathManager::RockHoverExit}, {"Play", &PathManager::Play}};
    return table.call(*this, operation, arg);
}
