#include "engine/core/context.h"

#include <chrono>

#include "engine/input/input_system.h"

namespace seven {

EngineContext::EngineContext() : input_(std::make_unique<input::InputSystem>()) {}

EngineContext::~EngineContext() = default;

double EngineContext::utcNow() const {
    if (wallClock) return wallClock();
    // system_clock counts from the Unix epoch in UTC, whatever the local time zone or its
    // daylight-saving shift.
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

} // namespace seven
