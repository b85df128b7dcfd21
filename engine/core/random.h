// Random numbers. Integers are drawn in [a, b) (b <= a gives a), floats in [a, b].
// The game draws from its context's generator (EngineContext::random()), either directly or
// through a fresh generator per draw forked from it. That generator is seeded from the
// operating system unless a seed is given (--seed), so a seeded run repeats itself.
#pragma once

#include <cstdint>
#include <random>

namespace seven {

class Random {
  public:
    /// A generator seeded from the operating system.
    Random();
    /// A generator with a fixed seed (--seed, tests).
    explicit Random(std::uint64_t seed);

    int range(int a, int b);       ///< Uniform integer in [a, b); a when b <= a.
    float range(float a, float b); ///< Uniform float in [a, b] (order of a and b does not matter).
    float value();                 ///< Uniform float in [0, 1].

    /// A new generator seeded from this one (the "new generator per draw" of the game code);
    /// advances this one by one draw.
    Random fork();

  private:
    std::mt19937_64 gen_;
};

} // namespace seven
