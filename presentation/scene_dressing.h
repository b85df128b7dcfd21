// Small behaviours that scenes put on single objects to dress them: random grass and
// pictures, a one-time tilt, a collision layer that shows only when asked, an inventory slot's
// type numbers and a self-removal timer. None is called by other code.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/ref.h"

namespace seven {
class SkeletonAnimation;
class TileMapRenderer;
} // namespace seven

/// On its first frame shows one of its pictures (skins of the figure `spriteRenderer`, its own
/// figure when left empty) at random; then, with `isVisibilityRandom`, draws a visibility in
/// [0, 1) and sets the figure's "_Visibility" to it, so tufts fade in and out across a meadow.
class GrassManager : public seven::Behaviour {
    SEVEN_COMPONENT(GrassManager)
  public:
    std::vector<std::string> sprite; ///< Skin names of the figure, one per picture.
    seven::Ref<seven::SkeletonAnimation> spriteRenderer;
    float randomVisibility = 0.0f; ///< The drawn visibility (set on the first frame).
    bool isVisibilityRandom = true;

  protected:
    void start() override;
};

/// On its first frame shows one of its pictures at random.
class SpriteRandomizer : public seven::Behaviour {
    SEVEN_COMPONENT(SpriteRandomizer)
  public:
    std::vector<std::string> sprite; ///< Skin names of the figure, one per picture.
    seven::Ref<seven::SkeletonAnimation> spriteRenderer;

  protected:
    void start() override;
};

/// On its first frame tilts its object once by `angle` degrees about the screen's horizontal
/// axis: seen from above, the picture is foreshortened to cos(angle) of its height.
class GraphicRotation : public seven::Behaviour {
    SEVEN_COMPONENT(GraphicRotation)
  public:
    bool isCameraChanging = false;        ///< Carried; nothing reads it.
    float angle = -60.0f;                 ///< Degrees.
    seven::Ref<seven::GameObject> camera; ///< Carried; nothing reads it.

  protected:
    void start() override;
};

/// On its first frame shows the tile layer on its object exactly when `showCollsion` is set.
class CollisionController : public seven::Behaviour {
    SEVEN_COMPONENT(CollisionController)
  public:
    bool showCollsion = false;

  protected:
    void start() override;
};

/// The type numbers of an inventory slot and of the item in it; no behaviour of its own.
class slotManager : public seven::Behaviour {
    SEVEN_COMPONENT(slotManager)
  public:
    int slotType = 0;
    int itemType = 0;
    bool isItemInSlot = false;
};

/// Removes its object `selfdestruct_in` seconds of game time after its first frame; 0 keeps it.
class SelfDestruct : public seven::Behaviour {
    SEVEN_COMPONENT(SelfDestruct)
  public:
    float selfdestruct_in = 4.0f; ///< Seconds; 0 never.

  protected:
    void start() override;
};
