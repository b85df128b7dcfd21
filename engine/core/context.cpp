#include "engine/core/context.h"

#include "engine/input/input_system.h"

namespace seven {

EngineContext::EngineContext() : input_(std::make_unique<input::InputSystem>()) {}

EngineContext::~EngineContext() = default;

} // namespace seven
