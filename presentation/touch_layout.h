// The player's placement of the on-screen controls (the settings file's "touchLayout") laid
// over where the heads-up display puts them.
#pragma once

#include <map>
#include <string>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"

/// On the object that holds the on-screen controls. At start, and on Apply, each child whose
/// name has a placement in the active settings is moved by its offset (logical pixels) and
/// sized by its scale, from the place and size the scene gave it; children without one go back
/// to that place.
class TouchLayout : public seven::Behaviour {
    SEVEN_COMPONENT(TouchLayout)
  public:
    /// Lays the active settings' placements over the authored places again.
    void Apply();

  protected:
    void start() override;

  private:
    struct Authored {
        seven::Vec2 offset, size;
    };
    std::map<std::string, Authored> authored_;
};
