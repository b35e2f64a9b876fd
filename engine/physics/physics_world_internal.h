// The slots behind PhysicsWorld's handles, shared by the world's source files only.
//
// Bullet objects carry our indices: user index = body slot, user index 2 = shape slot for
// objects of their own (triggers, triangle meshes) or -1 for a body's main object, user
// index 3 = the ObjectFlags below, which the pair filter reads.
#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/ConstraintSolver/btTypedConstraint.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "engine/physics/physics_world.h"

namespace engine {

enum ObjectFlags : int {
    kObjectTrigger = 1,  // reports overlaps, pushes nothing
    kObjectMoves = 2,    // belongs to a kinematic or dynamic body
    kObjectDynamic = 4,  // belongs to a dynamic body
};

struct PhysicsWorld::ShapeSlot {
    uint32_t generation = 1;
    bool alive = false;
    uint32_t serial = 0;  // unique for the world's lifetime; orders contact pairs
    uint32_t body = 0;    // body slot index
    ShapeKind kind = ShapeKind::Box;
    btTransform local = btTransform::getIdentity();
    bool isTrigger = false;
    bool enabled = true;
    int layer = 0;
    void* userData = nullptr;
    BuiltShape built;
    std::unique_ptr<btCollisionObject> separate;  // triggers and triangle meshes
    bool separateInWorld = false;
    int childIndex = -1;  // index in the body's compound, or -1

    bool IsSeparate() const { return isTrigger || kind == ShapeKind::TriangleMesh; }
};

struct PhysicsWorld::BodySlot {
    uint32_t generation = 1;
    bool alive = false;
    BodyType type = BodyType::Dynamic;
    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool neverSleep = false;
    int layer = 0;
    void* userData = nullptr;
    AxisLocks locks;
    std::optional<glm::vec3> centerOfMass;
    btTransform frame = btTransform::getIdentity();  // centre-of-mass frame in body space
    std::unique_ptr<btRigidBody> rigid;
    std::unique_ptr<btCompoundShape> compound;
    std::vector<uint32_t> shapes;       // every shape slot of this body
    std::vector<uint32_t> childShapes;  // compound child index -> shape slot
    uint32_t singleShape = 0;           // the shape used directly, when not a compound
    bool inWorld = false;
    btVector3 velocityBefore{0, 0, 0};

    bool Moves() const { return type != BodyType::Static; }
};

struct PhysicsWorld::JointSlot {
    uint32_t generation = 1;
    bool alive = false;
    uint32_t bodyA = 0, bodyB = 0;
    btVector3 anchorA{0, 0, 0}, anchorB{0, 0, 0};  // in each body's own space
    bool collideConnected = false;
    std::unique_ptr<btTypedConstraint> constraint;
};

struct PhysicsWorld::RawContact {
    uint64_t key;
    uint32_t order;
    ShapeId a, b;
    bool trigger;
    WorldContact point;
};

struct PhysicsWorld::TriggerHit {
    ShapeId a, b;
    btVector3 point;
};

struct PhysicsWorld::Pair {
    uint64_t key;
    ShapeId a, b;
    bool trigger;
    uint32_t firstContact;
    uint32_t contactCount;
};

}  // namespace engine
