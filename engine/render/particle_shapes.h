// Where a new particle starts and which way it flies, in the emitter's own space, for
// each emitter shape. Pure functions of the settings and a random source, so emission is
// reproducible from a seed.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/random.h"
#include "engine/render/particle_settings.h"

namespace engine {

struct EmitterShape {
    ParticleShape shape = ParticleShape::Cone;
    float radius = 0.5f;           // sphere radius, cone base radius (metres)
    float angle = 25;              // cone half-angle from the forward axis (degrees)
    glm::vec3 boxSize{1, 1, 1};    // box edges (metres)
    bool randomDirection = false;  // every shape flies in any direction
};

struct EmissionPoint {
    glm::vec3 position{0};
    glm::vec3 direction{0, 0, 1};  // unit length
};

EmissionPoint SampleEmission(const EmitterShape& shape, Random& random);

// A uniformly random unit vector.
glm::vec3 RandomDirection(Random& random);

}  // namespace engine
