// Collider lifecycle: a shape in the world while enabled and active.
#include "engine/physics/collider.h"

#include "engine/core/engine.h"
#include "engine/physics/physics_module.h"

namespace engine {

void Collider::Awake() {
    _module = &GetEngine().GetOrAddModule<PhysicsModule>();
}

void Collider::OnEnable() {
    _module->Register(*this);
}

void Collider::OnDisable() {
    _module->Unregister(*this);
}

}  // namespace engine
