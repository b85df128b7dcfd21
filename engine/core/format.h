// Numbers shown to the player: the shortest decimal form, no decimal point for whole values.
#pragma once

#include <string>

namespace seven {

/// 300 → "300", 120.5 → "120.5", -0.5 → "-0.5"; the shortest text that reads back to the same float.
std::string shortestNumber(float value);

} // namespace seven
