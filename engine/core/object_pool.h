// A small-object pool for scene objects and components.
//
// Objects and components made one after another end up side by side in memory, so the
// per-frame walk over behaviours touches few cache lines. Sizes are rounded up to 16 bytes;
// anything above 1 KiB goes to the general heap. Main thread only, like the scene itself.
// Sanitizer builds use the general heap so that use-after-free is still caught.
#pragma once

#include <cstddef>

namespace seven::pool {

/// Memory for one object of `size` bytes (never nullptr; throws std::bad_alloc like new).
void* allocate(std::size_t size);
/// Gives the memory back; `size` must be the size it was allocated with.
void release(void* p, std::size_t size) noexcept;

} // namespace seven::pool
