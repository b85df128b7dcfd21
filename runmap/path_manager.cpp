/*
 * Runs the choice between three rocks, from drawing their rewards to loading the next scene. The
 * lottery runs at start and leaves each rock's kind in pathRewardID; a click stores the rock in
 * rockSelectedID, and PathSelection turns that into selectedPathRewardID, which Play hands to the
 * hero. Hovering changes only animator bools and leaves the choice alone. Missing looks, labels,
 * animators and play controls are skipped, so a partly filled scene still runs.
 */
#include "runmap/path_manager.h"

#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "hero/player_controller.h"
#include "presentation/scene_links.h"

using namespace seven;

SEVEN_DESCRIBE(PathManager) {
    d.field("play", &PathManager::play);
    d.field("isPathSelected", &PathManager::isPathSelected);
    d.field("pathNumSelected", &PathManager::pathNumSelected);
    d.field("SceneName", &PathManager::SceneName).sceneName();
    d.field("pathRewardID", &PathManager::pathRewardID);
    d.field("selectedPathRewardID", &PathManager::selectedPathRewardID);
    d.field("pathSprite", &PathManager::pathSprite);
    d.field("pathName", &PathManager::pathName);
    d.field("pathDescription", &PathManager::pathDescription);
    d.field("slotImage", &PathManager::slotImage);
    d.field("slotName", &PathManager::slotName);
    d.field("slotDescription", &PathManager::slotDescription);
    d.field("selectedSlotDescription", &PathManager::selectedSlotDescription);
    d.field("slotFrame", &PathManager::slotFrame);
    d.field("hero", &PathManager::hero);
    d.field("pathRocks", &PathManager::pathRocks);
    d.field("rockSelectedID", &PathManager::rockSelectedID);
    d.field("rock1Unactive", &PathManager::rock1Unactive);
    d.field("rock1Normal", &PathManager::rock1Normal);
    d.field("rock1Hover", &PathManager::rock1Hover);
    d.field("rock1Selected", &PathManager::rock1Selected);
    d.field("rock2Unactive", &PathManager::rock2Unactive);
    d.field("rock2Normal", &PathManager::rock2Normal);
    d.field("rock2Hover", &PathManager::rock2Hover);
    d.field("rock2Selected", &PathManager::rock2Selected);
    d.field("rock3Unactive", &PathManager::rock3Unactive);
    d.field("rock3Normal", &PathManager::rock3Normal);
    d.field("rock3Hover", &PathManager::rock3Hover);
    d.field("rock3Selected", &PathManager::rock3Selected);
    d.op("pathLottery", &PathManager::pathLottery);
    d.op("RockClick", &PathManager::RockClick);
    d.op("PathSelection", &PathManager::PathSelection);
    d.op("RockHover", &PathManager::RockHover);
    d.op("RockHoverExit", &PathManager::RockHoverExit);
    d.op("Play", &PathManager::Play);
}
SEVEN_REGISTER_COMPONENT(PathManager);
SEVEN_DESCRIBE(PathSlotManager) {}
SEVEN_REGISTER_COMPONENT(PathSlotManager);

namespace {
// The range check lets a look list be shorter than kKinds: the lottery's hiding pass asks for
// kinds 0 to 5 whatever the list holds.
void show(PathManager::Looks& looks, int kind, bool on) {
    if (kind < 0 || kind >= static_cast<int>(looks.size())) return;
    if (auto* o = looks[static_cast<std::size_t>(kind)].get()) o->setActive(on);
}
} // namespace

void PathManager::awake() {
    if (!hero) log::warning("PathManager on \"" + gameObject().name + "\" has no hero; play writes nothing");
    // Two entries are enough because the lottery draws only kinds 0 and 1. This only warns: a slot
    // whose text is missing keeps the text it already had.
    if (pathName.size() < 2 || pathDescription.size() < 2)
        log::warning("PathManager on \"" + gameObject().name +
                     "\" lacks the names or descriptions of kinds 0 and 1");
}

void PathManager::start() {
    pathLottery();
}

// Gives pointers to the member lists, so callers work on the real looks and nothing is copied. Any
// value other than 0 or 1 yields the third rock, so the caller has to keep rock within 0..2.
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
    // Clears every kind first, because the loop below only switches looks on; without this, looks
    // left active by the scene or by an earlier draw would stay visible beside the new ones.
    for (int kind = 0; kind < kKinds; ++kind)
        for (int look = 0; look < 4; ++look)
            for (int rock = 0; rock < kRocks; ++rock)
                show(*looksOf(rock)[static_cast<std::size_t>(look)], kind, false);
    for (int rock = 0; rock < kRocks; ++rock) {
        // A new generator per rock, so the three draws are independent, forked from the game's
        // so that a seeded run (--seed) offers the same paths again.
        int kind = world().context().random().fork().range(0, 2);
        // All four looks of the kind go on together; the choice among them is left to the rock's
        // controller.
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
        // Stored outside the label checks, so a rock without slot texts can still be chosen. With
        // draws of 1, 0, 1 the array holds {1, 0, 1}, and clicking rock 1 selects kind 0.
        pathRewardID[r] = kind;
    }
}

// Only ever raises a bool. A rock number with no animator entry is ignored, which also covers the
// hover operations, as they pass their number on unchecked.
void PathManager::setRockBool(int rock, const char* name) {
    if (rock < 0 || rock >= static_cast<int>(pathRocks.size())) return;
    if (auto* a = pathRocks[static_cast<std::size_t>(rock)].get()) a->setBool(name, true);
}

void PathManager::RockClick(int rockID) {
    if (rockID < 0 || rockID >= kRocks) {
        log::warning("PathManager: there is no rock " + std::to_string(rockID));
        return;
    }
    // Every rock gets "isNormal" before the clicked one gets "isSelected", so a rock chosen
    // earlier is told to leave its selected look.
    for (int r = 0; r < kRocks; ++r)
        setRockBool(r, "isNormal");
    setRockBool(rockID, "isSelected");
    // Must be set before PathSelection, which reads it to find the kind.
    rockSelectedID = rockID;
    PathSelection();
}

void PathManager::PathSelection() {
    // The play controls swap once, on the first choice; later clicks change only the kind.
    if (!isPathSelected) {
        isPathSelected = true;
        if (!play.empty())
            if (auto* o = play[0].get()) o->setActive(false);
        if (play.size() > 1)
            if (auto* o = play[1].get()) o->setActive(true);
    }
    // Called before any click, rockSelectedID is still 9, so the array is not read and
    // selectedPathRewardID keeps its value.
    if (rockSelectedID >= 0 && rockSelectedID < kRocks)
        selectedPathRewardID = pathRewardID[static_cast<std::size_t>(rockSelectedID)];
}

void PathManager::RockHover(int rockID) {
    // The chosen rock ignores the pointer, so its selected look is not disturbed. While
    // rockSelectedID is 9, all three rocks respond.
    if (rockID != rockSelectedID) setRockBool(rockID, "isHover");
}

void PathManager::RockHoverExit(int rockID) {
    if (rockID != rockSelectedID) setRockBool(rockID, "isNormal");
}

void PathManager::Play() {
    // Checked first, so that a choice is not saved for a scene that cannot be loaded.
    if (!sceneIsRegistered(world(), SceneName, "PathManager on \"" + gameObject().name + "\"")) return;
    if (auto* h = hero.get()) {
        // The kind is written before the save so that the save comes after the change. Without a
        // hero both steps are skipped and the scene still loads.
        h->statsROD.currentPathRewardID = selectedPathRewardID;
        h->SaveToJson();
    }
    world().loadScene(SceneName);
}
