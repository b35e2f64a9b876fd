// Footprint: where a collider stands on the ground, as a player judges a thing in the way:
// the corners of its shape seen from above (box, sphere, capsule, or the box around a
// mesh) and the heights it spans. Computed from the collider's shape and its transform;
// allocates nothing.
#pragma once

#include <array>

#include <glm/vec2.hpp>

namespace engine {
class Collider;
}

namespace autoplay {

struct Footprint {
    std::array<glm::vec2, 8> points{};  // ground points (x, z) of the shape's outline
    int count = 0;
    float radius = 0;           // m around every point (spheres and capsules)
    float bottom = 0, top = 0;  // world heights
};

// False for a collider whose shape it cannot read (it is then not judged at all).
bool FootprintOf(const engine::Collider& collider, Footprint* out);

}  // namespace autoplay
