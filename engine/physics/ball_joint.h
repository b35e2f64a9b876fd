// BallJoint: pins its object's body to another body at an anchor point, free to turn
// every way about it (a trailer's hitch). The two bodies ignore each other's shapes
// unless enableCollision.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"

namespace engine {

class PhysicsModule;

class BallJoint : public Behaviour {
  public:
    Ref<Rigidbody> connectedBody;
    glm::vec3 anchor{0.0f};  // in this object's own space
    bool enableCollision = false;

    bool IsJoined() const { return static_cast<bool>(_joint); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;

    static void Reflect(Reflector<BallJoint>& r) {
        r.Field("connectedBody", &BallJoint::connectedBody)
            .Field("anchor", &BallJoint::anchor)
            .Field("enableCollision", &BallJoint::enableCollision);
    }

  private:
    void Join();
    void Break();

    PhysicsModule* _module = nullptr;
    JointId _joint;
    BodyId _a, _b;
    bool _reported = false;
};

}  // namespace engine
