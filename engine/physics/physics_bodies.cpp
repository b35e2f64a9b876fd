// Bodies: creation, type and mass, pose, velocities, forces and sleeping.
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/ConstraintSolver/btPoint2PointConstraint.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {
namespace {

bool Finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

bool Finite(const glm::quat& q) {
    return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

// Builds the object's pose, not Bullet's. Callers still have to multiply by the body's frame to
// get the centre of mass pose that Bullet works with.
btTransform PoseTransform(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(ToBt(glm::normalize(rotation)), ToBt(position));
}

bool CheckMass(BodyType type, float mass, std::string* error) {
    // Only dynamic bodies need a usable mass, so a static or kinematic one may carry zero. The
    // comparison is false for NaN, which is therefore refused along with zero, negative and
    // infinite values.
    if (type != BodyType::Dynamic || (mass > 0 && std::isfinite(mass)))
        return true;
    if (error != nullptr) {
        *error = Format("mass {0} must be above zero for a body that is not kinematic", mass);
    }
    return false;
}

}  // namespace

// Resolves a handle to its slot, or null when the handle is empty or stale. Index 0 means no body.
// DestroyBody raises the generation, so a handle {5, 1} stops matching once slot 5 is at
// generation 2, even after another body has taken the slot.
PhysicsWorld::BodySlot* PhysicsWorld::FindBody(BodyId id) {
    if (id.index == 0 || id.index >= _bodies.size())
        return nullptr;
    BodySlot& slot = _bodies[id.index];
    return slot.alive && slot.generation == id.generation ? &slot : nullptr;
}

const PhysicsWorld::BodySlot* PhysicsWorld::FindBody(BodyId id) const {
    return const_cast<PhysicsWorld*>(this)->FindBody(id);
}

// Validates the description before touching any slot, so a refusal leaves no half-made body and
// returns the empty id. A bad mass is reported first, then a bad layer, then a pose that is not
// finite.
BodyId PhysicsWorld::CreateBody(const BodyDesc& desc, std::string* error) {
    if (RefuseWhileStepping("create a body"))
        return {};
    std::string reason;
    if (!CheckMass(desc.type, desc.mass, &reason) || !Finite(desc.position) ||
        !Finite(desc.rotation) || !LayerMatrix::IsValidLayer(desc.layer)) {
        if (reason.empty()) {
            reason = LayerMatrix::IsValidLayer(desc.layer)
                         ? "its position or rotation is not a number"
                         : Format("layer {0} is outside 0 to 31", desc.layer);
        }
        if (error != nullptr)
            *error = reason;
        return {};
    }
    uint32_t index;
    // Freed slots are reused last in, first out. A slot keeps the generation DestroyBody raised,
    // so it must not be reset here or old handles would match the new body.
    if (!_freeBodies.empty()) {
        index = _freeBodies.back();
        _freeBodies.pop_back();
    } else {
        index = static_cast<uint32_t>(_bodies.size());
        _bodies.emplace_back();
    }
    BodySlot& body = _bodies[index];
    body.alive = true;
    body.type = desc.type;
    body.mass = desc.mass;
    body.drag = desc.drag;
    body.angularDrag = desc.angularDrag;
    body.useGravity = desc.useGravity;
    body.layer = desc.layer;
    body.userData = desc.userData;
    // A reused slot still holds the settings of its previous body, so whatever the description
    // does not supply is put back to its default here. A new per-body field needs the same
    // treatment.
    body.locks = {};
    body.centerOfMass.reset();
    body.neverSleep = false;
    body.frame.setIdentity();
    body.shapes.clear();
    body.childShapes.clear();
    body.singleShape = 0;
    // Zero mass and the shared empty shape are only starting values; the requested mass sits in
    // the slot, which has to be filled in completely before RebuildBody runs below.
    btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, _emptyShape.get());
    body.rigid = std::make_unique<btRigidBody>(info);
    // OwnerOf reads this index back to get from a Bullet object to its slot.
    body.rigid->setUserIndex(static_cast<int>(index));
    body.rigid->setUserIndex2(-1);
    body.rigid->setWorldTransform(PoseTransform(desc.position, desc.rotation));
    // Bullet derives a kinematic body's velocity from the gap between its interpolation pose and
    // its world pose. Setting both alike keeps the initial placement from counting as movement.
    body.rigid->setInterpolationWorldTransform(body.rigid->getWorldTransform());
    ++_liveBodies;
    RebuildBody(index);
    return {index, body.generation};
}

// Takes the body apart from the outside in: listeners, joints, shapes, then the Bullet body
// itself. An id that is stale or already destroyed is ignored.
void PhysicsWorld::DestroyBody(BodyId id) {
    if (RefuseWhileStepping("destroy a body"))
        return;
    BodySlot* body = FindBody(id);
    if (body == nullptr)
        return;
    // Listeners hear about it first, while the id still resolves and the body can still be
    // queried.
    for (PhysicsStepListener* listener : _listeners)
        listener->OnBodyDestroyed(id);
    // Joints go before the Bullet body because their constraints hold references to it. Slot 0 is
    // skipped, as it never names a joint.
    for (uint32_t j = 1; j < _joints.size(); ++j) {
        const JointSlot& joint = _joints[j];
        if (joint.alive && (joint.bodyA == id.index || joint.bodyB == id.index)) {
            DestroyJoint({j, joint.generation});
        }
    }
    // Taken from the back until the list is empty, so the loop relies on RemoveShape removing the
    // shape from the body's list.
    while (!body->shapes.empty()) {
        const uint32_t s = body->shapes.back();
        RemoveShape({s, _shapes[s].generation});
    }
    RemoveFromWorld(*body);
    body->rigid.reset();
    body->compound.reset();
    body->alive = false;
    // Raised before the slot is offered for reuse, which turns every handle to the old body stale.
    ++body->generation;
    _freeBodies.push_back(id.index);
    --_liveBodies;
}

void PhysicsWorld::AddToWorld(BodySlot& body) {
    if (body.inWorld)
        return;
    // The group is one bit per layer, so layer 3 gives group 8, and the mask holds the layers it
    // collides with. Bullet stores both when the body is added, so a later change does not reach a
    // body already in the world.
    const int group = 1 << body.layer;
    const int mask = static_cast<int>(_layers.Mask(body.layer));
    _world->addRigidBody(body.rigid.get(), group, mask);
    body.inWorld = true;
}

void PhysicsWorld::RemoveFromWorld(BodySlot& body) {
    if (!body.inWorld)
        return;
    _world->removeRigidBody(body.rigid.get());
    body.inWorld = false;
}

// Carries the slot's type, damping, gravity, locks and sleep setting over to the Bullet body. It
// also forces the activation state, so calling it on a sleeping dynamic body wakes that body. The
// static, kinematic and gravity flags have to be right before addRigidBody, which reads them.
void PhysicsWorld::ApplyBodyFlags(BodySlot& body) {
    btRigidBody& rigid = *body.rigid;
    int flags = rigid.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    int marks = 0;
    switch (body.type) {
        case BodyType::Static:
            flags |= btCollisionObject::CF_STATIC_OBJECT;
            rigid.forceActivationState(ACTIVE_TAG);
            break;
        case BodyType::Kinematic:
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
            // Bullet does not update the velocity of a sleeping kinematic body, so this one is
            // kept from ever falling asleep. Forcing is needed throughout this switch because the
            // plain setter leaves a body in DISABLE_DEACTIVATION as it is.
            rigid.forceActivationState(DISABLE_DEACTIVATION);
            marks = kObjectMoves;
            break;
        case BodyType::Dynamic:
            rigid.forceActivationState(body.neverSleep ? DISABLE_DEACTIVATION : ACTIVE_TAG);
            marks = kObjectMoves | kObjectDynamic;
            break;
    }
    rigid.setCollisionFlags(flags);
    rigid.setUserIndex3(marks);
    rigid.setDamping(BulletDamping(body.drag), BulletDamping(body.angularDrag));
    rigid.setFlags((rigid.getFlags() & ~BT_DISABLE_WORLD_GRAVITY) |
                   (body.useGravity ? 0 : BT_DISABLE_WORLD_GRAVITY));
    // Each lock is a bit: 1 for x, 2 for y, 4 for z. A position lock of 5 gives the factor (0, 1,
    // 0), so the body can move along y only.
    rigid.setLinearFactor(btVector3((body.locks.position & 1) ? 0 : 1,
                                    (body.locks.position & 2) ? 0 : 1,
                                    (body.locks.position & 4) ? 0 : 1));
    rigid.setAngularFactor(btVector3((body.locks.rotation & 1) ? 0 : 1,
                                     (body.locks.rotation & 2) ? 0 : 1,
                                     (body.locks.rotation & 4) ? 0 : 1));
}

// Bullet places a body by its centre of mass, while callers think in object poses; the frame links
// them as bullet = object * frame. With a frame origin of (0, 1, 0) and no rotation, an object at
// (5, 0, 0) has its Bullet body at (5, 1, 0), and the inverse leads back.
btTransform PhysicsWorld::ObjectTransform(const BodySlot& body) const {
    return body.rigid->getWorldTransform() * body.frame.inverse();
}

BodyType PhysicsWorld::GetBodyType(BodyId id) const {
    const BodySlot* body = FindBody(id);
    return body != nullptr ? body->type : BodyType::Static;
}

bool PhysicsWorld::SetBodyType(BodyId id, BodyType type, std::string* error) {
    if (RefuseWhileStepping("change a body's type"))
        return false;
    BodySlot* body = FindBody(id);
    if (body == nullptr)
        return false;
    // A kinematic or static body may have been created with zero mass. Turning it dynamic is then
    // refused, and the type stays as it was until SetMass supplies a valid one.
    if (!CheckMass(type, body->mass, error))
        return false;
    if (body->type == type)
        return true;
    // Has to be read before the type is overwritten below.
    const bool wasStill = body->type != BodyType::Dynamic;
    body->type = type;
    RebuildBody(id.index);
    if (type == BodyType::Dynamic && wasStill) {
        // A body set free starts from rest, not with the speed of its last kinematic move.
        body->rigid->setLinearVelocity(btVector3(0, 0, 0));
        body->rigid->setAngularVelocity(btVector3(0, 0, 0));
    }
    return true;
}

float PhysicsWorld::Mass(BodyId id) const {
    const BodySlot* body = FindBody(id);
    return body != nullptr ? body->mass : 0.0f;
}

bool PhysicsWorld::SetMass(BodyId id, float mass, std::string* error) {
    BodySlot* body = FindBody(id);
    if (body == nullptr)
        return false;
    // Stricter than CheckMass: the mass must be valid whatever the body's type. Written as a
    // negated comparison so that NaN is refused too.
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (error != nullptr)
            *error = Format("mass {0} must be above zero", mass);
        return false;
    }
    // Comes before the stepping check, so setting the mass a body already has succeeds even during
    // a step. A real change goes through RebuildBody and cannot. Only an invalid mass fills in the
    // error text; a stale id or a refusal during a step returns false without it.
    if (body->mass == mass)
        return true;
    if (RefuseWhileStepping("change a body's mass"))
        return false;
    body->mass = mass;
    RebuildBody(id.index);
    return true;
}

