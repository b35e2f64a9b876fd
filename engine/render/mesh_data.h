// Triangle meshes on the CPU side: vertices with normals and texture coordinates plus a
// triangle index list. Procedural shapes and meshes from scene data are built here, then
// uploaded by GpuMesh.
//
// Winding: seen from outside, a front face runs clockwise on screen, which in our
// left-handed space means cross(b - a, c - a) points out of the surface, along the normal.
#pragma once

#include <cstdint>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    glm::vec2 uv{0};
};

struct Bounds {
    glm::vec3 min{0};
    glm::vec3 max{0};
    glm::vec3 Center() const { return (min + max) * 0.5f; }
    glm::vec3 Extents() const { return (max - min) * 0.5f; }
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle

    int TriangleCount() const { return static_cast<int>(indices.size() / 3); }
    Bounds ComputeBounds() const;
    // Smooth normals from the triangles (area weighted), for data without normals.
    void RecalculateNormals();

    // Appends a quad whose corners run counter-clockwise around `normal` in the sense of
    // the winding rule above (a, b, c, d with cross(b - a, c - a) along the normal).
    void AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                 const MeshVertex& d);
    void AddTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c);
};

// Builds a mesh from plain arrays as scene data or code supplies them. `normals` and
// `uvs` may be empty (normals are then computed, uvs are zero); otherwise they must have
// one entry per position. Every index must name a position, and the index count must be a
// multiple of three. Returns false with a message saying what is wrong.
bool MeshFromArrays(std::span<const glm::vec3> positions, std::span<const glm::vec3> normals,
                    std::span<const glm::vec2> uvs, std::span<const int> triangles, MeshData* out,
                    std::string* error);

}  // namespace engine
