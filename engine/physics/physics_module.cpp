// The physics module's step: components to world, the step, world to transforms.
#include "engine/physics/physics_module.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/constant_force.h"
#include "engine/physics/rigidbody.h"

namespace engine {
namespace {

// Compares axis by axis with a tolerance that grows with A's largest coordinate, because floats
// get coarser away from the origin: about 0.00001 at the origin, about 0.001 when a coordinate is
// 100.
bool Near(glm::vec3 a, glm::vec3 b) {
    const glm::vec3 d = glm::abs(a - b);
    const float tolerance =
        1e-5f * (1.0f + std::max({std::abs(a.x), std::abs(a.y), std::abs(a.z)}));
    return d.x <= tolerance && d.y <= tolerance && d.z <= tolerance;
}

// The absolute value is needed because q and -q are the same rotation. For unit quaternions the
// dot is the cosine of half the angle between them, so a turn under about a twentieth of a degree
// counts as none.
bool Near(const glm::quat& a, const glm::quat& b) {
    return std::abs(glm::dot(a, b)) >= 1.0f - 1e-7f;
}

// The defaults are the identity, which is also the pose PoseIn gives for a collider on its body's
// own object.
struct PoseBelow {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
};

// The pose of T in the space of ANCESTOR, composed from the local transforms between them
// (cheap: no world matrices); false when ANCESTOR is no longer above T.
bool PoseIn(const Transform& t, const Transform* ancestor, PoseBelow* pose) {
    // Climbs from T towards ANCESTOR, wrapping each node's scale, rotation and translation around
    // the result so far. A point at (1, 0, 0) under a node scaled by 2 and placed at (0, 3, 0)
    // comes out at (2, 3, 0).
    PoseBelow p;
    for (const Transform* node = &t; node != ancestor; node = node->Parent()) {
        // Ran past the root without meeting ANCESTOR; *pose is left untouched.
        if (node == nullptr)
            return false;
        p.position =
            node->LocalPosition() + node->LocalRotation() * (node->LocalScale() * p.position);
        p.rotation = node->LocalRotation() * p.rotation;
        p.scale = node->LocalScale() * p.scale;
    }
    *pose = p;
    return true;
}

// Counts the parents above OBJECT, so a root object has depth 0.
int DepthOf(const GameObject* object) {
    int depth = 0;
    for (const GameObject* p = object->Parent(); p != nullptr; p = p->Parent())
        ++depth;
    return depth;
}

}  // namespace

PhysicsModule::PhysicsModule() {
    // Room taken up front, so registering and stepping need no memory until a run outgrows these
    // counts; they are not limits.
    _bodies.reserve(64);
    _writeOrder.reserve(64);
    _colliders.reserve(256);
    _forces.reserve(16);
    _scratch.reserve(64);
}

// --- registration

void PhysicsModule::Register(Rigidbody& body) {
    // A second registration is ignored. The list holds bare pointers, so a body must be
    // unregistered before it is destroyed.
    if (std::find(_bodies.begin(), _bodies.end(), &body) == _bodies.end())
        _bodies.push_back(&body);
}

void PhysicsModule::Unregister(Rigidbody& body) {
    // _writeOrder keeps its pointers from one WriteBack to the next, so the body has to leave both
    // lists.
    _bodies.erase(std::remove(_bodies.begin(), _bodies.end(), &body), _bodies.end());
    _writeOrder.erase(std::remove(_writeOrder.begin(), _writeOrder.end(), &body),
                      _writeOrder.end());
    // Its colliders move to the next body up the hierarchy, or become static.
    for (Collider* collider : _colliders) {
        // Home searches the hierarchy afresh. FindHome passes over this body only if its _body is
        // no longer valid or the component has left its object, so one of these must hold by now,
        // or the collider would attach to it again.
        if (collider->_attached == &body) {
            Unhome(*collider);
            Home(*collider);
        }
    }
}

void PhysicsModule::Register(Collider& collider) {
    if (std::find(_colliders.begin(), _colliders.end(), &collider) == _colliders.end()) {
        _colliders.push_back(&collider);
    }
    // The shape is built at once rather than on the next step, so a ray cast made before then can
    // already hit it.
    Home(collider);
}

void PhysicsModule::Unregister(Collider& collider) {
    // Does nothing for a collider that was refused, since its ids are empty.
    Unhome(collider);
    _colliders.erase(std::remove(_colliders.begin(), _colliders.end(), &collider),
                     _colliders.end());
}

void PhysicsModule::Register(ConstantForce& force) {
    if (std::find(_forces.begin(), _forces.end(), &force) == _forces.end())
        _forces.push_back(&force);
}

void PhysicsModule::Unregister(ConstantForce& force) {
    _forces.erase(std::remove(_forces.begin(), _forces.end(), &force), _forces.end());
}

void PhysicsModule::Adopt(Rigidbody& body) {
    // The cheap tests come first, the climb through the hierarchy last. With body A on the root
    // and B newly added to a child, a collider under B moves from A to B, while one that has a
    // nearer body C stays with C. BODY needs a valid _body before this call, or FindHome will not
    // return it.
    for (Collider* collider : _colliders) {
        if (collider->_attached != &body && collider->transform->IsChildOf(body.transform) &&
            FindHome(*collider) == &body) {
            Unhome(*collider);
            Home(*collider);
        }
    }
}

// --- colliders

Rigidbody* PhysicsModule::FindHome(const Collider& collider) const {
    // The climb starts at the collider's own object, so the nearest body wins. A body without a
    // valid world body is passed over, and null means the collider stands on its own as static.
    for (GameObject* node = collider.gameObject; node != nullptr; node = node->Parent()) {
        Rigidbody* body = node->GetComponent<Rigidbody>();
        if (body != nullptr && _world.IsValid(body->_body))
            return body;
    }
    return nullptr;
}

bool PhysicsModule::Describe(const Collider& collider, const Rigidbody* body, ShapeDesc* desc,
                             std::string* error) const {
    // Fills DESC with sizes in world units, the scale already multiplied in, and with a pose
    // relative to BODY, or to the collider's own object when BODY is null.
    const Collider::Geometry g = collider.GetGeometry();
    const Transform& t = *collider.transform;
    // A mirroring scale such as (-2, 1, 1) counts as (2, 1, 1), so it cannot turn a positive size
    // negative.
    const glm::vec3 scale = glm::abs(t.LossyScale());
    desc->kind = g.kind;
    desc->isTrigger = collider.isTrigger;
    desc->layer = collider.gameObject->Layer();
    // Events and ray casts cast this pointer back to Collider, so the collider must outlive its
    // shape.
    desc->userData = const_cast<Collider*>(&collider);
    switch (g.kind) {
        case ShapeKind::Box:
            desc->size = g.size * scale;
            break;
        case ShapeKind::Sphere:
            // A sphere cannot stretch, so the largest axis decides: radius 0.5 under scale (1, 3,
            // 2) becomes 1.5.
            desc->radius = g.radius * std::max({scale.x, scale.y, scale.z});
            break;
        case ShapeKind::Capsule: {
            // The clamp only keeps the scale lookups in range; DESC gets the direction as it was
            // set. For direction 1, scale (2, 3, 4), height 2 and radius 0.5, the height becomes 6
            // and the radius 0.5 * max(4, 2) = 2.
            const int axis = std::clamp(g.direction, 0, 2);
            desc->direction = g.direction;
            desc->height = g.height * scale[axis];
            desc->radius = g.radius * std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            break;
        }
        case ShapeKind::ConvexHull:
        case ShapeKind::TriangleMesh:
            // The scale goes into every vertex, while the indices are copied as they are. Missing
            // lists end up empty, for ValidateShape to judge.
            desc->points.clear();
            if (g.points != nullptr) {
                for (const glm::vec3& p : *g.points)
                    desc->points.push_back(p * scale);
            }
            desc->indices.clear();
            if (g.indices != nullptr)
                desc->indices = *g.indices;
            break;
    }
    const glm::vec3 centerWorld = t.TransformPoint(collider.center);
    const glm::quat rotation = t.Rotation();
    const glm::vec3 bodyPosition = body != nullptr ? body->transform->Position() : t.Position();
    const glm::quat bodyRotation = body != nullptr ? body->transform->Rotation() : rotation;
    // Undoes the body's rotation but not its scale, which the sizes and the centre already
    // contain. With the body at (10, 0, 0) turned 90 degrees about Z, a centre at (10, 2, 0)
    // becomes (2, 0, 0).
    const glm::quat toBody = glm::inverse(bodyRotation);
    desc->localPosition = toBody * (centerWorld - bodyPosition);
    desc->localRotation = toBody * rotation;
    return ValidateShape(*desc, error);
}

void PhysicsModule::Home(Collider& collider) {
    if (collider.IsEmpty()) {
        // Nothing to build yet (a mesh collider waiting for its mesh): no shape, no error.
        collider._broken = true;
        collider._attached = nullptr;
        // _broken makes SyncCollider try Home again, but only after a change from the state
        // remembered here, not on every step.
        RememberApplied(collider);
        return;
    }
    // Code that re-homes a collider calls Unhome first, because the ids set below overwrite the
    // old ones.
    Rigidbody* body = FindHome(collider);
    std::string error;
    ShapeDesc desc;
    if (Describe(collider, body, &desc, &error)) {
        BodyId target;
        if (body != nullptr) {
            target = body->_body;
        } else {
            // Without a body above it, the collider gets a private static body at its own pose,
            // the same reference Describe uses when BODY is null.
            BodyDesc still;
            still.type = BodyType::Static;
            still.position = collider.transform->Position();
            still.rotation = collider.transform->Rotation();
            still.layer = collider.gameObject->Layer();
            collider._ownBody = _world.CreateBody(still, &error);
            target = collider._ownBody;
        }
        if (target)
            collider._shape = _world.AddShape(target, desc, &error);
    }
    if (!collider._shape) {
        // Logs on the first refusal or when the reason changes; a broken collider that keeps
        // moving would otherwise repeat the same message on each sync.
        if (!collider._broken || collider._reported != error) {
            Debug::LogError(
                Format("{0} on '{1}': {2}; fix the collider (or its object's scale). "
                       "It stays out of the physics world until then.",
                       collider.Type().name, collider.gameObject->Path(), error));
        }
        collider._broken = true;
        collider._reported = error;
        // The private body may exist although its shape was refused; it must not stay behind
        // empty.
        if (collider._ownBody)
            _world.DestroyBody(collider._ownBody);
        collider._ownBody = {};
        collider._attached = nullptr;
    } else {
        collider._broken = false;
        collider._reported.clear();
        collider._attached = body;
    }
    // Recorded after a refusal too, so SyncCollider leaves the collider alone until something
    // about it changes.
    RememberApplied(collider);
}

void PhysicsModule::Unhome(Collider& collider) {
    // The shape goes while its body still exists. Clearing the ids afterwards makes a second call
    // harmless.
    if (collider._shape)
        _world.RemoveShape(collider._shape);
    if (collider._ownBody)
        _world.DestroyBody(collider._ownBody);
    collider._shape = {};
    collider._ownBody = {};
    collider._attached = nullptr;
}

void PhysicsModule::RememberApplied(Collider& collider) const {
    // This is the baseline SyncCollider compares against. It must be taken after _attached is set,
    // since the relative pose is stored only for a collider that rides on a body.
    collider._appliedGeometry = collider.GetGeometry();
    collider._appliedCenter = collider.center;
    collider._appliedTrigger = collider.isTrigger;
    collider._appliedLayer = collider.gameObject->Layer();
    std::memcpy(collider._appliedMatrix, glm::value_ptr(collider.transform->LocalToWorldMatrix()),
                sizeof(float) * 16);
    PoseBelow pose;
    if (collider._attached != nullptr &&
        PoseIn(*collider.transform, collider._attached->transform, &pose)) {
        collider._relativePosition = pose.position;
        collider._relativeRotation = pose.rotation;
        collider._relativeScale = pose.scale;
    }
}

void PhysicsModule::SyncCollider(Collider& collider) {
    const glm::mat4& matrix = collider.transform->LocalToWorldMatrix();
    const bool reshaped = collider.GetGeometry() != collider._appliedGeometry ||
                          collider.center != collider._appliedCenter ||
                          collider.isTrigger != collider._appliedTrigger ||
                          collider.gameObject->Layer() != collider._appliedLayer;
    bool moved;
    if (collider._attached != nullptr) {
        // Riding on a body: what counts is a move relative to it.
        PoseBelow pose;
        // The body's own transform is not part of this pose, so a falling body leaves it equal and
        // its colliders need no update. Exact comparison works because unchanged local values give
        // the same result again. A collider moved out from under its body makes PoseIn fail, which
        // counts as a move.
        moved = !PoseIn(*collider.transform, collider._attached->transform, &pose) ||
                pose.position != collider._relativePosition ||
                pose.rotation != collider._relativeRotation ||
                pose.scale != collider._relativeScale;
    } else {
        // Any changed bit in the world matrix counts as a move.
        moved =
            std::memcmp(collider._appliedMatrix, glm::value_ptr(matrix), sizeof(float) * 16) != 0;
    }
    if (!moved && !reshaped)
        return;
    // A refused collider gets another try, and one whose nearest body is now a different one must
    // move its shape between world bodies.
    if (collider._broken || FindHome(collider) != collider._attached) {
        Unhome(collider);
        Home(collider);
        return;
    }
    ShapeDesc desc;
    std::string error;
    if (!Describe(collider, collider._attached, &desc, &error)) {
        Unhome(collider);
        Home(collider);  // refuses it with one message, and keeps it out until it changes
        return;
    }
    // A new scale changes the geometry as well as the pose.
    const glm::mat3 before = glm::make_mat4(collider._appliedMatrix);
    const glm::mat3 now(matrix);
    bool rescaled = false;
    for (int c = 0; c < 3; ++c) {
        // The length of a column is the scale along that axis, and turning does not change it, so
        // a pure rotation stays on the cheaper paths below.
        rescaled |= std::abs(glm::length(before[c]) - glm::length(now[c])) > 1e-6f;
    }
    if (reshaped || rescaled) {
        _world.UpdateShape(collider._shape, desc, &error);
        // The new shape is described relative to the object's present pose, so the private body
        // has to follow it there.
        if (!collider._attached) {
            _world.SetPose(collider._ownBody, collider.transform->Position(),
                           collider.transform->Rotation());
        }
    } else if (collider._attached != nullptr) {
        _world.SetShapeLocalPose(collider._shape, desc.localPosition, desc.localRotation);
    } else {
        // A pure move keeps the centre's offset from the object, so moving the private body is
        // enough.
        _world.SetPose(collider._ownBody, collider.transform->Position(),
                       collider.transform->Rotation());
    }
    RememberApplied(collider);
}

// --- bodies

void PhysicsModule::SyncBodies(bool forStep) {
    // _syncedPosition and _syncedRotation hold the pose last exchanged between transform and
    // world, here or in WriteBack. A difference beyond the tolerance means something else moved
    // the transform.
    for (Rigidbody* body : _bodies) {
        body->ApplyChanges();
        const glm::vec3 position = body->transform->Position();
        const glm::quat rotation = body->transform->Rotation();
        if (body->isKinematic) {
            // Between steps a kinematic body jumps; on a step it travels (and pushes).
            if (forStep) {
                _world.MoveKinematic(body->_body, position, rotation);
            } else if (!Near(position, body->_syncedPosition) ||
                       !Near(rotation, body->_syncedRotation)) {
                _world.SetPose(body->_body, position, rotation);
            }
        } else if (!Near(position, body->_syncedPosition) ||
                   !Near(rotation, body->_syncedRotation)) {
            // Moved from outside (game code, or a parent that moved): the body jumps there.
            _world.SetPose(body->_body, position, rotation);
        }
        body->_syncedPosition = position;
        body->_syncedRotation = rotation;
    }
    // Forces are added only for a real step. SyncComponents may run several times between steps,
    // and each run would otherwise add the same force again.
    if (!forStep)
        return;
    for (ConstantForce* force : _forces) {
        Rigidbody* body = force->GetComponent<Rigidbody>();
        if (body == nullptr || !body->_body)
            continue;
        // The relative parts are given in the body's axes: with the body turned 90 degrees about
        // Z, a relativeForce of (10, 0, 0) pushes along (0, 10, 0) in the world.
        const glm::quat rotation = body->transform->Rotation();
        _world.AddForce(body->_body, force->force + rotation * force->relativeForce,
                        ForceMode::Force);
        _world.AddTorque(body->_body, force->torque + rotation * force->relativeTorque,
                         ForceMode::Force);
    }
}

void PhysicsModule::WriteBack() {
    // Sorts a copy, so _bodies keeps its order of registration.
    _writeOrder.assign(_bodies.begin(), _bodies.end());
    for (Rigidbody* body : _writeOrder)
        body->_depth = DepthOf(body->gameObject);
    // Parents first, so a child's pose is written relative to its parent's new one. An
    // insertion sort: few bodies, nearly sorted already, and no memory taken.
    for (size_t i = 1; i < _writeOrder.size(); ++i) {
        // Depths 2, 0, 1 become 0, 2, 1 and then 0, 1, 2. The strict comparison keeps bodies of
        // equal depth in their order.
        Rigidbody* body = _writeOrder[i];
        size_t j = i;
        for (; j > 0 && _writeOrder[j - 1]->_depth > body->_depth; --j)
            _writeOrder[j] = _writeOrder[j - 1];
        _writeOrder[j] = body;
    }
    for (Rigidbody* body : _writeOrder) {
        // A kinematic body takes its pose from the transform, not the other way round, and a
        // sleeping one has not been moved by the step.
        if (body->isKinematic || _world.IsSleeping(body->_body))
            continue;
        glm::vec3 position;
        glm::quat rotation;
        _world.GetPose(body->_body, &position, &rotation);
        body->transform->SetPositionAndRotation(position, rotation);
        // Read back from the transform instead of keeping the world's values: the conversion
        // through the parent can round, and the next SyncBodies should not take that for a move
        // from outside.
        body->_syncedPosition = body->transform->Position();
        body->_syncedRotation = body->transform->Rotation();
    }
}

void PhysicsModule::SyncComponents(bool forStep) {
    SyncBodies(forStep);
    for (Collider* collider : _colliders)
        SyncCollider(*collider);
}

void PhysicsModule::OnFixedStep(float dt) {
    if (dt != _world.FixedDeltaTime())
        _world.SetFixedDeltaTime(dt);
    // The order matters: the world must have the components' changes before it steps, and
    // callbacks run last, when the transforms show the new poses and the world accepts changes to
    // its shapes again.
    SyncComponents(true);
    _world.Step();
    WriteBack();
    DeliverEvents();
}

}  // namespace engine
