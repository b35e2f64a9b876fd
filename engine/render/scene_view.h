// What the scene hands the renderer each frame, as plain data: the camera to draw from,
// the lights and the environment (sky, ambient, fog). The renderer never sees a game
// object; components fill these structs.
#pragma once

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <utility>

#include "engine/render/camera_math.h"
#include "engine/render/material.h"

namespace engine {

enum class ClearMode {
    Skybox,      // the environment's sky (gradient material or sky colour)
    SolidColor,  // the camera's background colour
    DepthOnly,   // keep colour, clear depth: a camera drawn over another
    Nothing,
};

enum class FogMode { Linear, Exponential, ExponentialSquared };

template <class E>
struct EnumNames;
template <>
struct EnumNames<ClearMode> {
    static constexpr std::pair<ClearMode, const char*> values[] = {
        {ClearMode::Skybox, "Skybox"},
        {ClearMode::SolidColor, "SolidColor"},
        {ClearMode::DepthOnly, "Depth"},
        {ClearMode::Nothing, "Nothing"},
    };
};
template <>
struct EnumNames<FogMode> {
    static constexpr std::pair<FogMode, const char*> values[] = {
        {FogMode::Linear, "Linear"},
        {FogMode::Exponential, "Exponential"},
        {FogMode::ExponentialSquared, "ExponentialSquared"},
    };
};

struct CameraView {
    CameraProjection projection;
    ClearMode clear = ClearMode::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1};
    uint32_t cullingMask = 0xFFFFFFFFu;  // layers drawn: bit n = layer n
};

struct DirectionalLight {
    bool enabled = true;
    glm::vec3 direction{0.3f, -0.8f, 0.5f};  // the way the light travels
    glm::vec3 color{1.0f, 0.96f, 0.88f};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowStrength = 0.65f;  // 0 = no darkening, 1 = ambient only in shadow
};

enum class LocalLightKind { Point, Spot };

struct LocalLight {
    LocalLightKind kind = LocalLightKind::Point;
    glm::vec3 position{0};
    glm::vec3 direction{0, 0, 1};  // spot lights
    glm::vec3 color{1};
    float intensity = 1;
    float range = 10;
    float spotAngle = 45;  // full cone angle, degrees
};

struct Environment {
    // Sky: the skybox material's gradient when set (Shading::Skybox), else a flat colour.
    MaterialRef skybox;
    glm::vec4 skyColor{0.55f, 0.75f, 0.95f, 1};
    // Ambient light: the sky colour from above, the ground colour from below, mixed by
    // the surface's facing (a flat ambient when both are equal).
    glm::vec4 ambientSkyColor{0.55f, 0.60f, 0.68f, 1};
    glm::vec4 ambientGroundColor{0.35f, 0.33f, 0.30f, 1};
    float ambientIntensity = 1;
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    glm::vec4 fogColor{0.75f, 0.82f, 0.88f, 1};
    float fogDensity = 0.01f;
    float fogStartDistance = 30;
    float fogEndDistance = 150;
    float shadowDistance = 60;  // shadows are drawn this far from the camera
};

constexpr int kMaxLocalLights = 8;

struct LightSet {
    DirectionalLight sun;
    std::array<LocalLight, kMaxLocalLights> local{};
    int localCount = 0;
    // Adds a point or spot light; beyond the limit the light is ignored (returns false).
    bool Add(const LocalLight& light) {
        if (localCount >= kMaxLocalLights)
            return false;
        local[localCount++] = light;
        return true;
    }
};

}  // namespace engine
