// Counts heap allocations made while a scope is open: the C++ operator new, and Bullet's
// allocator going to the system. This header replaces the global operator new and delete,
// so include it from exactly one source file of a test program.
#pragma once

#include "engine/physics/bullet_memory.h"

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
    CountAllocations() : _bulletBefore(BulletMemory::SystemAllocations()) {
        AllocationCount::count = 0;
        AllocationCount::counting = true;
    }
    ~CountAllocations() { AllocationCount::counting = false; }
    long Count() const {
        return AllocationCount::count + BulletMemory::SystemAllocations() - _bulletBefore;
    }

  private:
    long _bulletBefore;
};

inline void* CountedMalloc(size_t size) {
    if (AllocationCount::counting)
        ++AllocationCount::count;
    return std::malloc(size == 0 ? 1 : size);
}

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
