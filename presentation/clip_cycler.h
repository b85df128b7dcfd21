// A developer helper for the Lookbook: plays the clips of the figure on its object one after
// another, and names the clip on a label.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/ui/label.h"

class ClipCycler : public seven::Behaviour {
    SEVEN_COMPONENT(ClipCycler)
  public:
    std::vector<std::string> clips;   ///< Clip names, played in order, then again from the start.
    float secondsEach = 1.6f;         ///< How long each clip shows.
    seven::Ref<seven::Label> caption; ///< Shows the clip's name (optional).

  protected:
    void start() override;

  private:
    seven::Seq Cycle();
};
