// Shapes of rotation, jump and punch tweens.
#include "engine/tween/tween_shapes.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kPi = 3.14159265358979f;
}

glm::quat RotateShortest(const glm::quat& from, const glm::quat& to, float t) {
    glm::quat delta = to * glm::inverse(from);
    if (delta.w < 0) {
        delta = -delta;  // the same rotation, the short way round
    }
    const float sinHalf = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
    if (sinHalf < 1e-6f) {
        return from;
    }
    const float angle = 2 * std::atan2(sinHalf, delta.w);
    const glm::vec3 axis = glm::vec3(delta.x, delta.y, delta.z) / sinHalf;
    return glm::normalize(glm::angleAxis(angle * t, axis) * from);
}

float JumpArc(float t, int jumps) {
    const int n = std::max(1, jumps);
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(n);
    float s = x - std::floor(x);
    if (x >= static_cast<float>(n)) {
        s = 0;  // landed
    }
    return 4 * s * (1 - s);
}

float PunchWave(float t, int vibrato, float elasticity) {
    const int n = std::max(1, vibrato);
    const float x = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(n);
    const int swing = std::min(static_cast<int>(x), n - 1);
    const float within = x - static_cast<float>(swing);
    // Each half swing is a sine hump; they shrink linearly and alternate sides.
    const float size = static_cast<float>(n - swing) / static_cast<float>(n);
    const float side = swing % 2 == 0 ? 1.0f : -std::clamp(elasticity, 0.0f, 1.0f);
    return std::sin(kPi * within) * size * side;
}

}  // namespace engine
