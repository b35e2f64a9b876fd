// Virtual camera maths: exponential damping and gradient-noise shake.
#include "engine/render/virtual_camera.h"

#include <cmath>

namespace engine {
namespace {

// ln(100): after dampTime seconds 1% of the gap is left.
constexpr float kLn100 = 4.60517f;

// Position and angle reach of a shake of amplitude 1.
constexpr float kShakeMetres = 0.1f;
constexpr float kShakeDegrees = 1.0f;

std::uint32_t Hash(std::uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}

// Slope in [-1, 1] at lattice point i of stream `seed`.
float Gradient(std::int32_t i, std::uint32_t seed) {
    const std::uint32_t h = Hash(static_cast<std::uint32_t>(i) * 0x9E3779B9U ^ Hash(seed));
    return static_cast<float>(h & 0xFFFFFF) / static_cast<float>(0x7FFFFF) - 1.0f;
}

}  // namespace

float DampFraction(float dampTime, float dt) {
    if (!(dampTime > 0)) {
        return 1;
    }
    if (!(dt > 0)) {
        return 0;
    }
    return 1 - std::exp(-kLn100 * dt / dampTime);
}

glm::vec3 Damp(glm::vec3 current, glm::vec3 target, glm::vec3 dampTime, float dt) {
    for (int axis = 0; axis < 3; ++axis) {
        current[axis] += (target[axis] - current[axis]) * DampFraction(dampTime[axis], dt);
    }
    return current;
}

float SmoothNoise(float x, std::uint32_t seed) {
    const float cell = std::floor(x);
    const auto i = static_cast<std::int32_t>(cell);
    const float f = x - cell;
    const float a = Gradient(i, seed) * f;
    const float b = Gradient(i + 1, seed) * (f - 1);
    const float s = f * f * f * (f * (f * 6 - 15) + 10);  // smootherstep
    // Two slopes of magnitude at most 1 meet at most 0.5 away: scale to about [-1, 1].
    return (a + (b - a) * s) * 2.0f;
}

NoiseOffset CameraNoise(float time, float amplitude, float frequency, std::uint32_t seed) {
    NoiseOffset out;
    if (amplitude == 0 || !std::isfinite(amplitude) || !std::isfinite(frequency)) {
        return out;
    }
    const float x = time * frequency;
    for (int axis = 0; axis < 3; ++axis) {
        const auto a = static_cast<std::uint32_t>(axis);
        out.position[axis] = SmoothNoise(x, seed * 7 + a) * amplitude * kShakeMetres;
        out.angles[axis] = SmoothNoise(x, seed * 7 + 3 + a) * amplitude * kShakeDegrees;
    }
    return out;
}

}  // namespace engine
