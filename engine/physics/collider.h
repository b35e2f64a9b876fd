// Collider: a shape of its object in the physics world. It joins the nearest body up its
// hierarchy (the Rigidbody on its object or an ancestor); with none it is static and
// follows its transform when moved. A trigger reports overlaps and pushes nothing.
//
// Sizes are in the object's own units; the transform's scale applies. Changes to the
// fields, the transform or the object's layer are picked up before the next physics step.
#pragma once

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsModule;
class Rigidbody;

class Collider : public Behaviour {
  public:
    bool isTrigger = false;
    glm::vec3 center{0.0f};  // offset of the shape in the object's own space

    // The body this collider is part of; null for a static collider.
    Rigidbody* AttachedRigidbody() const { return _attached; }
    ShapeId Shape() const { return _shape; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<Collider>& r) {
        r.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
    }

  protected:
    // The shape in the object's own space, before its scale.
    struct Geometry {
        ShapeKind kind = ShapeKind::Box;
        glm::vec3 size{1.0f};
        float radius = 0.5f;
        float height = 2.0f;
        int direction = 1;
        const std::vector<glm::vec3>* points = nullptr;
        const std::vector<uint32_t>* indices = nullptr;
        uint32_t meshRevision = 0;  // changes whenever the points or indices change

        bool operator==(const Geometry&) const = default;
    };
    virtual Geometry GetGeometry() const = 0;
    // True while there is nothing to build yet (no error, no shape).
    virtual bool IsEmpty() const { return false; }

  private:
    friend class PhysicsModule;
    PhysicsModule* _module = nullptr;
    ShapeId _shape;
    BodyId _ownBody;  // the static body of a collider without a Rigidbody
    Rigidbody* _attached = nullptr;
    // What the world was last given, to notice changes.
    Geometry _appliedGeometry;
    glm::vec3 _appliedCenter{0.0f};
    bool _appliedTrigger = false;
    int _appliedLayer = 0;
    float _appliedMatrix[16] = {};
    // The collider's pose below its body, from the local transforms between them.
    glm::vec3 _relativePosition{0.0f};
    glm::quat _relativeRotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 _relativeScale{1.0f};
    bool _broken = false;   // refused by the world; retried only when something changes
    std::string _reported;  // the last problem logged, so it is said once
};

}  // namespace engine
