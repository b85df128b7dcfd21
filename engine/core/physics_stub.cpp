// Placeholder until the physics module lands: a world without bodies.
#include "engine/core/world.h"

namespace seven {
class Physics {};
namespace physics_hooks {
Physics* create() { return new Physics(); }
void destroy(Physics* p) { delete p; }
void step(Physics&, float) {}
void dispatchTriggers(Physics&) {}
} // namespace physics_hooks
} // namespace seven
