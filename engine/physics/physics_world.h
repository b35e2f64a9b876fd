// The rigid-body world on Bullet: bodies made of several shapes, layers with a collision
// matrix, triggers, joints, ray casts and the contact events of each fixed step.
//
// Bodies and shapes are named by generation-checked handles; a handle of something
// destroyed is ignored. Solid shapes of one body form one compound; triggers and triangle
// meshes are objects of their own that follow their body. Contact and trigger events are
// gathered after each step (never in the middle of one) and stay readable until the next.
// Nothing may be created or destroyed while a step runs. Steps allocate nothing once the
// world has warmed up.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <LinearMath/btTransform.h>

#include "engine/physics/layer_matrix.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/shape_builder.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btCompoundShape;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btEmptyShape;
class btOverlapFilterCallback;
class btRigidBody;
class btSequentialImpulseConstraintSolver;
class btTypedConstraint;

namespace engine {

// Told about every step and about bodies changing under it (vehicles use this).
class PhysicsStepListener {
  public:
    virtual ~PhysicsStepListener() = default;
    virtual void OnPreStep(float /*dt*/) {}
    virtual void OnPostStep(float /*dt*/) {}
    // The body's shapes, mass, type or centre of mass changed.
    virtual void OnBodyChanged(BodyId /*body*/) {}
    virtual void OnBodyDestroyed(BodyId /*body*/) {}
};

class PhysicsWorld {
  public:
    static constexpr float kDefaultFixedDeltaTime = 0.02f;

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // --- settings
    float FixedDeltaTime() const { return _fixedDeltaTime; }
    void SetFixedDeltaTime(float seconds);
    glm::vec3 Gravity() const { return _gravity; }
    void SetGravity(const glm::vec3& gravity);
    const LayerMatrix& Layers() const { return _layers; }
    void SetLayerCollision(int a, int b, bool collide);

    // --- bodies
    BodyId CreateBody(const BodyDesc& desc, std::string* error = nullptr);
    void DestroyBody(BodyId body);
    bool IsValid(BodyId body) const { return FindBody(body) != nullptr; }
    int BodyCount() const { return _liveBodies; }

    BodyType GetBodyType(BodyId body) const;
    bool SetBodyType(BodyId body, BodyType type, std::string* error = nullptr);
    float Mass(BodyId body) const;
    bool SetMass(BodyId body, float mass, std::string* error = nullptr);
    void SetDrag(BodyId body, float drag);
    void SetAngularDrag(BodyId body, float angularDrag);
    void SetGravityEnabled(BodyId body, bool enabled);
    void SetBodyLayer(BodyId body, int layer);
    int BodyLayer(BodyId body) const;
    void SetAxisLocks(BodyId body, AxisLocks locks);
    AxisLocks GetAxisLocks(BodyId body) const;
    void* BodyUserData(BodyId body) const;
    void SetBodyUserData(BodyId body, void* userData);
    // Centre of mass in body-local coordinates; nullopt returns to the one found from the
    // shapes' volumes.
    void SetCenterOfMass(BodyId body, std::optional<glm::vec3> localCenter);
    glm::vec3 LocalCenterOfMass(BodyId body) const;
    glm::vec3 WorldCenterOfMass(BodyId body) const;
    // Keeps the body awake (vehicles); false returns it to normal sleeping.
    void SetNeverSleep(BodyId body, bool neverSleep);

    // Moves the body there at once, with no velocity from the jump.
    void SetPose(BodyId body, const glm::vec3& position, const glm::quat& rotation);
    // Kinematic bodies: reach this pose by the end of the next step, pushing what is in
    // the way. Other bodies: same as SetPose.
    void MoveKinematic(BodyId body, const glm::vec3& position, const glm::quat& rotation);
    void GetPose(BodyId body, glm::vec3* position, glm::quat* rotation) const;

    glm::vec3 LinearVelocity(BodyId body) const;
    void SetLinearVelocity(BodyId body, const glm::vec3& velocity);
    glm::vec3 AngularVelocity(BodyId body) const;  // radians per second
    void SetAngularVelocity(BodyId body, const glm::vec3& velocity);
    glm::vec3 PointVelocity(BodyId body, const glm::vec3& worldPoint) const;
    void AddForce(BodyId body, const glm::vec3& force, ForceMode mode);
    void AddForceAtPosition(BodyId body, const glm::vec3& force, const glm::vec3& worldPoint,
                            ForceMode mode);
    void AddTorque(BodyId body, const glm::vec3& torque, ForceMode mode);
    bool IsSleeping(BodyId body) const;
    void Sleep(BodyId body);
    void WakeUp(BodyId body);

    // --- shapes
    ShapeId AddShape(BodyId body, const ShapeDesc& desc, std::string* error = nullptr);
    void RemoveShape(ShapeId shape);
    bool IsValid(ShapeId shape) const { return FindShape(shape) != nullptr; }
    // New geometry, pose, trigger flag or layer for an existing shape; on a bad description
    // the shape keeps its old geometry and the reason is returned.
    bool UpdateShape(ShapeId shape, const ShapeDesc& desc, std::string* error = nullptr);
    void SetShapeEnabled(ShapeId shape, bool enabled);
    void SetShapeLocalPose(ShapeId shape, const glm::vec3& position, const glm::quat& rotation);
    void SetShapeLayer(ShapeId shape, int layer);
    BodyId ShapeBody(ShapeId shape) const;
    void* ShapeUserData(ShapeId shape) const;
    bool IsTrigger(ShapeId shape) const;
    bool IsShapeEnabled(ShapeId shape) const;