void PhysicsWorld::SetDrag(BodyId id, float drag) {
    BodySlot* body = FindBody(id);
    if (body == nullptr || !std::isfinite(drag))
        return;
    // Negative drag counts as zero. Bullet sets linear and angular damping together, so the
    // unchanged one is passed along again. No rebuild is needed, which is why this is allowed
    // during a step.
    body->drag = std::max(0.0f, drag);
    body->rigid->setDamping(BulletDamping(body->drag), BulletDamping(body->angularDrag));
}

void PhysicsWorld::SetAngularDrag(BodyId id, float angularDrag) {
    BodySlot* body = FindBody(id);
    if (body == nullptr || !std::isfinite(angularDrag))
        return;
    body->angularDrag = std::max(0.0f, angularDrag);
    body->rigid->setDamping(BulletDamping(body->drag), BulletDamping(body->angularDrag));
}

void PhysicsWorld::SetGravityEnabled(BodyId id, bool enabled) {
    BodySlot* body = FindBody(id);
    if (body == nullptr || body->useGravity == enabled)
        return;
    body->useGravity = enabled;
    // The flag makes Bullet leave this body out when world gravity is handed to bodies later;
    // setGravity below replaces the value the body already holds. Both are needed for the change
    // to apply now and to last.
    body->rigid->setFlags((body->rigid->getFlags() & ~BT_DISABLE_WORLD_GRAVITY) |
                          (enabled ? 0 : BT_DISABLE_WORLD_GRAVITY));
    body->rigid->setGravity(enabled ? ToBt(_gravity) : btVector3(0, 0, 0));
    // A body at rest would otherwise stay asleep and not react to the change.
    body->rigid->activate(true);
}

