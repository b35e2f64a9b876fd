// Geometry of the primitive colliders; the physics module turns it into world shapes.
#include "engine/physics/primitive_colliders.h"
#include "engine/core/type_of.h"

#include <cmath>

#include "engine/core/format.h"

namespace engine {
namespace {

// Checks the sizes of box, sphere and capsule colliders and turns them into the geometry that
// world shapes are built from. The two jobs are separate: the Validate functions only add problems
// under a field's name and correct nothing, while GetGeometry copies the fields without checking
// them. Both size checks rest on this test, which refuses zero, negatives, infinity and NaN, since
// NaN fails any comparison.
bool Positive(float v) {
    return v > 0 && std::isfinite(v);
}

// Sizes the shape builder would refuse, named by field for the scene data check.
void CheckPositive(const char* field, float value, FieldProblems& problems) {
    if (!Positive(value))
        problems.Add(field, Format("{0} {1} must be above zero", field, value));
}

}  // namespace

void BoxCollider::Validate(const BoxCollider& box, FieldProblems& problems) {
    // One problem covers the whole vector: a size of (1, 0, -2) is reported once, with all three
    // numbers.
    if (!Positive(box.size.x) || !Positive(box.size.y) || !Positive(box.size.z)) {
        problems.Add("size", Format("box size ({0}, {1}, {2}) must be above zero on every axis",
                                    box.size.x, box.size.y, box.size.z));
    }
}

void SphereCollider::Validate(const SphereCollider& sphere, FieldProblems& problems) {
    CheckPositive("radius", sphere.radius, problems);
}

void CapsuleCollider::Validate(const CapsuleCollider& capsule, FieldProblems& problems) {
    CheckPositive("radius", capsule.radius, problems);
    CheckPositive("height", capsule.height, problems);
    // The checks don't stop at the first problem, so radius 0 with direction 3 gives two reports.
    if (capsule.direction < 0 || capsule.direction > 2) {
        problems.Add("direction",
                     Format("direction {0} must be 0 (X), 1 (Y) or 2 (Z)", capsule.direction));
    }
}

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
    // This is the full height with both caps, not the length of the straight part.
    g.height = height;
    g.direction = direction;
    return g;
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::BoxCollider)
CQ_REGISTER_COMPONENT(engine::SphereCollider)
CQ_REGISTER_COMPONENT(engine::CapsuleCollider)
