// Shapes: adding, changing and removing colliders, and rebuilding a body around them
// (compound, centre of mass, inertia, the objects of its triggers and meshes).
#include <BulletCollision/CollisionShapes/btEmptyShape.h>
#include <BulletDynamics/Dynamics/btDiscreteDynamicsWorld.h>

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/bullet_math.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/physics_world_internal.h"

namespace engine {

PhysicsWorld::ShapeSlot* PhysicsWorld::FindShape(ShapeId id) {
    // Index 0 means no shape, so an empty id finds nothing. The generation catches stale ids: once
    // slot 5 of generation 2 is removed it carries 3, and {5, 2} fails even after the slot is
    // reused. The pointer is good only until _shapes grows.
    if (id.index == 0 || id.index >= _shapes.size())
        return nullptr;
    ShapeSlot& slot = _shapes[id.index];
    return slot.alive && slot.generation == id.generation ? &slot : nullptr;
}

const PhysicsWorld::ShapeSlot* PhysicsWorld::FindShape(ShapeId id) const {
    // Shares the lookup above, which changes nothing.
    return const_cast<PhysicsWorld*>(this)->FindShape(id);
}

ShapeId PhysicsWorld::AddShape(BodyId bodyId, const ShapeDesc& desc, std::string* error) {
    // Adding a shape takes its body out of the Bullet world and puts it back, which cannot happen
    // in the middle of a step.
    if (RefuseWhileStepping("add a shape"))
        return {};
    BodySlot* body = FindBody(bodyId);
    if (body == nullptr) {
        if (error != nullptr)
            *error = "its body does not exist";
        return {};
    }
    // All checks come before a slot is taken, so a refusal leaves nothing to undo.
    if (!ValidateShape(desc, error))
        return {};
    // Bullet's triangle mesh shapes are meant for static geometry. A trigger is exempt because it
    // is not a solid part of the body.
    if (desc.kind == ShapeKind::TriangleMesh && !desc.isTrigger &&
        body->type == BodyType::Dynamic) {
        if (error != nullptr) {
            *error = "a triangle mesh cannot move with a dynamic body; mark the mesh convex";
        }
        return {};
    }
    uint32_t index;
    // A freed slot already had its generation raised by RemoveShape, so ids of its former shape do
    // not match the new one.
    if (!_freeShapes.empty()) {
        index = _freeShapes.back();
        _freeShapes.pop_back();
    } else {
        index = static_cast<uint32_t>(_shapes.size());
        _shapes.emplace_back();
    }
    // Taken only after the list may have grown, since growing can move the slots.
    ShapeSlot& shape = _shapes[index];
    shape.alive = true;
    shape.serial = _nextSerial++;
    shape.body = bodyId.index;
    shape.kind = desc.kind;
    shape.local = ToBt(desc.localPosition, glm::normalize(desc.localRotation));
    shape.isTrigger = desc.isTrigger;
    shape.enabled = desc.enabled;
    shape.layer = desc.layer;
    shape.userData = desc.userData;
    shape.built = BuildShape(desc);
    shape.separate.reset();
    shape.separateInWorld = false;
    shape.childIndex = -1;
    // The shape must be in the body's list before the rebuild, which works from that list to find
    // children, mass and separate objects.
    _bodies[bodyId.index].shapes.push_back(index);
    RebuildBody(bodyId.index);
    return {index, shape.generation};
}

void PhysicsWorld::RemoveShape(ShapeId id) {
    if (RefuseWhileStepping("remove a shape"))
        return;
    ShapeSlot* shape = FindShape(id);
    if (shape == nullptr)
        return;
    BodySlot& body = _bodies[shape->body];
    // Off the list first, so the rebuild below leaves this shape out of the compound and the mass.
    body.shapes.erase(std::remove(body.shapes.begin(), body.shapes.end(), id.index),
                      body.shapes.end());
    // The body lets go of the Bullet shape before it is freed.
    RebuildBody(shape->body);
    // The rebuild no longer visits this shape, so its own collision object has to be taken out of
    // the world here.
    DetachSeparate(*shape);
    shape->separate.reset();
    shape->built = BuiltShape();
    shape->alive = false;
    shape->userData = nullptr;
    // Makes every id handed out for this shape stale before the slot can be reused.
    ++shape->generation;
    _freeShapes.push_back(id.index);
}

bool PhysicsWorld::UpdateShape(ShapeId id, const ShapeDesc& desc, std::string* error) {
    if (RefuseWhileStepping("change a shape"))
        return false;
    ShapeSlot* shape = FindShape(id);
    if (shape == nullptr)
        return false;
    // Refusals happen before anything is touched, so the old shape stays in place and working.
    if (!ValidateShape(desc, error))
        return false;
    BodySlot& body = _bodies[shape->body];
    if (desc.kind == ShapeKind::TriangleMesh && !desc.isTrigger && body.type == BodyType::Dynamic) {
        if (error != nullptr) {
            *error = "a triangle mesh cannot move with a dynamic body; mark the mesh convex";
        }
        return false;
    }
    // The body and the separate object still point at the old Bullet shape, so both leave the
    // world before it is replaced. RebuildBody brings the body back, and the separate object too
    // if the shape still needs one.
    RemoveFromWorld(body);
    DetachSeparate(*shape);
    shape->separate.reset();
    shape->kind = desc.kind;
    shape->local = ToBt(desc.localPosition, glm::normalize(desc.localRotation));
    shape->isTrigger = desc.isTrigger;
    shape->enabled = desc.enabled;
    shape->layer = desc.layer;
    shape->userData = desc.userData;
    shape->built = BuildShape(desc);
    RebuildBody(shape->body);
    return true;
}

void PhysicsWorld::SetShapeEnabled(ShapeId id, bool enabled) {
    ShapeSlot* shape = FindShape(id);
    // Asking for the state it already has returns before the step check, so that is silent even
    // during a step.
    if (shape == nullptr || shape->enabled == enabled)
        return;
    if (RefuseWhileStepping("switch a shape"))
        return;
    shape->enabled = enabled;
    // A switched-off shape no longer counts towards the compound, the centre of mass or the
    // inertia, so the whole body is rebuilt.
    RebuildBody(shape->body);
}

void PhysicsWorld::SetShapeLocalPose(ShapeId id, const glm::vec3& position,
                                     const glm::quat& rotation) {
    ShapeSlot* shape = FindShape(id);
    if (shape == nullptr)
        return;
    const btTransform local = ToBt(position, glm::normalize(rotation));
    // An unchanged pose costs nothing and does not wake the body.
    if (local == shape->local)
        return;
    shape->local = local;
    // A shape with an object of its own is moved directly, without a rebuild and without the step
    // check below. If it is out of the world, the stored pose is used when it is attached again.
    if (shape->IsSeparate()) {
        if (shape->separateInWorld) {
            const BodySlot& body = _bodies[shape->body];
            shape->separate->setWorldTransform(ObjectTransform(body) * shape->local);
            // Brings the broadphase box of a non-moving body's shape to the new place at once.
            if (!body.Moves())
                _world->updateSingleAabb(shape->separate.get());
        }
        return;
    }
    if (RefuseWhileStepping("move a solid shape"))
        return;
    BodySlot& body = _bodies[shape->body];
    // Children are stored relative to the centre of mass, not the object: with the frame at (1, 0,
    // 0), a local position of (3, 0, 0) becomes (2, 0, 0) in the compound.
    if (body.compound && shape->childIndex >= 0) {
        // A child that moves within its body (a turning part): no rebuild, the centre of
        // mass stays where the shapes put it last.
        body.compound->updateChildTransform(shape->childIndex, body.frame.inverse() * local, true);
        if (body.inWorld)
            _world->updateSingleAabb(body.rigid.get());
        return;
    }
    // Reached when the shape is no child of a compound, such as a lone shape used directly: it has
    // no offset to change, so a rebuild must wrap it in a compound.
    RebuildBody(shape->body);
}

void PhysicsWorld::SetShapeLayer(ShapeId id, int layer) {
    ShapeSlot* shape = FindShape(id);
    if (shape == nullptr || shape->layer == layer)
        return;
    // The layer is later used as a bit position in a 32-bit mask, so other values cannot be
    // represented.
    if (!LayerMatrix::IsValidLayer(layer)) {
        Debug::LogError(Format("Shape layer {0} refused: layers run from 0 to 31.", layer));
        return;
    }
    shape->layer = layer;
    // A solid shape's layer decides ray casts only; an object of its own re-enters the
    // broadphase under its new layer.
    if (shape->IsSeparate() && shape->separateInWorld &&
        !RefuseWhileStepping("move a shape's layer")) {
        // Takes the object out and adds it again, because Bullet receives the group and mask when
        // an object is added.
        AttachSeparate(*shape);
    }
}

BodyId PhysicsWorld::ShapeBody(ShapeId id) const {
    const ShapeSlot* shape = FindShape(id);
    if (shape == nullptr)
        return {};
    // Pairs the slot with the body's current generation, so the id is valid as long as that body
    // lives.
    return {shape->body, _bodies[shape->body].generation};
}

void* PhysicsWorld::ShapeUserData(ShapeId id) const {
    const ShapeSlot* shape = FindShape(id);
    // An unknown or stale id gives null here, and false in the two queries below.
    return shape != nullptr ? shape->userData : nullptr;
}

bool PhysicsWorld::IsTrigger(ShapeId id) const {
    const ShapeSlot* shape = FindShape(id);
    return shape != nullptr && shape->isTrigger;
}

bool PhysicsWorld::IsShapeEnabled(ShapeId id) const {
    const ShapeSlot* shape = FindShape(id);
    return shape != nullptr && shape->enabled;
}

ShapeId PhysicsWorld::ShapeOf(const btCollisionObject* object, int childIndex) const {
    return ResolveShape(object, childIndex);
}

ShapeId PhysicsWorld::ResolveShape(const btCollisionObject* object, int childIndex) const {
    // A separate object carries its shape's slot in the second user index, so a positive value
    // answers directly. Otherwise the first index names the body, and the child index is needed to
    // pick the shape.
    const int own = object->getUserIndex2();
    if (own > 0) {
        const ShapeSlot& shape = _shapes[own];
        return {static_cast<uint32_t>(own), shape.generation};
    }
    const int bodyIndex = object->getUserIndex();
    if (bodyIndex <= 0 || static_cast<size_t>(bodyIndex) >= _bodies.size())
        return {};
    const BodySlot& body = _bodies[bodyIndex];
    uint32_t slot = 0;
    // childShapes runs in the same order as the compound's children. A lone shape has no compound,
    // so its child index is ignored.
    if (body.compound) {
        if (childIndex < 0 || static_cast<size_t>(childIndex) >= body.childShapes.size())
            return {};
        slot = body.childShapes[childIndex];
    } else {
        slot = body.singleShape;
    }
    // Slot 0 here means the body has no solid shape at present.
    if (slot == 0)
        return {};
    return {slot, _shapes[slot].generation};
}

// --- rebuilding

void PhysicsWorld::ComputeMassFrame(BodySlot& body, btTransform* frame, btVector3* inertia) const {
    frame->setIdentity();
    *inertia = btVector3(0, 0, 0);
    // A static body keeps an identity frame and zero inertia.
    if (body.type == BodyType::Static)
        return;
    float totalVolume = 0;
    int solidCount = 0;
    btVector3 weighted(0, 0, 0), plain(0, 0, 0);
    for (uint32_t s : body.shapes) {
        const ShapeSlot& shape = _shapes[s];
        if (!shape.enabled || shape.IsSeparate())
            continue;
        // Volume stands in for mass, as if all shapes had the same density: volume 1 at x = 0 and
        // volume 3 at x = 4 put the centre at 12 / 4 = 3.
        totalVolume += shape.built.volume;
        weighted += shape.local.getOrigin() * shape.built.volume;
        plain += shape.local.getOrigin();
        ++solidCount;
    }
    btVector3 center(0, 0, 0);
    // A centre set by hand wins. Shapes without volume fall back to the plain average of their
    // positions, which also avoids a division by zero.
    if (body.centerOfMass) {
        center = ToBt(*body.centerOfMass);
    } else if (totalVolume > 0) {
        center = weighted / totalVolume;
    } else if (solidCount > 0) {
        center = plain / static_cast<float>(solidCount);
    }
    frame->setOrigin(center);
    if (solidCount == 0) {
        // A body with no solid shape turns like a ball half a metre across.
        *inertia = btVector3(1, 1, 1) * (0.1f * body.mass);
        return;
    }
    for (uint32_t s : body.shapes) {
        const ShapeSlot& shape = _shapes[s];
        if (!shape.enabled || shape.IsSeparate())
            continue;
        // The body's mass is split in proportion to volume, or evenly when there is no volume.
        const float share = totalVolume > 0 ? shape.built.volume / totalVolume
                                            : 1.0f / static_cast<float>(solidCount);
        const float m = body.mass * share;
        btVector3 local;
        shape.built.shape->calculateLocalInertia(m, local);
        const btMatrix3x3& r = shape.local.getBasis();
        const btVector3 d = shape.local.getOrigin() - center;
        // Diagonal of R * I * R^T plus the parallel-axis term.
        for (int k = 0; k < 3; ++k) {
            float value = 0;
            for (int j = 0; j < 3; ++j)
                value += r[k][j] * r[k][j] * local[j];
            // Moving a part away from the centre adds inertia about the axes across the offset
            // only: 2 kg at d = (3, 0, 0) adds nothing about x and 18 about y and z. Only the
            // diagonal is kept, since Bullet takes the local inertia as three values.
            const float offset = d.length2() - d[k] * d[k];
            (*inertia)[k] += value + m * offset;
        }
    }
    // The floor keeps flat or volumeless shapes from giving zero, which Bullet would treat as an
    // axis that cannot turn.
    for (int k = 0; k < 3; ++k)
        (*inertia)[k] = std::max((*inertia)[k], 1e-4f * body.mass);
}

void PhysicsWorld::RebuildBody(uint32_t index) {
    BodySlot& body = _bodies[index];
    btRigidBody& rigid = *body.rigid;
    // Saved before the frame changes, because the rigid body sits at the centre of mass rather
    // than at the object. Velocities are saved too, to be restored on a dynamic body.
    const btTransform objectPose = ObjectTransform(body);
    const btVector3 linear = rigid.getLinearVelocity();
    const btVector3 angular = rigid.getAngularVelocity();
    // Shape, mass and flags change below, so the body leaves the world first and returns only when
    // it is consistent again.
    RemoveFromWorld(body);

    btVector3 inertia;
    ComputeMassFrame(body, &body.frame, &inertia);

    std::vector<uint32_t>& children = body.childShapes;
    children.clear();
    body.singleShape = 0;
    for (uint32_t s : body.shapes) {
        ShapeSlot& shape = _shapes[s];
        // Cleared for every shape, so none keeps an index into the old compound.
        shape.childIndex = -1;
        if (shape.enabled && !shape.IsSeparate())
            children.push_back(s);
    }
    // Stays in use when no solid shape is enabled, so the rigid body has a shape in every case.
    btCollisionShape* collision = _emptyShape.get();
    body.compound.reset();
    // A lone shape can skip the compound only if neither it nor the centre of mass is offset from
    // the object; otherwise the offset would have nowhere to go.
    if (children.size() == 1 && body.frame == btTransform::getIdentity() &&
        _shapes[children[0]].local == btTransform::getIdentity()) {
        body.singleShape = children[0];
        collision = _shapes[children[0]].built.shape.get();
        // Emptied so that childShapes describes compound children only; ResolveShape uses
        // singleShape instead.
        children.clear();
    } else if (!children.empty()) {
        // Bullet builds a bounding tree over the children when this is true, which is done only
        // for more than four.
        body.compound = std::make_unique<btCompoundShape>(children.size() > 4);
        const btTransform toFrame = body.frame.inverse();
        for (size_t i = 0; i < children.size(); ++i) {
            ShapeSlot& shape = _shapes[children[i]];
            // Must match the order of addChildShape, because SetShapeLocalPose moves the child by
            // this index.
            shape.childIndex = static_cast<int>(i);
            body.compound->addChildShape(toFrame * shape.local, shape.built.shape.get());
        }
        collision = body.compound.get();
    }
    rigid.setCollisionShape(collision);
    const bool dynamic = body.type == BodyType::Dynamic;
    // Zero mass is how Bullet marks a body that forces cannot move. The flags follow because
    // setMassProps itself sets or clears the static flag.
    rigid.setMassProps(dynamic ? body.mass : 0.0f, dynamic ? inertia : btVector3(0, 0, 0));
    ApplyBodyFlags(body);
    // Keeps the object where it was while the centre of mass shifts: an object at (5, 0, 0),
    // unturned, with the new frame at (1, 0, 0) puts the rigid body at (6, 0, 0).
    rigid.setCenterOfMassTransform(objectPose * body.frame);
    if (dynamic) {
        rigid.setLinearVelocity(linear);
        rigid.setAngularVelocity(angular);
    } else {
        rigid.setLinearVelocity(btVector3(0, 0, 0));
        rigid.setAngularVelocity(btVector3(0, 0, 0));
        body.velocityBefore.setZero();
    }
    // Derives the world inertia from the mass properties and the rotation, so it comes after both
    // are set.
    rigid.updateInertiaTensor();
    AddToWorld(body);
    if (dynamic)
        rigid.activate(true);

    // Separate objects depend on the body's pose and on whether it moves, so enabled ones are
    // attached afresh and the others taken out.
    for (uint32_t s : body.shapes) {
        ShapeSlot& shape = _shapes[s];
        if (!shape.IsSeparate())
            continue;
        if (shape.enabled) {
            AttachSeparate(shape);
        } else {
            DetachSeparate(shape);
        }
    }
    // Joints and listeners come last, when the body is back in the world with its final frame.
    RefreshJoints(index);
    NotifyChanged(index);
}

void PhysicsWorld::AttachSeparate(ShapeSlot& shape) {
    // The slot number comes from the address, so SHAPE must be an element of _shapes, not a copy.
    const uint32_t index = static_cast<uint32_t>(&shape - _shapes.data());
    const BodySlot& body = _bodies[shape.body];
    // Created once and reused by later rebuilds; UpdateShape drops it when the Bullet shape is
    // replaced.
    if (!shape.separate) {
        shape.separate = std::make_unique<btCollisionObject>();
        shape.separate->setCollisionShape(shape.built.shape.get());
        shape.separate->setUserIndex(static_cast<int>(shape.body));
        shape.separate->setUserIndex2(static_cast<int>(index));
    }
    // Out of the world before flags, pose or layer change; this also makes a repeated attach work.
    DetachSeparate(shape);
    btCollisionObject& object = *shape.separate;
    int flags = 0;
    if (shape.isTrigger)
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    // Bullet does not simulate this object itself: on a moving body it is kinematic and
    // SyncSeparate places it, otherwise it is static.
    flags |=
        body.Moves() ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    object.setCollisionFlags(flags);
    object.setUserIndex3((shape.isTrigger ? kObjectTrigger : 0) | body.rigid->getUserIndex3());
    // Triggers stay awake so a sleeping body inside one does not look like it left.
    object.forceActivationState(shape.isTrigger || body.Moves() ? DISABLE_DEACTIVATION
                                                                : ISLAND_SLEEPING);
    object.setWorldTransform(ObjectTransform(body) * shape.local);
    // The group is the layer's single bit, so layer 3 gives 8; the mask holds the layers it may
    // meet.
    _world->addCollisionObject(&object, 1 << shape.layer,
                               static_cast<int>(_layers.Mask(shape.layer)));
    shape.separateInWorld = true;
}

void PhysicsWorld::DetachSeparate(ShapeSlot& shape) {
    // Callers need not check first. The object itself is kept for the next attach.
    if (!shape.separateInWorld)
        return;
    _world->removeCollisionObject(shape.separate.get());
    shape.separateInWorld = false;
}

void PhysicsWorld::SyncSeparate(const BodySlot& body) {
    bool any = false;
    btTransform pose;
    for (uint32_t s : body.shapes) {
        ShapeSlot& shape = _shapes[s];
        if (!shape.separateInWorld)
            continue;
        // The body's pose is worked out only once, and not at all when no separate object is in
        // the world.
        if (!any) {
            pose = ObjectTransform(body);
            any = true;
        }
        // These objects are not children of the compound, so they do not follow the body unless
        // they are moved here.
        shape.separate->setWorldTransform(pose * shape.local);
        if (!body.Moves())
            _world->updateSingleAabb(shape.separate.get());
    }
}

void PhysicsWorld::NotifyChanged(uint32_t index) {
    // Listeners get the id with its generation, not a pointer, so one they keep can later be
    // recognised as stale.
    const BodyId id{index, _bodies[index].generation};
    for (PhysicsStepListener* listener : _listeners)
        listener->OnBodyChanged(id);
}

}  // namespace engine