void PhysicsWorld::SetBodyLayer(BodyId id, int layer) {
    BodySlot* body = FindBody(id);
    // An unchanged layer returns early and so avoids a rebuild.
    if (body == nullptr || body->layer == layer)
        return;
    if (!LayerMatrix::IsValidLayer(layer)) {
        Debug::LogError(Format("Body layer {0} refused: layers run from 0 to 31.", layer));
        return;
    }
    if (RefuseWhileStepping("change a body's layer"))
        return;
    body->layer = layer;
    RebuildBody(id.index);
}

int PhysicsWorld::BodyLayer(BodyId id) const {
    const BodySlot* body = FindBody(id);
    return body != nullptr ? body->layer : 0;
}

void PhysicsWorld::SetAxisLocks(BodyId id, AxisLocks locks) {
    BodySlot* body = FindBody(id);
    if (body == nullptr)
        return;
    // ApplyBodyFlags passes the new factors to Bullet. Existing velocity along a newly locked axis
    // is not cleared here.
    body->locks = locks;
    ApplyBodyFlags(*body);
    if (body->type == BodyType::Dynamic)
        body->rigid->activate(true);
}

AxisLocks PhysicsWorld::GetAxisLocks(BodyId id) const {
    const BodySlot* body = FindBody(id);
    return body != nullptr ? body->locks : AxisLocks{};
}

