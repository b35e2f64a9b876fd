// Replaces the global operator new/delete family with malloc/free versions that count
// allocations. Every form is replaced, so no pointer is ever freed by an allocator other than
// the one that made it.
#include "support/allocation/allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/physics/bullet_memory.h"

namespace {

// Any thread may allocate, hence the atomic. It is initialised at compile time, so it is ready
// even for allocations made by the constructors of other globals.
std::atomic<long> gAllocations{0};

// Counts the request before making it, so a failed one is counted too. Relaxed order is enough
// because the number guards no other data. A request for 0 bytes asks for 1, since malloc(0) may
// return null, which would look like being out of memory.
void* Allocate(std::size_t size) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size))
        return memory;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    gAllocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // The size is rounded up to a multiple of the alignment, as aligned_alloc expects: 40 bytes at
    // 32 become (40 + 31) / 32 * 32 = 64. A size of 0 stays 0 here and is raised to one full
    // alignment below.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* memory = std::aligned_alloc(align, rounded == 0 ? align : rounded))
        return memory;
    throw std::bad_alloc();
}

}  // namespace

namespace cqtest {

long AllocationCount() {
    return gAllocations.load(std::memory_order_relaxed);
}

// The program-wide totals are never reset; each counter remembers where they stood, so counters
// may overlap or nest.
CountAllocations::CountAllocations()
    : _newBefore(AllocationCount()), _bulletBefore(engine::BulletMemory::SystemAllocations()) {}

// Adds the growth of both totals since construction. If new went from 100 to 103 and Bullet from 7
// to 8, the result is 4. It can be asked repeatedly, and it includes allocations by other threads.
long CountAllocations::Count() const {
    return AllocationCount() - _newBefore + engine::BulletMemory::SystemAllocations() -
           _bulletBefore;
}

}  // namespace cqtest

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
// The exception has to be turned into null here, because one leaving a noexcept function would end
// the program.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return AllocateAligned(size, alignment);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, alignment);
    } catch (...) {
        return nullptr;
    }
}

// Releasing is not counted. Memory from malloc and from aligned_alloc both goes back through free,
// so the size and alignment passed to the other forms can be ignored.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
// The nothrow forms of delete are called by the language itself, when a constructor throws inside
// a nothrow new expression.
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
