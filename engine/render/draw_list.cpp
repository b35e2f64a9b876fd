// Submission lists for one view.
#include "engine/render/draw_list.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/geometric.hpp>

namespace engine {

// Gathers what one view draws. Meshes are listed one by one with a world-space sphere, while
// dynamic draws share one vertex and one index array and refer to them by first index and count,
// so Clear has to empty all four lists together. PackColor rounds to the nearest byte: 0.5 becomes
// 128.
glm::u8vec4 PackColor(glm::vec4 color) {
    glm::vec4 c = glm::clamp(color, 0.0f, 1.0f) * 255.0f + 0.5f;
    return {static_cast<uint8_t>(c.r), static_cast<uint8_t>(c.g), static_cast<uint8_t>(c.b),
            static_cast<uint8_t>(c.a)};
}

void DrawList::Clear() {
    _meshes.clear();
    _dynamics.clear();
    _vertices.clear();
    _indices.clear();
}

void DrawList::AddMesh(const GpuMesh& mesh, Material& material, const glm::mat4& model,
                       bool castShadows) {
    const Bounds& bounds = mesh.LocalBounds();
    glm::vec3 center = glm::vec3(model * glm::vec4(bounds.Center(), 1));
    // The largest axis scale bounds the sphere under any rotation.
    float scale = std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                            glm::length(glm::vec3(model[2]))});
    // Extents of (3, 4, 0) with a largest axis scale of 2 give a radius of 10.
    float radius = glm::length(bounds.Extents()) * scale;
    _meshes.push_back({&mesh, &material, model, glm::vec4(center, radius), castShadows});
}

DynamicVertex* DrawList::AddDynamic(Material& material, int vertexCount, int indexCount,
                                    uint32_t** indices, uint32_t* baseVertex, glm::vec3 center,
                                    int sortOrder) {
    // Offsets are taken before the arrays grow, so they name the first new slot. The pointers are
    // taken after both resizes, which may move the storage.
    auto firstVertex = static_cast<uint32_t>(_vertices.size());
    auto firstIndex = static_cast<uint32_t>(_indices.size());
    _vertices.resize(_vertices.size() + static_cast<size_t>(vertexCount));
    _indices.resize(_indices.size() + static_cast<size_t>(indexCount));
    _dynamics.push_back(
        {&material, firstIndex, static_cast<uint32_t>(indexCount), center, sortOrder});
    *indices = &_indices[firstIndex];
    *baseVertex = firstVertex;
    return &_vertices[firstVertex];
}

}  // namespace engine
