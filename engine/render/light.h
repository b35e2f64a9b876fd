// Light: a directional light (the sun: lights everything, casts the shadows), or a point
// or spot light (headlights, lamps) with a range. A light shines along its object's
// forward axis. Up to eight point and spot lights are drawn at once; the brightest
// enabled directional light is the sun.
//
// Scene data: {"type": "Light", "lightType": "Spot", "color": "#FFF2CC", "intensity": 2,
//              "range": 25, "spotAngle": 40}
#pragma once

#include <glm/vec4.hpp>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace engine {

class RenderModule;

enum class LightType { Directional, Point, Spot };

template <>
struct EnumNames<LightType> {
    static constexpr std::pair<LightType, const char*> values[] = {
        {LightType::Directional, "Directional"},
        {LightType::Point, "Point"},
        {LightType::Spot, "Spot"},
    };
};

class Light : public Behaviour {
  public:
    LightType lightType = LightType::Directional;
    glm::vec4 color{1.0f, 0.96f, 0.88f, 1};
    float intensity = 1;
    float range = 10;      // point and spot: metres to where the light fades out
    float spotAngle = 30;  // spot: full cone angle, degrees
    bool shadows = true;   // directional: casts the shadow map
    float shadowStrength = 0.65f;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Light>& r);
    // Numbers a light cannot shine with: a negative intensity, a point or spot range not
    // above 0, a spot cone outside (0, 180) degrees, a shadow strength outside [0, 1]. The
    // loader refuses such data; a light set up in code logs it when it wakes.
    static void Validate(const Light& light, FieldProblems& problems);

  private:
    RenderModule* _module = nullptr;
};

}  // namespace engine
