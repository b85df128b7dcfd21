/*
 * Three independent components for the world map, the biome screens and their cards, driven mainly
 * by operations that buttons can call. Tabs, play toggle, choosing panel and card looks all work
 * alike: a bool holds the state and pairs of scene objects are switched on and off to match it.
 * The tab, play and panel operations switch the objects at the moment of the press, while a card's
 * chosen look is rewritten from its bool every frame. WorldmapManager and the back button leave
 * the screen by loading another scene.
 */
#include "runmap/biome_screens.h"

#include "engine/core/describe.h"

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/ui_rect.h"

using namespace seven;

SEVEN_DESCRIBE(BiomManager) {
    d.field("player", &BiomManager::player, "the two objects the play toggle swaps");
    d.field("creatureTAB", &BiomManager::creatureTAB, "0: normal look, 1: selected look");
    d.field("trapTAB", &BiomManager::trapTAB, "0, 1 as the creature tab; 2: shown by every press");
    d.field("propTAB", &BiomManager::propTAB, "as the trap tab");
    d.field("infoTAB", &BiomManager::infoTAB, "0: normal look, 1: selected look");
    d.field("creatureChoosing", &BiomManager::creatureChoosing, "the creature-choosing panel");
    d.field("isBiomPlaying", &BiomManager::isBiomPlaying);
    d.field("isCreatureTABSelected", &BiomManager::isCreatureTABSelected);
    d.field("isTrapTABSelected", &BiomManager::isTrapTABSelected);
    d.field("isPropTABSelected", &BiomManager::isPropTABSelected);
    d.field("isInfoTABSelected", &BiomManager::isInfoTABSelected);
    d.field("isCreatureChoosingOn", &BiomManager::isCreatureChoosingOn);
    d.op("PlayButton", &BiomManager::PlayButton, "swaps the two player objects");
    d.op("CreatureTABSelect", &BiomManager::CreatureTABSelect);
    d.op("TrapTABSelect", &BiomManager::TrapTABSelect);
    d.op("PropTABSelect", &BiomManager::PropTABSelect);
    d.op("InfoTABSelect", &BiomManager::InfoTABSelect);
    d.op("ButtonBack", &BiomManager::ButtonBack, "back to \"Menu\"");
    d.op("CreatureChoosingToggle", &BiomManager::CreatureChoosingToggle);
}
SEVEN_REGISTER_COMPONENT(BiomManager);

SEVEN_DESCRIBE(WorldmapManager) {
    d.field("biomID", &WorldmapManager::biomID, "carried");
    d.field("biomName", &WorldmapManager::biomName, "the biome screen's scene").sceneName();
    d.op("LoadBiom", &WorldmapManager::LoadBiom, "loads the biome screen");
}
SEVEN_REGISTER_COMPONENT(WorldmapManager);

SEVEN_DESCRIBE(CardManager) {
    d.field("isSelected", &CardManager::isSelected);
    d.field("isCardChosen", &CardManager::isCardChosen);
    d.field("cardState", &CardManager::cardState, "0: the not-chosen look, 1: the chosen look");
    d.field("selectedPanel", &CardManager::selectedPanel, "shown while the card is selected");
    d.op("Selected", &CardManager::Selected, "selects the card, or deselects a selected one");
    d.op("DeSelect", &CardManager::DeSelect);
    d.op("ChooseCard", &CardManager::ChooseCard);
}
SEVEN_REGISTER_COMPONENT(CardManager);

namespace {
// Entries a scene left out are skipped: a tab without its third look simply has none.
void show(std::vector<Ref<GameObject>>& list, std::size_t i, bool on) {
    if (i < list.size())
        if (GameObject* o = list[i].get()) o->setActive(on);
}
// For a single object; an unset reference is skipped in the same way as a missing list entry.
void show(Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}
} // namespace

// Returns a reference to the member list itself; Info is reached through the default branch, so a
// new Tab value would land there too unless it gets its own case.
std::vector<Ref<GameObject>>& BiomManager::entries(Tab t) {
    switch (t) {
    case Creature:
        return creatureTAB;
    case Trap:
        return trapTAB;
    case Prop:
        return propTAB;
    default:
        return infoTAB;
    }
}