void* PhysicsWorld::BodyUserData(BodyId id) const {
    const BodySlot* body = FindBody(id);
    return body != nullptr ? body->userData : nullptr;
}

void PhysicsWorld::SetBodyUserData(BodyId id, void* userData) {
    if (BodySlot* body = FindBody(id))
        body->userData = userData;
}

void PhysicsWorld::SetCenterOfMass(BodyId id, std::optional<glm::vec3> localCenter) {
    BodySlot* body = FindBody(id);
    if (body == nullptr)
        return;
    if (localCenter && !Finite(*localCenter))
        return;
    if (RefuseWhileStepping("move a centre of mass"))
        return;
    // An empty optional removes the override and puts the body back in the state CreateBody gives
    // it.
    body->centerOfMass = localCenter;
    RebuildBody(id.index);
}

glm::vec3 PhysicsWorld::LocalCenterOfMass(BodyId id) const {
    const BodySlot* body = FindBody(id);
    // Reads the frame in use rather than the requested override, so it gives an answer even when
    // no centre was set.
    return body != nullptr ? ToGlm(body->frame.getOrigin()) : glm::vec3(0);
}

glm::vec3 PhysicsWorld::WorldCenterOfMass(BodyId id) const {
    const BodySlot* body = FindBody(id);
    return body != nullptr ? ToGlm(body->rigid->getCenterOfMassPosition()) : glm::vec3(0);
}

void PhysicsWorld::SetNeverSleep(BodyId id, bool neverSleep) {
    BodySlot* body = FindBody(id);
    if (body == nullptr || body->neverSleep == neverSleep)
        return;
    body->neverSleep = neverSleep;
    // A dynamic body wakes up either way, since ApplyBodyFlags forces its activation state. For
    // other types the setting is only stored and takes effect if the body becomes dynamic.
    ApplyBodyFlags(*body);
}

// Teleports the body: the jump gives it no velocity, unlike MoveKinematic. A dynamic body keeps
// the velocity it had and is woken.
void PhysicsWorld::SetPose(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    BodySlot* body = FindBody(id);
    if (body == nullptr || !Finite(position) || !Finite(rotation))
        return;
    const btTransform world = PoseTransform(position, rotation) * body->frame;
    body->rigid->setCenterOfMassTransform(world);
    // Must follow setCenterOfMassTransform, which leaves a kinematic body's interpolation pose at
    // the old place. Without this the next step would read the teleport as a very fast move.
    body->rigid->setInterpolationWorldTransform(world);
    if (body->type == BodyType::Kinematic) {
        body->rigid->setInterpolationLinearVelocity(btVector3(0, 0, 0));
        body->rigid->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    }
    // Refreshes the bounds at once, so a ray cast made before the next step finds the body in its
    // new place.
    if (body->inWorld)
        _world->updateSingleAabb(body->rigid.get());
    if (body->type == BodyType::Dynamic)
        body->rigid->activate(true);
    SyncSeparate(*body);
}

