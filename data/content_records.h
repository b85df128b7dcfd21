// Content records: authored, read-only game data (items, creature kinds, levels, dialogue
// characters), loaded from content/records/ by loadContentRecords and shared by every holder
// through ContentRef. A new record has every field at its zero value; the values come from
// the record files.
#pragma once

#include <string>
#include <vector>

#include "engine/core/content_db.h"

/// An equipment piece or a consumable.
struct Item : seven::ContentAsset {
    std::string name;        ///< Display name (inventory screen).
    std::string description; ///< Display description (inventory screen).
    /// The item's picture: a content path of a PNG ("icons/stick.png") or a shape name.
    std::string icon;
    int itemID = 0;
    int itemType = 0; ///< Equipment slot, 0..5: index into the run record's `equipment`.
    int rarity = 0;
    std::string skinPhrase; ///< Skin name that shows the item on the hero ("equipment/weapons/stick").
    int health = 0;         ///< Added to the hero's health when equipped; a consumable heals by it.
    int armor = 0;
    int dodge = 0;
    int damageMin = 0; ///< Added to the run record's damage roll bounds when equipped.
    int damageMax = 0;
    int luck = 0;
    int criticalDamage = 0;
    float haste = 0.0f;
    float movementSpeed = 0.0f;
    bool isPerun = false;
    std::string faithBuff;
    std::string equipBuff;
    int requiresLevel = 0;
    int value = 0;

    template <class V> void reflect(V& v) {
        v("name", name);
        v("description", description);
        v("icon", icon);
        v("itemID", itemID);
        v("itemType", itemType);
        v("rarity", rarity);
        v("skinPhrase", skinPhrase);
        v("health", health);
        v("armor", armor);
        v("dodge", dodge);
        v("damageMin", damageMin);
        v("damageMax", damageMax);
        v("luck", luck);
        v("criticalDamage", criticalDamage);
        v("haste", haste);
        v("movementSpeed", movementSpeed);
        v("isPerun", isPerun);
        v("faithBuff", faithBuff);
        v("equipBuff", equipBuff);
        v("requiresLevel", requiresLevel);
        v("value", value);
    }
};

/// An enemy kind; every enemy holds one.
struct Creature : seven::ContentAsset {
    std::string name;
    std::string description;
    int maxHealth = 0;      ///< Health at the enemy's start.
    int damage = 0;         ///< Damage of one hit on the hero.
    int attackSpeed = 0;    ///< Seconds of wind-up before the attack animation.
    int attackCooldown = 0; ///< Seconds the attack animation runs before the next attack.
    int expGive = 0;        ///< Experience the hero gains for the kill.

    template <class V> void reflect(V& v) {
        v("name", name);
        v("description", description);
        v("maxHealth", maxHealth);
        v("damage", damage);
        v("attackSpeed", attackSpeed);
        v("attackCooldown", attackCooldown);
        v("expGive", expGive);
    }
};

/// One battle level: its names and the enemy templates of its two waves.
struct Level : seven::ContentAsset {
    int id = 0;
    std::string levelName;  ///< Shown after "Hay " when the level starts.
    std::string levelOwner; ///< Shown after "by " when the level starts.
    int wavesNum = 0;
    int spawnNum = 0;
    std::vector<seven::TemplateRef> wave1; ///< One enemy template per creature of wave 1.
    std::vector<seven::TemplateRef> wave2; ///< One enemy template per creature of wave 2.
    bool isReward = false;

    template <class V> void reflect(V& v) {
        v("id", id);
        v("levelName", levelName);
        v("levelOwner", levelOwner);
        v("wavesNum", wavesNum);
        v("spawnNum", spawnNum);
        v("wave1", wave1);
        v("wave2", wave2);
        v("isReward", isReward);
    }
};

/// The look and description of a dialogue character.
struct NPC : seven::ContentAsset {
    std::string name;
    std::string description;
    std::string hair;
    std::string head;
    std::string mouth;
    std::string body;
    bool isMoustacheOn = false;
    bool isEyelashOn = false;
    std::string armor;
    std::string boots;
    std::string gloves;
    std::string helmet;

    template <class V> void reflect(V& v) {
        v("name", name);
        v("description", description);
        v("hair", hair);
        v("head", head);
        v("mouth", mouth);
        v("body", body);
        v("isMoustacheOn", isMoustacheOn);
        v("isEyelashOn", isEyelashOn);
        v("armor", armor);
        v("boots", boots);
        v("gloves", gloves);
        v("helmet", helmet);
    }
};

/// A named talent value the hero carries (not saved).
struct Talents {
    std::string talentName;
    float talentValue = 0.0f;

    template <class V> void reflect(V& v) {
        v("talentName", talentName);
        v("talentValue", talentValue);
    }
};
