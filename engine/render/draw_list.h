// One camera's worth of things to draw, submitted by the scene each frame: meshes with a
// material and a model matrix, and dynamic geometry (lines, sprites) written straight into
// a vertex array. The lists keep their capacity between frames, so a steady scene submits
// without allocating.
#pragma once

#include <cstdint>
#include <glm/mat3x3.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

#include "engine/render/gpu_mesh.h"
#include "engine/render/material.h"

namespace engine {

struct DynamicVertex {
    glm::vec3 position{0};
    glm::vec3 normal{0, 1, 0};
    glm::vec2 uv{0};  // texture coordinates, v = 0 at the top row of the picture
    glm::u8vec4 color{255, 255, 255, 255};
};

struct MeshDraw {
    const GpuMesh* mesh = nullptr;
    Material* material = nullptr;
    glm::mat4 model{1};
    glm::vec4 sphere{0};  // world bounding sphere: centre, radius
    bool castShadows = true;
};

struct DynamicDraw {
    Material* material = nullptr;
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    glm::vec3 center{0};  // for back-to-front sorting
    int sortOrder = 0;    // surfaces without depth test: lower first, then back to front
};

// Packs a 0..1 colour for a vertex.
glm::u8vec4 PackColor(glm::vec4 color);

class DrawList {
  public:
    void Clear();

    // The mesh and material must live until the frame is drawn.
    void AddMesh(const GpuMesh& mesh, Material& material, const glm::mat4& model,
                 bool castShadows = true);

    // Reserves room for dynamic geometry drawn with `material` and returns its first
    // vertex. The caller fills `vertexCount` vertices and `indexCount` indices (at
    // *indices), each index being *baseVertex + the vertex's number. The pointers stay
    // valid until the next Add call.
    // Draws with equal view depth keep the order they were added in.
    DynamicVertex* AddDynamic(Material& material, int vertexCount, int indexCount,
                              uint32_t** indices, uint32_t* baseVertex, glm::vec3 center,
                              int sortOrder = 0);

    const std::vector<MeshDraw>& Meshes() const { return _meshes; }
    const std::vector<DynamicDraw>& Dynamics() const { return _dynamics; }
    const std::vector<DynamicVertex>& DynamicVertices() const { return _vertices; }
    const std::vector<uint32_t>& DynamicIndices() const { return _indices; }
    bool Empty() const { return _meshes.empty() && _dynamics.empty(); }

  private:
    std::vector<MeshDraw> _meshes;
    std::vector<DynamicDraw> _dynamics;
    std::vector<DynamicVertex> _vertices;
    std::vector<uint32_t> _indices;
};

}  // namespace engine
