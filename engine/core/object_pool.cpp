/*
 * Serves small blocks from one free list per 16-byte size class, and carves new ones from 64 KiB
 * chunks when that list is empty. Released blocks go back to their class's list, and chunks are
 * never returned to the heap.
 */
#include "engine/core/object_pool.h"

#include <array>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define SEVEN_POOL_OFF 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SEVEN_POOL_OFF 1
#endif
#endif

namespace seven::pool {
#ifndef SEVEN_POOL_OFF
namespace {
constexpr std::size_t kGrain = 16;
constexpr std::size_t kMaxPooled = 1024;
constexpr std::size_t kChunk = 64 * 1024;

// The link is stored inside the freed block itself, so the list needs no extra memory.
struct FreeNode {
    FreeNode* next;
};

struct Pools {
    std::array<FreeNode*, kMaxPooled / kGrain + 1> free{};
    std::array<char*, kMaxPooled / kGrain + 1> cursor{};
    std::array<char*, kMaxPooled / kGrain + 1> end{};
    std::vector<std::unique_ptr<char[]>> chunks;
};

// Never destroyed: objects may be released during static destruction.
Pools& pools() {
    static Pools* p = new Pools();
    return *p;
}
} // namespace
#endif

void* allocate(std::size_t size) {
#ifdef SEVEN_POOL_OFF
    return ::operator new(size);
#else
    if (size == 0 || size > kMaxPooled) return ::operator new(size);
    // 40 bytes gives class 3, a 48-byte block; 1024 gives class 64, the last array slot.
    std::size_t cls = (size + kGrain - 1) / kGrain;
    Pools& p = pools();
    if (FreeNode* n = p.free[cls]) {
        p.free[cls] = n->next;
        return n;
    }
    std::size_t bytes = cls * kGrain;
    if (p.cursor[cls] == nullptr || p.cursor[cls] + bytes > p.end[cls]) {
        p.chunks.push_back(std::make_unique<char[]>(kChunk));
        p.cursor[cls] = p.chunks.back().get();
        p.end[cls] = p.cursor[cls] + kChunk;
    }
    void* out = p.cursor[cls];
    p.cursor[cls] += bytes;
    return out;
#endif
}

void release(void* ptr, std::size_t size) noexcept {
    if (!ptr) return;
#ifdef SEVEN_POOL_OFF
    ::operator delete(ptr);
#else
    // Must be the same test as in allocate, or a heap block would end up in a free list.
    if (size == 0 || size > kMaxPooled) {
        ::operator delete(ptr);
        return;
    }
    std::size_t cls = (size + kGrain - 1) / kGrain;
    auto* n = static_cast<FreeNode*>(ptr);
    n->next = pools().free[cls];
    pools().free[cls] = n;
#endif
}

} // namespace seven::pool
