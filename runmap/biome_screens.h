// The world map and the biome screens: a world-map entry loads its biome's screen; a biome
// screen has four tabs (creatures, traps, props, info), a creature-choosing panel of cards, a
// play toggle between two versions of the hero, and a way back to the hub.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"

class BiomManager : public seven::Behaviour {
    SEVEN_COMPONENT(BiomManager)
  public:
    std::vector<seven::Ref<seven::GameObject>> player;      ///< The two objects the play toggle swaps.
    std::vector<seven::Ref<seven::GameObject>> creatureTAB; ///< 0 normal look, 1 selected look.
    std::vector<seven::Ref<seven::GameObject>> trapTAB;     ///< 0, 1 as above; 2 shown by every press.
    std::vector<seven::Ref<seven::GameObject>> propTAB;     ///< As trapTAB.
    std::vector<seven::Ref<seven::GameObject>> infoTAB;     ///< 0, 1 as above.
    seven::Ref<seven::GameObject> creatureChoosing;         ///< The creature-choosing panel.
    bool isBiomPlaying = false;
    bool isCreatureTABSelected = true;
    bool isTrapTABSelected = false;
    bool isPropTABSelected = false;
    bool isInfoTABSelected = false;
    bool isCreatureChoosingOn = false;

    void PlayButton();
    void CreatureTABSelect();
    void TrapTABSelect();
    void PropTABSelect();
    void InfoTABSelect();
    void ButtonBack();
    void CreatureChoosingToggle();

  protected:
    void start() override;

  private:
    enum Tab { Creature, Trap, Prop, Info };
    void select(Tab x);
    std::vector<seven::Ref<seven::GameObject>>& entries(Tab t);
    bool& flag(Tab t);
};

/// One entry of the world map: loads its biome's screen.
class WorldmapManager : public seven::Behaviour {
    SEVEN_COMPONENT(WorldmapManager)
  public:
    int biomID = 0;       ///< Carried.
    std::string biomName; ///< The biome screen's scene.

    void LoadBiom();
};

/// A selectable card with a chosen state (the creature-choosing panel's cards).
class CardManager : public seven::Behaviour {
    SEVEN_COMPONENT(CardManager)
  public:
    bool isSelected = false;
    bool isCardChosen = true;
    std::vector<seven::Ref<seven::GameObject>> cardState; ///< 0 not-chosen look, 1 chosen look.
    seven::Ref<seven::GameObject> selectedPanel;

    void Selected();
    void DeSelect();
    void ChooseCard();

  protected:
    void update() override;

  private:
    seven::Vec2 baseSize_{0.0f, 0.0f};
    void scaleRect(float s);
};
