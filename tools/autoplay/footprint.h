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

// False for a collider whose shape it cannot read (it is then not judged at all). A long
// box (or the box around a mesh) is judged in PIECES pieces along its longer side, PIECE
// being one of them, so a quay edge beside a bending road reads as the strip it is rather
// than the box around its corners.
bool FootprintOf(const engine::Collider& collider, Footprint* out, int piece = 0, int pieces = 1);
// How many pieces of at most LENGTH m a collider is judged in (1 for round shapes).
int PiecesOf(const engine::Collider& collider, float length);

}  // namespace autoplay
