// Mesh collider geometry.
#include "engine/physics/mesh_collider.h"
#include "engine/core/type_of.h"

namespace engine {

Collider::Geometry MeshCollider::GetGeometry() const {
    Geometry g;
    g.kind = convex ? ShapeKind::ConvexHull : ShapeKind::TriangleMesh;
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