    // --- joints
    // A ball joint between two bodies at a world point; the bodies ignore each other's
    // shapes unless collideConnected.
    JointId CreateBallJoint(BodyId a, BodyId b, const glm::vec3& worldAnchor,
                            bool collideConnected = false);
    void DestroyJoint(JointId joint);
    bool IsValid(JointId joint) const;
    // True when a joint links A and B and they are not meant to collide.
    bool AreJoinedWithoutCollision(BodyId a, BodyId b) const;

    // --- simulation
    // One fixed step; then Events() and Contacts() describe it.
    void Step();

    int StepCount() const { return _stepCount; }
    bool IsStepping() const { return _stepping; }
    const std::vector<ContactEvent>& Events() const { return _events; }
    const std::vector<WorldContact>& Contacts() const { return _contacts; }

    // --- queries
    // The nearest shape hit along the ray within maxDistance whose layer is in layerMask.
    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                 uint32_t layerMask, TriggerQuery triggers, WorldRaycastHit* hit) const;

    // --- for sibling modules built on Bullet (vehicles)
    // Decides what a ray may hit: first whole Bullet objects, then single shapes.
    class RayFilter {
      public:
        virtual bool AcceptObject(const btCollisionObject& object) const = 0;
        virtual bool AcceptShape(ShapeId /*shape*/) const { return true; }

      protected:
        ~RayFilter() = default;
    };
    struct RayResult {
        float fraction = 1.0f;  // along from -> to
        glm::vec3 normal{0.0f};
        ShapeId shape;
        const btCollisionObject* object = nullptr;
    };
    // The nearest accepted hit between two points. Boxes and spheres are hit exactly;
    // other shapes go through Bullet's own casts.
    bool CastRay(const glm::vec3& from, const glm::vec3& to, const RayFilter& filter,
                 RayResult* result) const;

    void AddStepListener(PhysicsStepListener* listener);
    void RemoveStepListener(PhysicsStepListener* listener);
    btDiscreteDynamicsWorld* BulletWorld() { return _world.get(); }
    btRigidBody* BulletBody(BodyId body) const;
    // The body's Bullet frame (centre of mass) relative to its own origin.
    btTransform BodyFrame(BodyId body) const;
    // Who a Bullet object belongs to; the null handles for anything not ours.
    BodyId OwnerOf(const btCollisionObject* object) const;
    ShapeId ShapeOf(const btCollisionObject* object, int childIndex) const;

  private:
    struct ShapeSlot;
    struct BodySlot;
    struct JointSlot;
    class PairFilter;
    class Dispatcher;
    struct TriggerHit;
    class QueryFilter;
    class RayWalker;
    struct RawContact;
    struct Pair;

    BodySlot* FindBody(BodyId id);
    const BodySlot* FindBody(BodyId id) const;
    ShapeSlot* FindShape(ShapeId id);
    const ShapeSlot* FindShape(ShapeId id) const;
    bool RefuseWhileStepping(const char* what) const;

    void RebuildBody(uint32_t bodyIndex);
    void ComputeMassFrame(BodySlot& body, btTransform* frame, btVector3* inertia) const;
    void ApplyBodyFlags(BodySlot& body);
    void AddToWorld(BodySlot& body);
    void RemoveFromWorld(BodySlot& body);
    void AttachSeparate(ShapeSlot& shape);
    void DetachSeparate(ShapeSlot& shape);
    void SyncSeparate(const BodySlot& body);
    void RefreshJoints(uint32_t bodyIndex);
    btTransform ObjectTransform(const BodySlot& body) const;
    float BulletDamping(float drag) const;
    void NotifyChanged(uint32_t bodyIndex);

    void PrepareBodies();
    // A pair with a trigger, tested here instead of by Bullet; false when a shape of it is
    // one the quick tests do not know.
    bool TestTriggerPair(const btCollisionObject& a, const btCollisionObject& b);
    void GatherContacts();
    ShapeId ResolveShape(const btCollisionObject* object, int childIndex) const;

    float _fixedDeltaTime = kDefaultFixedDeltaTime;
    glm::vec3 _gravity{0.0f, -9.81f, 0.0f};
    LayerMatrix _layers;

    std::unique_ptr<btDefaultCollisionConfiguration> _config;
    std::unique_ptr<btCollisionDispatcher> _dispatcher;
    std::unique_ptr<btBroadphaseInterface> _broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> _solver;
    std::unique_ptr<btDiscreteDynamicsWorld> _world;
    std::unique_ptr<btOverlapFilterCallback> _filter;
    std::unique_ptr<btEmptyShape> _emptyShape;

    std::vector<BodySlot> _bodies;  // slot 0 unused: index 0 is the null handle
    std::vector<uint32_t> _freeBodies;
    std::vector<ShapeSlot> _shapes;
    std::vector<uint32_t> _freeShapes;
    std::vector<JointSlot> _joints;
    std::vector<uint32_t> _freeJoints;
    std::vector<PhysicsStepListener*> _listeners;
    uint32_t _nextSerial = 1;
    int _liveBodies = 0;

    std::vector<TriggerHit> _triggerHits;
    std::vector<RawContact> _raw;
    std::vector<Pair> _pairs;
    std::vector<Pair> _previousPairs;
    std::vector<ContactEvent> _events;
    std::vector<WorldContact> _contacts;

    bool _stepping = false;
    int _stepCount = 0;
};

}  // namespace engine
