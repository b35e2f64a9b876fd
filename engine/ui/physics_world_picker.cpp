// PhysicsWorldPicker: a camera ray against the colliders.
#include "engine/ui/physics_world_picker.h"

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/ui/screen_projection.h"
#include "engine/ui/ui_system.h"

namespace engine {

bool PhysicsWorldPicker::Pick(glm::vec2 screenPoint, WorldPointerHit* hit) {
    const ScreenProjection* projection = _ui.Projection();
    // The physics module is not added here: a run without physics has no world to touch.
    PhysicsModule* physics = _ui.GetEngine().GetModule<PhysicsModule>();
    if (projection == nullptr || physics == nullptr)
        return false;
    ScreenRay ray = projection->ScreenPointToRay(screenPoint);
    RaycastHit found;
    if (!physics->Raycast(ray.origin, ray.direction, &found, maxDistance, layerMask,
                          QueryTriggerInteraction::UseGlobal) ||
        found.collider == nullptr)
        return false;
    hit->object = found.collider->gameObject;
    hit->point = found.point;
    hit->distance = found.distance;
    return true;
}

}  // namespace engine
