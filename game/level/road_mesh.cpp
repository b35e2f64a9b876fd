// Road meshes: flat-shaded quads, each wound to face out of the solid it bounds.
#include "game/level/road_mesh.h"

#include <cmath>
#include <glm/geometric.hpp>

namespace game {

namespace {

using engine::MeshData;
using engine::MeshVertex;

constexpr float kMarkingWidth = 0.2f;
constexpr float kMarkingLift = 0.01f;  // clear of the surface, so it never flickers
constexpr float kDashLength = 3;
constexpr float kDashPeriod = 6;

// A quad a b c d (corners in order round it) facing OUTWARD: wound and lit that way
// whichever order the corners were given in.
void AddFacing(MeshData& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
               glm::vec3 outward) {
    glm::vec3 normal = glm::cross(b - a, c - a);
    const float area = glm::length(normal);
    if (!(area > 1e-8f))
        return;  // a sliver where a kerb or a skirt has no height
    normal /= area;
    if (glm::dot(normal, outward) < 0) {
        std::swap(b, d);
        normal = -normal;
    }
    mesh.AddQuad(MeshVertex{a, normal, {}}, MeshVertex{b, normal, {}}, MeshVertex{c, normal, {}},
                 MeshVertex{d, normal, {}});
}

glm::vec3 Across(const RoadFrame& frame, float offset) {
    return frame.position + frame.Right() * offset;
}

glm::vec3 AtHeight(glm::vec3 point, float y) {
    return {point.x, y, point.z};
}

// A wall along the road between OFFSETA and OFFSETB across it (OFFSETA nearer the centre),
// its top LIFT above the surface and its bottom at BASEY: top, both long sides, both ends.
void AddBand(MeshData& mesh, std::span<const RoadFrame> frames, float offsetA, float offsetB,
             float lift, float baseY) {
    const float outward = offsetB > offsetA ? 1.0f : -1.0f;
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const RoadFrame& f0 = frames[i];
        const RoadFrame& f1 = frames[i + 1];
        const glm::vec3 up(0, lift, 0);
        const glm::vec3 a0 = Across(f0, offsetA) + up, a1 = Across(f1, offsetA) + up;
        const glm::vec3 b0 = Across(f0, offsetB) + up, b1 = Across(f1, offsetB) + up;
        AddFacing(mesh, a0, a1, b1, b0, {0, 1, 0});
        const glm::vec3 sideA = -outward * (f0.Right() + f1.Right());
        AddFacing(mesh, a0, a1, AtHeight(a1, baseY), AtHeight(a0, baseY), sideA);
        AddFacing(mesh, b0, b1, AtHeight(b1, baseY), AtHeight(b0, baseY), -sideA);
    }
    const RoadFrame& first = frames.front();
    const RoadFrame& last = frames.back();
    const glm::vec3 up(0, lift, 0);
    for (const auto& [frame, outwards] :
         {std::pair{&first, -first.Forward()}, std::pair{&last, last.Forward()}}) {
        const glm::vec3 a = Across(*frame, offsetA) + up, b = Across(*frame, offsetB) + up;
        AddFacing(mesh, a, b, AtHeight(b, baseY), AtHeight(a, baseY), outwards);
    }
}

}  // namespace

MeshData BuildRoadSurface(std::span<const RoadFrame> frames, float halfWidth, float baseY) {
    MeshData mesh;
    if (frames.size() >= 2)
        AddBand(mesh, frames, -halfWidth, halfWidth, 0, baseY);
    return mesh;
}

MeshData BuildRoadKerbs(std::span<const RoadFrame> frames, float halfWidth, float kerbWidth,
                        float kerbHeight, float baseY) {
    MeshData mesh;
    if (frames.size() < 2)
        return mesh;
    AddBand(mesh, frames, -halfWidth, -halfWidth - kerbWidth, kerbHeight, baseY);
    AddBand(mesh, frames, halfWidth, halfWidth + kerbWidth, kerbHeight, baseY);
    return mesh;
}

MeshData BuildRoadMarking(std::span<const RoadFrame> frames) {
    MeshData mesh;
    const float half = kMarkingWidth / 2;
    const glm::vec3 lift(0, kMarkingLift, 0);
    for (size_t i = 0; i + 1 < frames.size(); ++i) {
        const RoadFrame& f0 = frames[i];
        const RoadFrame& f1 = frames[i + 1];
        if (std::fmod((f0.distance + f1.distance) / 2, kDashPeriod) >= kDashLength)
            continue;
        AddFacing(mesh, Across(f0, -half) + lift, Across(f1, -half) + lift, Across(f1, half) + lift,
                  Across(f0, half) + lift, {0, 1, 0});
    }
    return mesh;
}

}  // namespace game
