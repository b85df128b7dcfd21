// Two cues of a battle's first and last moments: the "Get ready" hold with its countdown and a
// control hint for the device in use, and a banner that fades away a while after it shows. And a
// screen's key hint that names only keys of the device in use.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/math.h"

namespace seven {
class Label;
class Image;
} // namespace seven

/// On a panel of the battle's interface with two labels below it: "Count" and "Hint". Shows
/// while the level's hold keeps the hero still (the first `holdFor` seconds of game time after
/// the scene starts), counting down whole seconds ("Get ready  3"), with one line telling the
/// controls of the device last used (touch, pad, or keyboard and mouse); then hides.
class GetReady : public seven::Behaviour {
    SEVEN_COMPONENT(GetReady)
  public:
    float holdFor = 4.0f; ///< Seconds; the level's hold before wave 1.

    /// The hint line for each kind of device.
    static const char* hintFor(int scheme);

  protected:
    void start() override;
    void update() override;

  private:
    float startedAt_ = 0.0f;
};

/// On a label: shows `keyboard`, `gamepad` or `touch` for the device last used, so a phone
/// player is not told of a key they do not have. An empty text shows nothing.
class DeviceHint : public seven::Behaviour {
    SEVEN_COMPONENT(DeviceHint)
  public:
    std::string keyboard;
    std::string gamepad;
    std::string touch;

    /// The text for a control scheme (an `input::ControlScheme` value).
    const std::string& textFor(int scheme) const;

  protected:
    void update() override;
};

/// Fades its object's labels and images out over `fadeFor` seconds once it has been shown for
/// `showFor` seconds of game time, then hides the object. Showing it again starts over.
class FadeAway : public seven::Behaviour {
    SEVEN_COMPONENT(FadeAway)
  public:
    float showFor = 3.5f;
    float fadeFor = 1.0f;

  protected:
    void onEnable() override;
    void update() override;

  private:
    void setFade(float alpha);
    struct Part {
        seven::Ref<seven::Label> label;
        seven::Ref<seven::Image> image;
        float alpha = 1.0f;
    };
    std::vector<Part> parts_;
    float shownFor_ = 0.0f;
};
