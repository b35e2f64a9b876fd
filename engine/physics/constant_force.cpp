// ConstantForce: the physics module applies it before every step.
#include "engine/physics/constant_force.h"
#include "engine/core/type_of.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_module.h"

namespace engine {

void ConstantForce::Awake() {
    _module = &GetEngine().GetOrAddModule<PhysicsModule>();
}

void ConstantForce::OnEnable() {
    _module->Register(*this);
}

void ConstantForce::OnDisable() {
    _module->Unregister(*this);
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::ConstantForce)
