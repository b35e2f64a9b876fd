/*
 * A seeded generator: equal seeds give equal sequences, as long as the calls come in the same
 * order.
 */
#include "engine/core/random.h"

#include <cmath>

namespace engine {

namespace {
// Advances x itself, so the two calls in Seed fill the state with different words.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}
}  // namespace

void Random::Seed(uint64_t seed) {
    _state[0] = SplitMix(seed);
    _state[1] = SplitMix(seed);
}

// xorshift128+
uint64_t Random::Next() {
    uint64_t s1 = _state[0];
    const uint64_t s0 = _state[1];
    _state[0] = s0;
    s1 ^= s1 << 23;
    _state[1] = s1 ^ s0 ^ (s1 >> 17) ^ (s0 >> 26);
    return _state[1] + s0;
}

int Random::Range(int min, int max) {
    // An empty or reversed range gives min and uses up no random number.
    if (max <= min)
        return min;
    // Widened first because the difference can overflow an int: -2000000000 to 2000000000 spans
    // 4000000000. The result stays below max.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
    return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

float Random::Value() {
    // Keeps the top 24 bits, which a float holds exactly, so the result never rounds up to 1.
    return static_cast<float>((Next() >> 40) / double(1ULL << 24));
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

glm::vec2 Random::InsideUnitCircle() {
    float angle = Range(0.0f, 6.28318530718f);
    // The square root spreads points evenly by area: a quarter of them fall within radius 0.5,
    // which is a quarter of the disc.
    float radius = std::sqrt(Value());
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

}  // namespace engine
