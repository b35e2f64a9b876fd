// A collider made of a mesh: convex (a hull around the points, may move with a body) or
// not (the triangles themselves, for static level geometry).
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class MeshCollider : public Collider {
  public:
    bool convex = false;
    std::vector<glm::vec3> vertices;
    std::vector<uint32_t> triangles;  // three vertex indices per triangle; unused when convex

    // Call after changing vertices or triangles in code, so the shape is rebuilt.
    void MarkMeshChanged() { ++_revision; }

    static void Reflect(Reflector<MeshCollider>& r) {
        r.Inherit<Collider>()
            .Field("convex", &MeshCollider::convex)
            .Field("vertices", &MeshCollider::vertices)
            .Field("triangles", &MeshCollider::triangles)
            .Check(&MeshCollider::Validate);
    }
    // Scene data checks: a hull needs three points, a triangle mesh whole triangles over
    // its own vertices. An empty mesh is allowed (filled in later by code).
    static void Validate(const MeshCollider& mesh, FieldProblems& problems);

  protected:
    Geometry GetGeometry() const override;
    bool IsEmpty() const override { return vertices.empty(); }

  private:
    uint32_t _revision = 0;
};

}  // namespace engine
