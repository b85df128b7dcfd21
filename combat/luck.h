// Luck that comes at a steady rate: the chance grows after every unlucky try and drops after a
// lucky one, so over many tries `baseLuck` out of 100 are lucky, without streaks.
#pragma once

#include <array>
#include <cstdint>

#include "engine/core/behaviour.h"
#include "engine/core/descriptor.h"
#include "engine/core/ref.h"

namespace seven {
class Label;
class Button;
} // namespace seven

class Luck : public seven::Behaviour {
    SEVEN_COMPONENT(Luck)
  public:
    int baseLuck = 0;    ///< Chance gained per try, in hundredths.
    int currentLuck = 0; ///< The chance now, in hundredths (may be negative after a lucky try).

    /// Draws 1..100 (both ends) and says whether it fell within the current chance; moves the
    /// chance on either way.
    bool IsLuckyThisTime();

  protected:
    void awake() override;
};

/// A small panel for feeling out the accumulator: a button strikes a simulated blow whose damage
/// doubles when luck strikes, and labels show the values. Needs a Luck on the same object.
class LuckTest : public seven::Behaviour {
    SEVEN_COMPONENT(LuckTest)
  public:
    int baseDamage = 20;
    seven::Ref<seven::Label> txtBaseLuck;
    seven::Ref<seven::Label> txtCurrentLuck;
    seven::Ref<seven::Label> txtBaseDamage;
    seven::Ref<seven::Label> txtDamageOutput;
    seven::Ref<seven::Button> btnSimulate;
    seven::Ref<Luck> luck;

    /// One simulated blow (also what the button does).
    void OnSimulate();

  protected:
    void awake() override;
    void update() override;

  private:
    using Hash = std::array<std::uint64_t, 2>;
    Hash ComputeHash() const;
    void RefreshUI();
    Hash lastHash{};
};
