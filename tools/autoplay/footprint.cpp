// The ground outline of a box, sphere, capsule or mesh collider.
#include "tools/autoplay/footprint.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>
#include <glm/vec3.hpp>

#include "engine/core/transform.h"
#include "engine/physics/collider.h"
#include "engine/physics/mesh_collider.h"
#include "engine/physics/primitive_colliders.h"

namespace autoplay {

namespace {

// The eight corners of the box CENTRE +- HALF in COLLIDER's own space, seen from above.
void BoxCorners(const engine::Collider& collider, glm::vec3 centre, glm::vec3 half,
                Footprint* out) {
    out->count = 0;
    // The bounds start inside out, so the first corner replaces both.
    out->bottom = 1e30f;
    out->top = -1e30f;
    // The three low bits of i choose the sign on x, y and z: i = 5 (binary 101) gives +x, -y, +z.
    // The eight corners exactly fill the points array.
    for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner =
            centre + glm::vec3((i & 1) ? half.x : -half.x, (i & 2) ? half.y : -half.y,
                               (i & 4) ? half.z : -half.z);
        // Each corner is transformed by itself, so turning, tilting and scaling all show in the
        // result. The points come in bit order, not in order around the outline.
        const glm::vec3 world = collider.transform->TransformPoint(corner);
        out->points[out->count++] = {world.x, world.z};
        out->bottom = std::min(out->bottom, world.y);
        out->top = std::max(out->top, world.y);
    }
}

// The piece PIECE of PIECES of the box CENTRE +- HALF along its longer horizontal side.
void BoxPiece(const engine::Collider& collider, glm::vec3 centre, glm::vec3 half, int piece,
              int pieces, Footprint* out) {
    const glm::vec3 scale = glm::abs(collider.transform->LossyScale());
    // The sides are compared at world scale, since scaling can swap them: halves of 1 and 3 with
    // scales 4 and 1 give 4 against 3, so x is cut. A tie also goes to x.
    const int axis = half.x * scale.x >= half.z * scale.z ? 0 : 2;
    // The cut is made in the collider's own space, so the pieces turn with it. A half of 6 in 3
    // pieces gives a step of 4, centres at -4, 0 and 4 from the middle, and a half of 2 for each.
    const float step = 2 * half[axis] / static_cast<float>(pieces);
    centre[axis] += -half[axis] + step * (static_cast<float>(piece) + 0.5f);
    half[axis] = step * 0.5f;
    BoxCorners(collider, centre, half, out);
}

// The box around a mesh collider's points, in its own space.
bool MeshBox(const engine::MeshCollider& mesh, glm::vec3* centre, glm::vec3* half) {
    // An empty mesh has no first vertex to start the bounds from, so this must come before
    // front().
    if (mesh.vertices.empty())
        return false;
    glm::vec3 low = mesh.vertices.front(), high = low;
    for (const glm::vec3& v : mesh.vertices) {
        low = glm::min(low, v);
        high = glm::max(high, v);
    }
    *centre = (low + high) * 0.5f + mesh.center;
    *half = (high - low) * 0.5f;
    return true;
}

// Round shapes keep a single radius under uneven scaling by taking the largest axis: scales 1, 2
// and 3 turn a radius of 0.5 into 1.5. Signs are dropped, so a mirrored object gets no negative
// radius.
float LargestScale(const engine::Collider& collider) {
    const glm::vec3 s = collider.transform->LossyScale();
    return std::max({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
}

}  // namespace

// The count goes to FootprintOf as PIECES, with PIECE running from 0 to one less. Both measure the
// longer side the same way, so the pieces match. LENGTH must be above zero.
int PiecesOf(const engine::Collider& collider, float length) {
    glm::vec3 centre{0}, half{0};
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider))
        half = box->size * 0.5f;
    else if (const auto* mesh = dynamic_cast<const engine::MeshCollider*>(&collider);
             mesh == nullptr || !MeshBox(*mesh, &centre, &half))
        return 1;
    const glm::vec3 scale = glm::abs(collider.transform->LossyScale());
    const float longest = 2 * std::max(half.x * scale.x, half.z * scale.z);
    // Rounding up keeps a piece within LENGTH: 25 m at 10 m gives 3 pieces. A box with no extent
    // would give 0 and is raised to 1; past the cap of 1000 the pieces grow longer instead.
    return std::clamp(static_cast<int>(std::ceil(longest / length)), 1, 1000);
}

bool FootprintOf(const engine::Collider& collider, Footprint* out, int piece, int pieces) {
    *out = Footprint{};
    // The cut divides by this count, so zero or less is treated as one whole piece.
    pieces = std::max(pieces, 1);
    if (const auto* box = dynamic_cast<const engine::BoxCollider*>(&collider)) {
        BoxPiece(collider, box->center, box->size * 0.5f, piece, pieces, out);
        return true;
    }
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        const glm::vec3 at = collider.transform->TransformPoint(sphere->center);
        out->radius = sphere->radius * LargestScale(collider);
        out->points[0] = {at.x, at.z};
        out->count = 1;
        out->bottom = at.y - out->radius;
        out->top = at.y + out->radius;
        return true;
    }
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
        glm::vec3 axis(0.0f);
        axis[std::clamp(capsule->direction, 0, 2)] = 1;
        const float scale = LargestScale(collider);
        // This is the distance from the middle to each cap's centre: height 4 and radius 1 give 1.
        // A capsule no taller than its two caps gives 0, so both points fall together and it reads
        // as a sphere.
        const float reach = std::max(0.0f, capsule->height * 0.5f - capsule->radius);
        // The ends go through the transform, so a lying capsule gives two separate ground points,
        // while an upright one gives the same point twice.
        const glm::vec3 a = collider.transform->TransformPoint(capsule->center + axis * reach);
        const glm::vec3 b = collider.transform->TransformPoint(capsule->center - axis * reach);
        out->radius = capsule->radius * scale;
        out->points[0] = {a.x, a.z};
        out->points[1] = {b.x, b.z};
        out->count = 2;
        out->bottom = std::min(a.y, b.y) - out->radius;
        out->top = std::max(a.y, b.y) + out->radius;
        return true;
    }
    if (const auto* mesh = dynamic_cast<const engine::MeshCollider*>(&collider)) {
        glm::vec3 centre{0}, half{0};
        // With no vertices there is no box to judge; the footprint stays as reset above, with a
        // count of 0.
        if (!MeshBox(*mesh, &centre, &half))
            return false;
        BoxPiece(collider, centre, half, piece, pieces, out);
        return true;
    }
    return false;
}

}  // namespace autoplay
