// Emitter shapes: uniform sampling of spheres, cone bases and boxes.
#include "engine/render/particle_shapes.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

namespace engine {

glm::vec3 RandomDirection(Random& random) {
    // Uniform height and angle around the axis give a uniform spread over the sphere.
    float z = random.Range(-1.0f, 1.0f);
    float around = random.Range(0.0f, glm::two_pi<float>());
    float ring = std::sqrt(std::max(0.0f, 1 - z * z));
    return {ring * std::cos(around), ring * std::sin(around), z};
}

EmissionPoint SampleEmission(const EmitterShape& shape, Random& random) {
    EmissionPoint point;
    switch (shape.shape) {
        case ParticleShape::Point:
            point.direction = RandomDirection(random);
            break;
        case ParticleShape::Sphere: {
            point.direction = RandomDirection(random);
            // The cube root spreads starts evenly through the volume, not bunched inward.
            point.position = point.direction * (shape.radius * std::cbrt(random.Value()));
            break;
        }
        case ParticleShape::Cone: {
            glm::vec2 base = random.InsideUnitCircle() * shape.radius;
            point.position = {base.x, base.y, 0};
            float half = glm::radians(std::clamp(shape.angle, 0.0f, 180.0f));
            // Uniform over the cap of directions within the half-angle.
            float cosine = random.Range(std::cos(half), 1.0f);
            float sine = std::sqrt(std::max(0.0f, 1 - cosine * cosine));
            float around = random.Range(0.0f, glm::two_pi<float>());
            point.direction = {sine * std::cos(around), sine * std::sin(around), cosine};
            break;
        }
        case ParticleShape::Box:
            point.position = {random.Range(-0.5f, 0.5f) * shape.boxSize.x,
                              random.Range(-0.5f, 0.5f) * shape.boxSize.y,
                              random.Range(-0.5f, 0.5f) * shape.boxSize.z};
            point.direction = {0, 0, 1};
            break;
    }
    if (shape.randomDirection)
        point.direction = RandomDirection(random);
    return point;
}

}  // namespace engine
