// Geometry of the primitive colliders; the physics module turns it into world shapes.
#include "engine/physics/primitive_colliders.h"
#include "engine/core/type_of.h"

namespace engine {

Collider::Geometry BoxCollider::GetGeometry() const {
    Geometry g;
    g.kind = ShapeKind::Box;
    g.size = size;
    return g;
}

Collider::Geometry SphereCollider::GetGeometry() const {
    Geometry g;
    g.kind = ShapeKind::Sphere;
    g.radius = radius;
    return g;
}

Collider::Geometry CapsuleCollider::GetGeometry() const {
    Geometry g;
    g.kind = ShapeKind::Capsule;
    g.radius = radius;
    g.height = height;
    g.direction = direction;
    return g;
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::BoxCollider)
CQ_REGISTER_COMPONENT(engine::SphereCollider)
CQ_REGISTER_COMPONENT(engine::CapsuleCollider)
