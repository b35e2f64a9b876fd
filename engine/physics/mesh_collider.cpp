// Mesh collider geometry.
#include "engine/physics/mesh_collider.h"
#include "engine/core/type_of.h"

#include "engine/core/format.h"

namespace engine {

void MeshCollider::Validate(const MeshCollider& mesh, FieldProblems& problems) {
    if (mesh.vertices.empty())
        return;
    if (mesh.convex) {
        // Three points are the least accepted here, and the index list goes unchecked, so leftover
        // or broken triangles do not fail a convex mesh.
        if (mesh.vertices.size() < 3) {
            problems.Add("vertices", Format("a convex mesh needs at least 3 points, it has {0}",
                                            mesh.vertices.size()));
        }
        return;
    }
    // Seven indices are reported because 7 % 3 leaves 1. There is no return, so the range check
    // below still runs and one mesh can collect both problems.
    if (mesh.triangles.empty() || mesh.triangles.size() % 3 != 0) {
        problems.Add("triangles", Format("a triangle mesh needs whole triangles (indices in "
                                         "threes), it has {0} indices",
                                         mesh.triangles.size()));
    }
    for (uint32_t index : mesh.triangles) {
        if (index >= mesh.vertices.size()) {
            problems.Add("triangles", Format("triangle index {0} is past the mesh's {1} vertices",
                                             index, mesh.vertices.size()));
            // Only the first index out of range is reported; with 4 vertices, index 4 is already
            // past the end.
            return;
        }
    }
}

Collider::Geometry MeshCollider::GetGeometry() const {
    Geometry g;
    g.kind = convex ? ShapeKind::ConvexHull : ShapeKind::TriangleMesh;
    // These point at the collider's own lists, so comparing two Geometry values compares
    // addresses, not contents. An edit in place shows only through meshRevision: 4 vertices and 6
    // indices at revision 0 give 28 + 6 = 34.
    g.points = &vertices;
    g.indices = &triangles;
    // Scene data fills the lists before the collider wakes; the sizes catch most edits in
    // code as well, MarkMeshChanged the rest.
    g.meshRevision = _revision * 31u + static_cast<uint32_t>(vertices.size()) * 7u +
                     static_cast<uint32_t>(triangles.size());
    return g;
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::MeshCollider)
