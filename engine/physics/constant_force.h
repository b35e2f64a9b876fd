// ConstantForce: pushes its object's body with the same force and torque on every step,
// in world axes and in the body's own axes.
#pragma once

#include <glm/vec3.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace engine {

class PhysicsModule;

class ConstantForce : public Behaviour {
  public:
    glm::vec3 force{0.0f};
    glm::vec3 relativeForce{0.0f};
    glm::vec3 torque{0.0f};
    glm::vec3 relativeTorque{0.0f};

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<ConstantForce>& r) {
        r.Field("force", &ConstantForce::force)
            .Field("relativeForce", &ConstantForce::relativeForce)
            .Field("torque", &ConstantForce::torque)
            .Field("relativeTorque", &ConstantForce::relativeTorque);
    }

  private:
    PhysicsModule* _module = nullptr;
};

}  // namespace engine
