// Box, sphere and capsule colliders.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

// Holds the sizes of the three primitive colliders as plain fields and ties each class to its
// checks. Reflect lists the fields on top of those inherited from Collider and names Validate as
// the check to run on them. GetGeometry is the other way out: it overrides the base class's hook
// and reports the shape kind with its sizes.
class BoxCollider : public Collider {
  public:
    glm::vec3 size{1.0f};  // full extents

    static void Reflect(Reflector<BoxCollider>& r) {
        r.Inherit<Collider>().Field("size", &BoxCollider::size).Check(&BoxCollider::Validate);
    }
    static void Validate(const BoxCollider& box, FieldProblems& problems);

  protected:
    Geometry GetGeometry() const override;
};

class SphereCollider : public Collider {
  public:
    float radius = 0.5f;

    static void Reflect(Reflector<SphereCollider>& r) {
        r.Inherit<Collider>()
            .Field("radius", &SphereCollider::radius)
            .Check(&SphereCollider::Validate);
    }
    static void Validate(const SphereCollider& sphere, FieldProblems& problems);

  protected:
    Geometry GetGeometry() const override;
};

class CapsuleCollider : public Collider {
  public:
    // With the default radius 0.5 and height 2, the caps take 1 and leave a straight part 1 long.
    float radius = 0.5f;
    float height = 2.0f;  // full height including both caps
    int direction = 1;    // 0 = X, 1 = Y, 2 = Z

    static void Reflect(Reflector<CapsuleCollider>& r) {
        r.Inherit<Collider>()
            .Field("radius", &CapsuleCollider::radius)
            .Field("height", &CapsuleCollider::height)
            .Field("direction", &CapsuleCollider::direction)
            .Check(&CapsuleCollider::Validate);
    }
    static void Validate(const CapsuleCollider& capsule, FieldProblems& problems);

  protected:
    Geometry GetGeometry() const override;
};

}  // namespace engine
