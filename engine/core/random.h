// Random numbers. Integers are drawn in [a, b) (b <= a gives a), floats in [a, b].
// Draws come from the shared generator or from a fresh generator per draw that is seeded
// from the global generator. The global generator is seeded from the operating system
// unless a seed is given (--seed).
#pragma once

#include <cstdint>
#include <random>

namespace seven {

class Random {
public:
    /// A generator seeded from the global one (the "new generator per draw" of the game code).
    Random();
    /// A generator with a fixed seed (tests).
    explicit Random(std::uint64_t seed);

    int range(int a, int b);         ///< Uniform integer in [a, b); a when b <= a.
    float range(float a, float b);   ///< Uniform float in [a, b] (order of a and b does not matter).
    float value();                   ///< Uniform float in [0, 1].

    /// The engine's shared generator.
    static Random& shared();
    /// Reseeds the global and the shared generator; called once at start-up with --seed.
    static void seedGlobal(std::uint64_t seed);
    /// Reseeds both from the operating system.
    static void seedFromSystem();

private:
    std::mt19937_64 gen_;
};

} // namespace seven
