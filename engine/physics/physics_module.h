// The physics world of a run as an engine module. On every fixed step it hands the
// components' changes to the world (moved transforms, changed fields, kinematic targets,
// constant forces), steps it, writes the dynamic bodies' poses back to their transforms
// (parents first) and then delivers the step's collision and trigger callbacks to the
// behaviours on each collider's object and on its body's object.
//
// Callbacks may disable or destroy anything: every delivery first checks that both shapes
// still exist, and objects are held by Ref while their behaviours are called.
#pragma once

#include <vector>

#include "engine/core/engine_module.h"
#include "engine/physics/collision.h"
#include "engine/physics/physics_world.h"

namespace engine {

class Behaviour;
class Component;
class Engine;
class Collider;
class ConstantForce;
class GameObject;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class PhysicsModule : public EngineModule {
  public:
    PhysicsModule();

    PhysicsWorld& World() { return _world; }
    const PhysicsWorld& World() const { return _world; }

    // Whether ray casts that do not say hit triggers; off by default.
    bool queriesHitTriggers = false;

    // Ray casts see the world as the last step left it, with colliders switched on since
    // then; SyncComponents hands over every other change at once (moved transforms,
    // changed sizes and layers) for code that must see it before the next step.
    bool Raycast(glm::vec3 origin, glm::vec3 direction, RaycastHit* hit, float maxDistance,
                 uint32_t layerMask, QueryTriggerInteraction triggers) const;
    void SyncComponents(bool forStep = false);

    void OnFixedStep(float dt) override;

    // Component plumbing (called by Rigidbody, Collider and ConstantForce).
    void Register(Rigidbody& body);
    void Unregister(Rigidbody& body);
    void Register(Collider& collider);
    void Unregister(Collider& collider);
    void Register(ConstantForce& force);
    void Unregister(ConstantForce& force);
    // Re-homes every collider below BODY whose nearest body it now is.
    void Adopt(Rigidbody& body);

  private:
    Rigidbody* FindHome(const Collider& collider) const;
    void Home(Collider& collider);
    void Unhome(Collider& collider);
    bool Describe(const Collider& collider, const Rigidbody* body, ShapeDesc* desc,
                  std::string* error) const;
    void SyncCollider(Collider& collider);
    void RememberApplied(Collider& collider) const;
    void SyncBodies(bool forStep);
    void WriteBack();
    void DeliverEvents();
    void DeliverCollision(const ContactEvent& event, bool sideA);
    void DeliverTrigger(Collider& self, Collider& other, ContactPhase phase);
    bool BothAlive(const ContactEvent& event) const {
        return _world.IsValid(event.shapeA) && _world.IsValid(event.shapeB);
    }

    PhysicsWorld _world;
    std::vector<Rigidbody*> _bodies;
    std::vector<Rigidbody*> _writeOrder;
    std::vector<Collider*> _colliders;
    std::vector<ConstantForce*> _forces;
    std::vector<ContactPoint> _scratch;
};

// The calls game code reads as Physics.Raycast(...) and friends; CONTEXT is any component
// (or the engine) of the run whose world is meant.
class Physics {
  public:
    static constexpr float kInfinity = 1e30f;

    static bool Raycast(const Component& context, glm::vec3 origin, glm::vec3 direction,
                        RaycastHit* hit = nullptr, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Engine& engine, glm::vec3 origin, glm::vec3 direction,
                        RaycastHit* hit = nullptr, float maxDistance = kInfinity,
                        uint32_t layerMask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Hands every change since the last step to the world now, for ray casts that follow.
    static void SyncTransforms(Engine& engine);
    static void IgnoreLayerCollision(Engine& engine, int a, int b, bool ignore = true);
    static glm::vec3 Gravity(Engine& engine);
    static void SetGravity(Engine& engine, glm::vec3 gravity);
};

}  // namespace engine
