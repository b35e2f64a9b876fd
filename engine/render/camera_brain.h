// The camera brain: takes the live virtual camera and blends the main camera's pose from
// the previous one to it. This file holds the blend maths.
#pragma once

#include <optional>
#include <string_view>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace engine {

// What a camera shows: where it is, where it looks, how wide (vertical, degrees).
struct CameraPose {
    glm::vec3 position{0};
    glm::quat rotation{1, 0, 0, 0};
    float fieldOfView = 60;
};

enum class CameraBlendStyle { Cut, EaseInOut, EaseIn, EaseOut, Linear };

// How the brain moves from one live camera to the next.
struct CameraBlend {
    CameraBlendStyle style = CameraBlendStyle::EaseInOut;
    float duration = 2;  // seconds
};

// Weight of the new camera `elapsed` seconds into a blend: 0 at the start, 1 when done.
float BlendWeight(const CameraBlend& blend, float elapsed);

// Position and field of view interpolated, rotation along the shortest arc.
CameraPose BlendPoses(const CameraPose& from, const CameraPose& to, float weight);

std::optional<CameraBlendStyle> ParseBlendStyle(std::string_view name);

}  // namespace engine
