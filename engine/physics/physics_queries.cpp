// Ray casts for game code, and the Physics calls that find the run's module.
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"

namespace engine {

// HIT may be null when only the answer matters, and on a miss it is left as it was.
bool PhysicsModule::Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit* hit,
                            float maxDistance, uint32_t layerMask,
                            QueryTriggerInteraction triggers) const {
    // Ignore and Collide override the module's setting; UseGlobal follows queriesHitTriggers, so
    // with its default of false triggers are passed over.
    const bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                             (triggers == QueryTriggerInteraction::UseGlobal && queriesHitTriggers);
    WorldRaycastHit found;
    if (!_world.Raycast(origin, direction, maxDistance, layerMask,
                        hitTriggers ? TriggerQuery::Collide : TriggerQuery::Ignore, &found)) {
        return false;
    }
    if (hit != nullptr) {
        // Describe stored the collider as the shape's user data. A shape added directly through
        // World() may carry none, hence the null checks.
        auto* collider = static_cast<Collider*>(found.shapeUserData);
        hit->point = found.point;
        hit->normal = found.normal;
        hit->distance = found.distance;
        hit->collider = collider;
        // Stays null for a collider that stands on its own, without a body above it.
        hit->rigidbody = collider != nullptr ? collider->AttachedRigidbody() : nullptr;
        hit->transform = collider != nullptr ? collider->transform : nullptr;
    }
    return true;
}

bool Physics::Raycast(const Component& context, glm::vec3 origin, glm::vec3 direction,
                      RaycastHit* hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    // Only finds the engine; the overload below does the work.
    return Raycast(context.GetEngine(), origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(Engine& engine, glm::vec3 origin, glm::vec3 direction, RaycastHit* hit,
                      float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return engine.GetOrAddModule<PhysicsModule>().Raycast(origin, direction, hit, maxDistance,
                                                          layerMask, triggers);
}

void Physics::SyncTransforms(Engine& engine) {
    // Runs with forStep false: moved kinematic bodies jump instead of travelling, and constant
    // forces are not added.
    engine.GetOrAddModule<PhysicsModule>().SyncComponents();
}

void Physics::IgnoreLayerCollision(Engine& engine, int a, int b, bool ignore) {
    // The sense flips here: the world is told whether the layers collide, so ignore = true passes
    // false.
    engine.GetOrAddModule<PhysicsModule>().World().SetLayerCollision(a, b, !ignore);
}

glm::vec3 Physics::Gravity(Engine& engine) {
    return engine.GetOrAddModule<PhysicsModule>().World().Gravity();
}

void Physics::SetGravity(Engine& engine, glm::vec3 gravity) {
    // Goes straight to the world without waiting for a sync.
    engine.GetOrAddModule<PhysicsModule>().World().SetGravity(gravity);
}

}  // namespace engine
