// One level of a level series: five battles in a row joined by the level-count teleport,
// then the path choice. It says where the hero is in the series, gives the path reward of the
// run record its meaning, and opens the way on once the fight is over.
//
// From its first frame (one frame after, so the hero has read its files):
//   - the layout of level N (N the run record's `currentLevelNum`), entry N - 1 of `layouts`
//     (wrapping round a shorter list), is made at this object's position and handed to the
//     director as its `level`: a series walks its five layouts in order, whatever the run map
//     says (a level chooser picks by the run map's step instead);
//   - `progressLabel` reads "Level N of 5" and
//     `pathLabel` the name of the path the hero walks (`pathNames` by `currentPathRewardID`);
//   - path 0, Honey: the hero's honey jars are filled to three at once;
//   - path 1, Thunder: Perun's blessing comes on the hero as each wave is released;
//   - once the director reports the fight finished, `exit` (the level-count teleport, hidden
//     until then) is shown `exitDelay` seconds later, with `exitBanner` beside it.
// The levels' retreat (a scene teleport to "DeathScreen") is the scene's own and always open.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/content_db.h"
#include "engine/core/descriptor.h"
#include "engine/ui/label.h"

class PlayerController;
class LevelManager;

class SeriesLevel : public seven::Behaviour {
    SEVEN_COMPONENT(SeriesLevel)
  public:
    static constexpr int kHoney = 0;   ///< Path reward kind: jars full at each level.
    static constexpr int kThunder = 1; ///< Path reward kind: Perun at each wave.

    std::vector<seven::TemplateRef> layouts;  ///< The layouts of levels 1..5 of a series.
    seven::Ref<PlayerController> hero;        ///< Required.
    seven::Ref<LevelManager> levelManager;    ///< Required.
    seven::Ref<seven::GameObject> exit;       ///< The way on; hidden until the fight is over.
    seven::Ref<seven::GameObject> exitBanner; ///< Shown with the exit. Optional.
    float exitDelay = 2.5f;                   ///< Seconds of game time from the fight's end to the exit.
    seven::Ref<seven::Label> progressLabel;   ///< Optional.
    seven::Ref<seven::Label> pathLabel;       ///< Optional.
    std::vector<std::string> pathNames;       ///< Names of the path kinds, by kind.

    /// The path kind read on the first frame (-1 before).
    int path() const { return path_; }
    /// True once the exit was shown.
    bool exitOpen() const { return exitOpen_; }

  protected:
    void awake() override;
    void start() override;

  private:
    seven::Seq Run();
    int path_ = -1;
    bool exitOpen_ = false;
};