void PhysicsWorld::MoveKinematic(BodyId id, const glm::vec3& position, const glm::quat& rotation) {
    BodySlot* body = FindBody(id);
    if (body == nullptr || !Finite(position) || !Finite(rotation))
        return;
    // Static and dynamic bodies have no velocity derived from their pose, so for them the move is
    // a plain teleport.
    if (body->type != BodyType::Kinematic) {
        SetPose(id, position, rotation);
        return;
    }
    // Bullet turns the difference to the last step's pose into the body's velocity.
    body->rigid->setWorldTransform(PoseTransform(position, rotation) * body->frame);
}

// Either output may be null. For a stale id neither is written, so callers should initialise them.
void PhysicsWorld::GetPose(BodyId id, glm::vec3* position, glm::quat* rotation) const {
    const BodySlot* body = FindBody(id);
    if (body == nullptr)
        return;
    const btTransform t = ObjectTransform(*body);
    if (position != nullptr)
        *position = ToGlm(t.getOrigin());
    if (rotation != nullptr)
        *rotation = ToGlm(t.getRotation());
}

glm::vec3 PhysicsWorld::LinearVelocity(BodyId id) const {
    const BodySlot* body = FindBody(id);
    return body != nullptr ? ToGlm(body->rigid->getLinearVelocity()) : glm::vec3(0);
}

void PhysicsWorld::SetLinearVelocity(BodyId id, const glm::vec3& velocity) {
    BodySlot* body = FindBody(id);
    // Only dynamic bodies accept a velocity; a kinematic body gets its own from MoveKinematic.
    if (body == nullptr || body->type != BodyType::Dynamic || !Finite(velocity))
        return;
    body->rigid->setLinearVelocity(ToBt(velocity));
    // Setting zero does not wake the body, so a sleeping one can be stopped without disturbing it.
    if (glm::dot(velocity, velocity) > 0)
        body->rigid->activate(true);
}

glm::vec3 PhysicsWorld::AngularVelocity(BodyId id) const {
    const BodySlot* body = FindBody(id);
    return body != nullptr ? ToGlm(body->rigid->getAngularVelocity()) : glm::vec3(0);
}

void PhysicsWorld::SetAngularVelocity(BodyId id, const glm::vec3& velocity) {
    BodySlot* body = FindBody(id);
    if (body == nullptr || body->type != BodyType::Dynamic || !Finite(velocity))
        return;
    body->rigid->setAngularVelocity(ToBt(velocity));
    if (glm::dot(velocity, velocity) > 0)
        body->rigid->activate(true);
}

glm::vec3 PhysicsWorld::PointVelocity(BodyId id, const glm::vec3& worldPoint) const {
    const BodySlot* body = FindBody(id);
    if (body == nullptr)
        return glm::vec3(0);
    // Despite its name, the Bullet call takes an offset from the centre of mass in world axes. It
    // returns linear velocity plus spin cross offset: spinning at 2 about z, a point 3 along x
    // moves at (0, 6, 0).
    const btVector3 rel = ToBt(worldPoint) - body->rigid->getCenterOfMassPosition();
    return ToGlm(body->rigid->getVelocityInLocalPoint(rel));
}

// Force and Acceleration add up until the next step and act over its length; Impulse and
// VelocityChange alter the velocity at once. Anything but a live dynamic body is ignored.
void PhysicsWorld::AddForce(BodyId id, const glm::vec3& force, ForceMode mode) {
    BodySlot* body = FindBody(id);
    if (body == nullptr || body->type != BodyType::Dynamic || !Finite(force))
        return;
    btRigidBody& rigid = *body->rigid;
    // Bullet does not move sleeping bodies, so without waking the push would have no effect.
    rigid.activate(true);
    switch (mode) {
        case ForceMode::Force:
            rigid.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            // Multiplying by the mass cancels Bullet's division by it: an acceleration of 2 on a
            // mass of 4 becomes a force of 8, and the body still speeds up by 2.
            rigid.applyCentralForce(ToBt(force * body->mass));
            break;
        case ForceMode::Impulse:
            rigid.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            rigid.applyCentralImpulse(ToBt(force * body->mass));
            break;
    }
}

