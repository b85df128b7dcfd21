#include "engine/core/random.h"

#include <algorithm>

namespace seven {

Random::Random() : gen_(std::random_device{}()) {}
Random::Random(std::uint64_t seed) : gen_(seed) {}

int Random::range(int a, int b) {
    if (b <= a) return a;
    // b - 1 never overflows since b > a.
    std::uniform_int_distribution<int> d(a, b - 1);
    return d(gen_);
}

float Random::range(float a, float b) {
    if (a > b) std::swap(a, b);
    if (a == b) return a;
    // Closed interval: draw in [0,1] with both ends reachable.
    double t = static_cast<double>(gen_() >> 11) / static_cast<double>((1ull << 53) - 1);
    float v = static_cast<float>(a + (static_cast<double>(b) - a) * t);
    return std::clamp(v, a, b);
}

float Random::value() {
    return range(0.0f, 1.0f);
}

Random Random::fork() {
    return Random(gen_());
}

} // namespace seven
