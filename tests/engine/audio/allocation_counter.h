// Counts heap allocations made through operator new in this test program, so tests can show
// that a path allocates nothing.
#pragma once

#include <cstddef>

namespace audio_test {

std::size_t AllocationCount();

}  // namespace audio_test
