// Free lists per power-of-two size class, from 32 bytes to 64 KiB; larger blocks go
// straight to malloc. Each block carries a 16-byte header naming its class.
#include "engine/physics/bullet_memory.h"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

constexpr int kClassCount = 12;  // 32 B .. 64 KiB
constexpr size_t kHeader = 16;
constexpr uint32_t kLarge = 0xFFFFFFFFu;

struct FreeBlock {
    FreeBlock* next;
};

struct Pools {
    std::array<FreeBlock*, kClassCount> free{};
    long systemAllocations = 0;
};

Pools& State() {
    static Pools pools;
    return pools;
}

int ClassOf(size_t total) {
    size_t size = 32;
    for (int c = 0; c < kClassCount; ++c, size <<= 1) {
        if (total <= size)
            return c;
    }
    return -1;
}

void* Allocate(size_t size) {
    Pools& pools = State();
    const size_t total = size + kHeader;
    const int c = ClassOf(total);
    unsigned char* block = nullptr;
    if (c >= 0 && pools.free[c] != nullptr) {
        block = reinterpret_cast<unsigned char*>(pools.free[c]);
        pools.free[c] = pools.free[c]->next;
    } else {
        ++pools.systemAllocations;
        block = static_cast<unsigned char*>(std::malloc(c >= 0 ? size_t{32} << c : total));
        if (block == nullptr)
            return nullptr;
    }
    *reinterpret_cast<uint32_t*>(block) = c >= 0 ? static_cast<uint32_t>(c) : kLarge;
    return block + kHeader;
}

void Release(void* memory) {
    if (memory == nullptr)
        return;
    unsigned char* block = static_cast<unsigned char*>(memory) - kHeader;
    const uint32_t c = *reinterpret_cast<uint32_t*>(block);
    if (c == kLarge) {
        std::free(block);
        return;
    }
    Pools& pools = State();
    auto* node = reinterpret_cast<FreeBlock*>(block);
    node->next = pools.free[c];
    pools.free[c] = node;
}

// Before main, so every block Bullet ever hands out comes from here.
[[maybe_unused]] const bool kInstalled = [] {
    btAlignedAllocSetCustom(Allocate, Release);
    return true;
}();

}  // namespace

long BulletMemory::SystemAllocations() {
    return State().systemAllocations;
}

}  // namespace engine
