// CPU mesh helpers and validation of meshes built from arrays.
#include "engine/render/mesh_data.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/format.h"

namespace engine {

// Builds and checks triangle meshes held as a vertex list plus an index list with three entries
// per triangle. MeshFromArrays turns plain arrays into a mesh, refusing bad input before anything
// is built, and calls RecalculateNormals when no normals came with it. AddQuad and AddTriangle
// append geometry with fresh vertices. ComputeBounds and RecalculateNormals read positions as they
// stand, so both need calling again after positions change.
Bounds MeshData::ComputeBounds() const {
    Bounds bounds;
    // An empty mesh gives the default bounds, a zero-sized box at the origin.
    if (vertices.empty())
        return bounds;
    // Starting from the first vertex, not from zero, keeps the origin out of the box of a mesh
    // that lies away from it.
    bounds.min = bounds.max = vertices[0].position;
    for (const MeshVertex& v : vertices) {
        bounds.min = glm::min(bounds.min, v.position);
        bounds.max = glm::max(bounds.max, v.position);
    }
    return bounds;
}

// Sums the face normals at each vertex, then scales the sums to length one. The indices are used
// unchecked, so they must already name existing vertices.
void MeshData::RecalculateNormals() {
    for (MeshVertex& v : vertices)
        v.normal = glm::vec3(0);
    // Testing i + 2 leaves out an incomplete last triangle and also copes with an empty list.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        MeshVertex& a = vertices[indices[i]];
        MeshVertex& b = vertices[indices[i + 1]];
        MeshVertex& c = vertices[indices[i + 2]];
        // Unnormalised: larger triangles weigh more.
        glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        a.normal += n;
        b.normal += n;
        c.normal += n;
    }
    for (MeshVertex& v : vertices) {
        float length = glm::length(v.normal);
        // Vertices in no triangle, or only in triangles without area, have a sum near zero; they
        // point up instead of being divided by zero.
        v.normal = length > 1e-12f ? v.normal / length : glm::vec3(0, 1, 0);
    }
}

void MeshData::AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                       const MeshVertex& d) {
    // New indices count from the present vertex total: with 4 vertices already there, the quad
    // adds 4, 5, 6 and 4, 6, 7.
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    vertices.push_back(d);
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// The corners are not merged with equal vertices already present, so RecalculateNormals shades
// such a triangle flat.
void MeshData::AddTriangle(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c) {
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    indices.insert(indices.end(), {base, base + 1, base + 2});
}

bool MeshFromArrays(std::span<const glm::vec3> positions, std::span<const glm::vec3> normals,
                    std::span<const glm::vec2> uvs, std::span<const int> triangles, MeshData* out,
                    std::string* error) {
    // Lets a check report and return false in one statement; the message is dropped when the
    // caller passes no error string.
    auto fail = [&](std::string message) {
        if (error != nullptr)
            *error = std::move(message);
        return false;
    };
    if (positions.empty())
        return fail("the mesh has no vertices");
    if (triangles.empty())
        return fail("the mesh has no triangles");
    if (triangles.size() % 3 != 0) {
        return fail(
            Format("the triangle list has {0} indices, not a multiple of three", triangles.size()));
    }
    if (!normals.empty() && normals.size() != positions.size()) {
        return fail(Format("{0} normals for {1} vertices; give one per vertex or none",
                           normals.size(), positions.size()));
    }
    if (!uvs.empty() && uvs.size() != positions.size()) {
        return fail(Format("{0} texture coordinates for {1} vertices; give one per vertex or none",
                           uvs.size(), positions.size()));
    }
    // This must run before RecalculateNormals, which indexes the vertices without checking. With 3
    // positions the valid numbers are 0 to 2.
    for (size_t i = 0; i < triangles.size(); ++i) {
        if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= positions.size()) {
            return fail(Format("triangle index {0} (entry {1}) names no vertex; there are {2}",
                               triangles[i], i, positions.size()));
        }
    }
    for (size_t i = 0; i < positions.size(); ++i) {
        const glm::vec3& p = positions[i];
        if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z)) {
            return fail(Format("vertex {0} is not a finite position", i));
        }
    }
    // Built in a local, so *out keeps its old content if a normal is refused below.
    MeshData mesh;
    mesh.vertices.resize(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) {
        mesh.vertices[i].position = positions[i];
        if (!uvs.empty())
            mesh.vertices[i].uv = uvs[i];
    }
    mesh.indices.assign(triangles.begin(), triangles.end());
    if (normals.empty()) {
        mesh.RecalculateNormals();
    } else {
        for (size_t i = 0; i < normals.size(); ++i) {
            float length = glm::length(normals[i]);
            // Written as a negated test so that a NaN length is refused too.
            if (!(length > 1e-6f) || !std::isfinite(length)) {
                return fail(Format("normal {0} has no direction", i));
            }
            mesh.vertices[i].normal = normals[i] / length;
        }
    }
    *out = std::move(mesh);
    return true;
}

}  // namespace engine