void PhysicsWorld::AddForceAtPosition(BodyId id, const glm::vec3& force,
                                      const glm::vec3& worldPoint, ForceMode mode) {
    BodySlot* body = FindBody(id);
    if (body == nullptr || body->type != BodyType::Dynamic || !Finite(force) ||
        !Finite(worldPoint)) {
        return;
    }
    btRigidBody& rigid = *body->rigid;
    rigid.activate(true);
    // The lever arm is measured from the centre of mass, not from the object's origin. A push
    // whose line misses that centre also turns the body.
    const btVector3 rel = ToBt(worldPoint) - rigid.getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            rigid.applyForce(ToBt(force), rel);
            break;
        // Scaling by mass makes only the linear part independent of it; the spin still depends on
        // the body's inertia.
        case ForceMode::Acceleration:
            rigid.applyForce(ToBt(force * body->mass), rel);
            break;
        case ForceMode::Impulse:
            rigid.applyImpulse(ToBt(force), rel);
            break;
        case ForceMode::VelocityChange:
            rigid.applyImpulse(ToBt(force * body->mass), rel);
            break;
    }
}

void PhysicsWorld::AddTorque(BodyId id, const glm::vec3& torque, ForceMode mode) {
    BodySlot* body = FindBody(id);
    if (body == nullptr || body->type != BodyType::Dynamic || !Finite(torque))
        return;
    btRigidBody& rigid = *body->rigid;
    rigid.activate(true);
    switch (mode) {
        case ForceMode::Force:
            rigid.applyTorque(ToBt(torque));
            break;
        case ForceMode::Impulse:
            rigid.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            // Inverting the inverse inertia tensor gives the inertia itself, which turns an
            // angular acceleration into a torque. With an inertia of 2 about the axis, an
            // acceleration of 3 needs a torque of 6.
            rigid.applyTorque(rigid.getInvInertiaTensorWorld().inverse() * ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            // setAngularVelocity ignores the rotation locks, unlike the torque calls above, so the
            // change is multiplied by the angular factor here.
            rigid.setAngularVelocity(rigid.getAngularVelocity() +
                                     ToBt(torque) * rigid.getAngularFactor());
            break;
    }
}

bool PhysicsWorld::IsSleeping(BodyId id) const {
    const BodySlot* body = FindBody(id);
    // Static and kinematic bodies are never reported as sleeping, nor is a body that Bullet merely
    // considers ready to sleep.
    return body != nullptr && body->type == BodyType::Dynamic &&
           body->rigid->getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::Sleep(BodyId id) {
    BodySlot* body = FindBody(id);
    if (body == nullptr || body->type != BodyType::Dynamic || body->neverSleep)
        return;
    // Cleared so that the body starts from rest when something wakes it, rather than resuming its
    // old motion.
    body->rigid->setLinearVelocity(btVector3(0, 0, 0));
    body->rigid->setAngularVelocity(btVector3(0, 0, 0));
    body->rigid->forceActivationState(ISLAND_SLEEPING);
}

void PhysicsWorld::WakeUp(BodyId id) {
    BodySlot* body = FindBody(id);
    if (body == nullptr || body->type != BodyType::Dynamic)
        return;
    body->rigid->activate(true);
}

// The slot keeps ownership, so the pointer must not be used after DestroyBody.
btRigidBody* PhysicsWorld::BulletBody(BodyId id) const {
    const BodySlot* body = FindBody(id);
    return body != nullptr ? body->rigid.get() : nullptr;
}

btTransform PhysicsWorld::BodyFrame(BodyId id) const {
    const BodySlot* body = FindBody(id);
    return body != nullptr ? body->frame : btTransform::getIdentity();
}

BodyId PhysicsWorld::OwnerOf(const btCollisionObject* object) const {
    if (object == nullptr)
        return {};
    const int index = object->getUserIndex();
    // Index 0 is the empty slot and negative values mean no index was set; both give the empty id.
    if (index <= 0 || static_cast<size_t>(index) >= _bodies.size())
        return {};
    const BodySlot& body = _bodies[index];
    if (!body.alive)
        return {};
    return {static_cast<uint32_t>(index), body.generation};
}

// --- joints

JointId PhysicsWorld::CreateBallJoint(BodyId a, BodyId b, const glm::vec3& worldAnchor,
                                      bool collideConnected) {
    if (RefuseWhileStepping("create a joint"))
        return {};
    BodySlot* bodyA = FindBody(a);
    BodySlot* bodyB = FindBody(b);
    if (bodyA == nullptr || bodyB == nullptr || bodyA == bodyB || !Finite(worldAnchor)) {
        Debug::LogError(
            "Ball joint refused: it needs two different live bodies and a finite anchor.");
        return {};
    }
    uint32_t index;
    if (!_freeJoints.empty()) {
        index = _freeJoints.back();
        _freeJoints.pop_back();
    } else {
        index = static_cast<uint32_t>(_joints.size());
        _joints.emplace_back();
    }
    JointSlot& joint = _joints[index];
    joint.alive = true;
    joint.bodyA = a.index;
    joint.bodyB = b.index;
    joint.collideConnected = collideConnected;
    // Anchors are kept in object space, which does not change when the centre of mass moves;
    // Bullet's pivots are relative to that centre. For an object at the origin with a frame origin
    // of (0, 0.5, 0), a world anchor of (0, 2, 0) is stored unchanged and becomes the pivot (0,
    // 1.5, 0).
    joint.anchorA = ObjectTransform(*bodyA).inverse() * ToBt(worldAnchor);
    joint.anchorB = ObjectTransform(*bodyB).inverse() * ToBt(worldAnchor);
    joint.constraint = std::make_unique<btPoint2PointConstraint>(
        *bodyA->rigid, *bodyB->rigid, bodyA->frame.inverse() * joint.anchorA,
        bodyB->frame.inverse() * joint.anchorB);
    // Bullet's second argument disables collisions between the linked bodies, hence the negation.
    _world->addConstraint(joint.constraint.get(), !collideConnected);
    return {index, joint.generation};
}

void PhysicsWorld::DestroyJoint(JointId id) {
    if (RefuseWhileStepping("destroy a joint"))
        return;
    if (!IsValid(id))
        return;
    JointSlot& joint = _joints[id.index];
    // The world holds a plain pointer to the constraint, so it has to let go before the constraint
    // is freed.
    _world->removeConstraint(joint.constraint.get());
    joint.constraint.reset();
    joint.alive = false;
    ++joint.generation;
    _freeJoints.push_back(id.index);
}

bool PhysicsWorld::IsValid(JointId id) const {
    return id.index != 0 && id.index < _joints.size() && _joints[id.index].alive &&
           _joints[id.index].generation == id.generation;
}

bool PhysicsWorld::AreJoinedWithoutCollision(BodyId a, BodyId b) const {
    if (!IsValid(a) || !IsValid(b))
        return false;
    // Comparing slot indices is enough: both ids were just checked, and DestroyBody removes a
    // body's joints before its slot can be reused. The order of the two bodies does not matter,
    // and one joint without collision decides it even if another between them allows contact.
    for (const JointSlot& joint : _joints) {
        if (!joint.alive || joint.collideConnected)
            continue;
        if ((joint.bodyA == a.index && joint.bodyB == b.index) ||
            (joint.bodyA == b.index && joint.bodyB == a.index)) {
            return true;
        }
    }
    return false;
}

// Recomputes the pivots from the stored anchors. It is needed whenever a body's frame changes, or
// the joint would pull at a point shifted by the move of the centre of mass.
void PhysicsWorld::RefreshJoints(uint32_t bodyIndex) {
    for (JointSlot& joint : _joints) {
        if (!joint.alive || (joint.bodyA != bodyIndex && joint.bodyB != bodyIndex))
            continue;
        // The cast holds because CreateBallJoint stores a point to point constraint; another kind
        // of joint in these slots would need its own handling here.
        auto* ball = static_cast<btPoint2PointConstraint*>(joint.constraint.get());
        ball->setPivotA(_bodies[joint.bodyA].frame.inverse() * joint.anchorA);
        ball->setPivotB(_bodies[joint.bodyB].frame.inverse() * joint.anchorB);
    }
}

}  // namespace engine
