// Counts heap allocations made while a scope is open: the C++ operator new and Bullet's
// own allocator both report here. This header replaces the global operator new and
// delete, so include it from exactly one source file of a test program.
#pragma once

#include <LinearMath/btAlignedAllocator.h>

#include <cstdlib>
#include <new>

namespace engine::testing {

struct AllocationCount {
    static inline bool counting = false;
    static inline long count = 0;
};

// Allocations made while it lives.
class CountAllocations {
  public:
    CountAllocations() {
        AllocationCount::count = 0;
        AllocationCount::counting = true;
    }
    ~CountAllocations() { AllocationCount::counting = false; }
    long Count() const { return AllocationCount::count; }
};

inline void* CountedMalloc(size_t size) {
    if (AllocationCount::counting)
        ++AllocationCount::count;
    return std::malloc(size == 0 ? 1 : size);
}

inline void* CountedBulletAlloc(size_t size) {
    return CountedMalloc(size);
}
inline void CountedBulletFree(void* p) {
    std::free(p);
}

// Bullet's allocator is switched before any world exists.
inline const bool kBulletAllocatorHooked = [] {
    btAlignedAllocSetCustom(CountedBulletAlloc, CountedBulletFree);
    return true;
}();

}  // namespace engine::testing

void* operator new(size_t size) {
    void* p = engine::testing::CountedMalloc(size);
    if (p == nullptr)
        throw std::bad_alloc();
    return p;
}
void* operator new[](size_t size) {
    return operator new(size);
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    return engine::testing::CountedMalloc(size);
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    return engine::testing::CountedMalloc(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, size_t) noexcept {
    std::free(p);
}
