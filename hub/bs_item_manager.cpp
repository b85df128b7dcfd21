/*
 * Fills a blacksmith row from an armour template and keeps its token count. BSitemUpdate copies
 * name, icon, statistics and goal out of the template's ArmorManager; pay() moves tokenCurrent
 * from its starting value towards tokenMax, and forged() puts it back to the start. Each of these
 * calls refreshTokens, which brings the slider and label in line with the count. Select passes the
 * row's object to the MenuManager, so that reference has to be set or found first.
 */
#include "hub/bs_item_manager.h"

#include <algorithm>

#include "engine/core/context.h"
#include "engine/core/describe.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "hub/armor_manager.h"
#include "hub/menu_manager.h"

using namespace seven;

SEVEN_DESCRIBE(BSitemManager) {
    d.field("isSelected", &BSitemManager::isSelected);
    d.field("selectFrame", &BSitemManager::selectFrame, "shown while the row is selected");
    d.field("menuManager", &BSitemManager::menuManager, "empty: the object named \"MenuManager\"");
    d.field("itemsArray", &BSitemManager::itemsArray, "candidates for itemID");
    d.field("item", &BSitemManager::item, "the armour template shown");
    d.field("itemID", &BSitemManager::itemID, "random index into itemsArray; read by nothing");
    d.field("name", &BSitemManager::name);
    d.field("tokenMax", &BSitemManager::tokenMax, "the row's token goal");
    d.field("tokenCurrent", &BSitemManager::tokenCurrent, "tokens counted; every count starts here");
    d.field("tokenSlider", &BSitemManager::tokenSlider);
    d.field("tokenLeftToUnlock", &BSitemManager::tokenLeftToUnlock);
    d.field("itemIcon", &BSitemManager::itemIcon);
    d.field("itemStats", &BSitemManager::itemStats, "Health, Armor, Dodge, Luck");
    d.field("forgedText", &BSitemManager::forgedText, "says how often the armour was forged");
    d.field("timesForged", &BSitemManager::timesForged);
    d.op("Select", &BSitemManager::Select, "selects the row in the blacksmith");
    d.op("DeSelect", &BSitemManager::DeSelect);
    d.op("PayToken", &BSitemManager::PayToken, "counts one token towards the goal");
}
SEVEN_REGISTER_COMPONENT(BSitemManager);

void BSitemManager::awake() {
    // A payment may come before the row wakes. Taking the start again would then swallow it: from
    // 0 with 5 paid, the start would become 5 and paidTokens() would say 0.
    if (!tokenStart_) tokenStart_ = tokenCurrent;
}

void BSitemManager::start() {
    // A menu already set is kept; the search covers inactive objects, so a menu that is still
    // closed is found too.
    if (!menuManager)
        if (auto* o = world().findIncludingInactive("MenuManager"))
            menuManager = o->getComponent<MenuManager>();
    // The upper bound is excluded: three candidates give 0, 1 or 2.
    Random generator = world().context().random().fork();
    itemID = generator.range(0, static_cast<int>(itemsArray.size()));
}

void BSitemManager::Select() {
    isSelected = true;
    if (auto* f = selectFrame.get()) f->setActive(true);
    if (auto* m = menuManager.get())
        m->BSitemSelect(gameObject());
    else
        log::warning("BSitemManager on " + gameObject().name + ": no MenuManager to select in");
}

void BSitemManager::DeSelect() {
    isSelected = false;
    if (auto* f = selectFrame.get()) f->setActive(false);
}

int BSitemManager::tokensLeft() const {
    return std::max(0, tokenMax - tokenCurrent);
}

void BSitemManager::PayToken() {
    pay(1);
}

int BSitemManager::pay(int tokens) {
    // A payment stops at the goal: what lies beyond it would be owed for nothing.
    if (!tokenStart_) tokenStart_ = tokenCurrent;
    // tokensLeft() is never negative, so the clamp's bounds stay in order. At 1490 of 1500,
    // pay(25) takes 10; a count below 1 takes 0.
    int taken = std::clamp(tokens, 0, tokensLeft());
    tokenCurrent += taken;
    refreshTokens();
    return taken;
}

void BSitemManager::forged() {
    ++timesForged;
    // Back to the starting value, so paidTokens() is 0 from here on; a caller that needs the
    // amount paid has to read it before this call.
    tokenCurrent = tokenStart_.value_or(tokenCurrent);
    refreshTokens();
    if (auto* t = forgedText.get())
        t->text = timesForged == 1 ? "Forged" : "Forged x" + std::to_string(timesForged);
}

void BSitemManager::refreshTokens() {
    if (auto* s = tokenSlider.get()) {
        s->setMaxValue(static_cast<float>(tokenMax));
        s->setValue(static_cast<float>(tokenCurrent));
    }
    if (auto* l = tokenLeftToUnlock.get()) l->text = std::to_string(tokenMax - tokenCurrent);
}

void showArmourIcon(SkeletonGraphic& icon, const std::string& skin) {
    // An armour without an icon leaves the frame empty rather than showing the last one.
    icon.gameObject().setActive(!skin.empty());
    // Stored before the skeleton check, so the name is kept even while the figure has no skeleton.
    icon.initialSkin = skin;
    Skeleton* sk = icon.skeleton();
    if (!sk || skin.empty()) return;
    if (!sk->setSkin(skin)) log::warning("The icons have no skin " + skin);
    sk->setToSetupPose();
    icon.applyState();
}

void BSitemManager::BSitemUpdate(GameObject& newItem) {
    auto* armor = newItem.getComponent<ArmorManager>();
    if (!armor) {
        log::warning("BSitemManager on " + gameObject().name + ": " + newItem.name + " is no armour");
        return;
    }
    item = &newItem;
    if (auto* icon = itemIcon.get()) showArmourIcon(*icon, armor->itemIcon);
    if (auto* l = name.get()) l->text = armor->name;
    itemStats = armor->itemStats;
    // The new goal has to be in place before refreshTokens reads it. tokenCurrent is left alone,
    // so tokens already counted go on against the new goal.
    tokenMax = armor->tokenMax;
    refreshTokens();
}
