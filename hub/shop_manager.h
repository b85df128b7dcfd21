// Marfa's honey stall in "Home": its panel opens while the hero stands in the stall's trigger
// area and closes when the hero leaves it (or with the panel's close control).
//
// The stall is where gold is spent. It sells honey jars for the road (the hero carries at most
// `maxHoneyJars`; the next battle starts with what was bought) and blacksmith tokens. A
// purchase needs the whole price in gold, and honey only while a jar is free; then the gold is
// taken, the goods given and the hero's files saved at once, so a purchase is never half made.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/ui/label.h"

class PlayerController;

/// One ware of the stall. Record keys: "name", "description" (one short line), "goods"
/// ("honey": honey jars, "tokens": blacksmith tokens), "amount" (how many of them), "price"
/// (gold).
struct ShopWare {
    std::string name;
    std::string description;
    std::string goods = "honey";
    int amount = 1;
    float price = 0.0f;

    template <class V> void reflect(V& v) {
        v("name", name);
        v("description", description);
        v("goods", goods);
        v("amount", amount);
        v("price", price);
    }
};

class ShopManager : public seven::Behaviour {
    SEVEN_COMPONENT(ShopManager)
  public:
    seven::Ref<seven::GameObject> shopUI; ///< The shop panel.

    // --- what the stall sells and the panel's labels ---
    std::vector<ShopWare> wares;                            ///< In the panel's order; Buy takes the index.
    int maxHoneyJars = 3;                                   ///< Jars a hero can carry.
    seven::Ref<PlayerController> hero;                      ///< Who buys; empty: the hero of the scene.
    std::vector<seven::Ref<seven::Label>> wareNames;        ///< One per ware: its name (written at start).
    std::vector<seven::Ref<seven::Label>> wareDescriptions; ///< One per ware: its line.
    std::vector<seven::Ref<seven::Label>> warePrices;       ///< One per ware: its price.
    seven::Ref<seven::Label> goldText, tokenText, jarsText; ///< The hero's purse and jars.
    seven::Ref<seven::Label> messageText;                   ///< What the last purchase did.

    /// What a purchase came to.
    enum class Purchase { Bought, NoSuchWare, NoHero, NotEnoughGold, JarsFull, UnknownGoods };

    /// Buys ware `index` (see Purchase); every refusal leaves the hero's record untouched.
    Purchase buy(int index);
    /// Buys ware `index` (for the panel's controls).
    void Buy(int index);
    void ShopOpen();  ///< Shows the panel with the hero's purse.
    void ShopClose(); ///< Hides the panel.
    /// Writes the hero's gold, tokens and jars into the panel.
    void Refresh();

  protected:
    void start() override;
    void update() override;
    void onTriggerEnter(seven::Collider2D& other) override;
    void onTriggerExit(seven::Collider2D& other) override;

  private:
    void say(const std::string& text);

    bool heroAtStall_ = false;   // between the hero's enter and exit
    bool hiddenForTalk_ = false; // the panel stepped aside for a villager's dialogue
};