// Returns the member bool by reference so that select can write through it; its cases must pair
// with those of entries.
bool& BiomManager::flag(Tab t) {
    switch (t) {
    case Creature:
        return isCreatureTABSelected;
    case Trap:
        return isTrapTABSelected;
    case Prop:
        return isPropTABSelected;
    default:
        return isInfoTABSelected;
    }
}

// Sets the looks only and leaves the bools alone, so the opening picture relies on the creature
// flag being true and the other three false, as their defaults are.
void BiomManager::start() {
    show(creatureTAB, 0, false);
    show(creatureTAB, 1, true);
    for (Tab t : {Trap, Prop, Info}) {
        show(entries(t), 0, true);
        show(entries(t), 1, false);
    }
}

// Selects tab x, or deselects it if it was already selected, and keeps at most one tab selected.
// From the opening state, pressing Trap returns Creature to its normal look, then shows Trap's
// looks 1 and 2; pressing Trap again brings back look 0 and leaves no tab selected.
void BiomManager::select(Tab x) {
    for (Tab t : {Creature, Trap, Prop, Info}) {
        if (t == x || !flag(t)) continue;
        show(entries(t), 0, true);
        show(entries(t), 1, false);
        flag(t) = false;
    }
    // Comes before the toggle and does not depend on it, so the press that deselects the tab shows
    // the third look as well.
    if (x == Trap || x == Prop) show(entries(x), 2, true);
    bool was = flag(x);
    show(entries(x), 0, was);
    show(entries(x), 1, !was);
    flag(x) = !was;
}

void BiomManager::CreatureTABSelect() {
    select(Creature);
}
void BiomManager::TrapTABSelect() {
    select(Trap);
}
void BiomManager::PropTABSelect() {
    select(Prop);
}
void BiomManager::InfoTABSelect() {
    select(Info);
}

// Both objects are set from the old value before it flips: with false, object 0 goes off, object 1
// comes on and the flag becomes true.
void BiomManager::PlayButton() {
    show(player, 0, isBiomPlaying);
    show(player, 1, !isBiomPlaying);
    isBiomPlaying = !isBiomPlaying;
}

void BiomManager::CreatureChoosingToggle() {
    show(creatureChoosing, !isCreatureChoosingOn);
    isCreatureChoosingOn = !isCreatureChoosingOn;
}

void BiomManager::ButtonBack() {
    world().loadScene("Menu");
}

void WorldmapManager::LoadBiom() {
    // Stopping here keeps the player on the world map when the entry has no scene name.
    if (biomName.empty()) {
        log::warning("World map entry \"" + gameObject().name + "\" names no biome screen");
        return;
    }
    world().loadScene(biomName);
}

// Runs every frame, so ChooseCard need only set the bool, and a look switched by hand is
// overwritten at the next update.
void CardManager::update() {
    show(cardState, 0, !isCardChosen);
    show(cardState, 1, isCardChosen);
}

// A second press ends in DeSelect, so one button can serve both ways. Other cards are not touched.
void CardManager::Selected() {
    if (isSelected) {
        DeSelect();
        return;
    }
    isSelected = true;
    // z stays 1: a z scale of 0 would make the card's transform singular.
    gameObject().transform.localScale = {1.1f, 1.1f};
    scaleRect(1.1f);
    show(selectedPanel, true);
}

void CardManager::DeSelect() {
    isSelected = false;
    gameObject().transform.localScale = {1.0f, 1.0f};
    scaleRect(1.0f);
    show(selectedPanel, false);
}

// Scales from the remembered size, not the current one, so repeated presses do not add up: a width
// of 200 becomes 220 when selected and 200 again afterwards.
void CardManager::scaleRect(float s) {
    // Screen rectangles do not follow the object's scale, so a card on the screen grows its
    // rectangle around its middle instead.
    UiRect* r = gameObject().getComponent<UiRect>();
    if (!r) return;
    // Taken on the first call that finds a rectangle, while a width of 0 or less means not taken
    // yet. Once kept, it replaces any size given to the rectangle later.
    if (baseSize_.x <= 0.0f) baseSize_ = r->size;
    r->size = baseSize_ * s;
}

void CardManager::ChooseCard() {
    isCardChosen = true;
}
