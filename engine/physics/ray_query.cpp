// Ray casts: the nearest enabled shape whose layer is in the mask, triggers only when asked.
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cmath>

#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {
namespace {

// Rays are finite in Bullet; "as far as you like" means this far.
constexpr float kLongestRay = 100000.0f;

}  // namespace

class PhysicsWorld::RayCallback : public btCollisionWorld::RayResultCallback {
  public:
    RayCallback(const PhysicsWorld& world, uint32_t layerMask, TriggerQuery triggers)
        : _world(world), _mask(layerMask), _triggers(triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        const int own = object->getUserIndex2();
        // A body's compound may mix layers: its shapes are sorted out per hit below.
        if (own <= 0)
            return object->getUserIndex() > 0;
        const ShapeSlot& slot = _world._shapes[own];
        if (slot.isTrigger && _triggers == TriggerQuery::Ignore)
            return false;
        return ((_mask >> slot.layer) & 1) != 0;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result,
                             bool normalInWorldSpace) override {
        const int child =
            result.m_localShapeInfo != nullptr ? result.m_localShapeInfo->m_triangleIndex : -1;
        const ShapeId shape = _world.ResolveShape(result.m_collisionObject, child);
        if (!shape)
            return m_closestHitFraction;
        const ShapeSlot& slot = _world._shapes[shape.index];
        if (!slot.enabled || ((_mask >> slot.layer) & 1) == 0)
            return m_closestHitFraction;
        if (slot.isTrigger && _triggers == TriggerQuery::Ignore)
            return m_closestHitFraction;
        if (result.m_hitFraction >= m_closestHitFraction)
            return m_closestHitFraction;
        m_closestHitFraction = result.m_hitFraction;
        m_collisionObject = result.m_collisionObject;
        hitShape = shape;
        hitNormal = normalInWorldSpace ? result.m_hitNormalLocal
                                       : m_collisionObject->getWorldTransform().getBasis() *
                                             result.m_hitNormalLocal;
        return m_closestHitFraction;
    }

    ShapeId hitShape;
    btVector3 hitNormal{0, 0, 0};

  private:
    const PhysicsWorld& _world;
    uint32_t _mask;
    TriggerQuery _triggers;
};

bool PhysicsWorld::Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                           uint32_t layerMask, TriggerQuery triggers, RaycastHit* hit) const {
    const float length = glm::length(direction);
    if (!(length > 1e-6f) || !std::isfinite(length) || !(maxDistance > 0) ||
        !std::isfinite(origin.x + origin.y + origin.z)) {
        return false;
    }
    const float distance = std::min(maxDistance, kLongestRay);
    const glm::vec3 unit = direction / length;
    const btVector3 from = ToBt(origin);
    const btVector3 to = ToBt(origin + unit * distance);
    RayCallback callback(*this, layerMask, triggers);
    _world->rayTest(from, to, callback);
    if (!callback.hasHit())
        return false;
    if (hit != nullptr) {
        const float fraction = callback.m_closestHitFraction;
        hit->point = origin + unit * (distance * fraction);
        hit->distance = distance * fraction;
        const btVector3 n =
            callback.hitNormal.length2() > 0 ? callback.hitNormal.normalized() : btVector3(0, 0, 0);
        hit->normal = ToGlm(n);
        hit->shape = callback.hitShape;
        hit->body = ShapeBody(callback.hitShape);
        hit->shapeUserData = ShapeUserData(callback.hitShape);
        hit->bodyUserData = BodyUserData(hit->body);
    }
    return true;
}

}  // namespace engine
