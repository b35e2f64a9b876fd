// The one seeded random source of a run (--seed). Deterministic across platforms:
// a fixed generator and our own mapping to ranges.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);

    // [min, max) for integers (min when max <= min), [min, max] for floats.
    int Range(int min, int max);
    float Range(float min, float max);
    float Value();  // [0, 1]
    glm::vec2 InsideUnitCircle();

  private:
    uint64_t Next();
    uint64_t _state[2];
};

}  // namespace engine
