// Counts heap allocations, so a test can show that a path allocates nothing once warm.
//
// Using it (calling AllocationCount or CountAllocations) pulls allocation_counter.cpp out of
// its static library into the test program, and that file replaces the global operator new
// and delete; test programs that never count keep the standard (sanitizer-checked) ones.
#pragma once

namespace cqtest {

// Calls of the global operator new (every form) so far in this program.
long AllocationCount();

// Allocations made while it lives: operator new, plus Bullet's allocator asking the system
// for memory (Bullet allocates through its own hooks, not operator new).
class CountAllocations {
  public:
    CountAllocations();
    long Count() const;

  private:
    long _newBefore;
    long _bulletBefore;
};

}  // namespace cqtest
