// Rigidbody: its body in the world, and the calls on it.
#include "engine/physics/rigidbody.h"
#include "engine/core/type_of.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics_module.h"

namespace engine {
namespace {

// Keeps a simulated body in step with the component's plain fields. Awake finds the physics
// module, OnEnable creates the body from the current fields and OnDisable destroys it. The
// _applied members record what the world was last given; ApplyChanges compares the fields with
// them and sends only the differences. Calls that set velocities or add forces run it first, so
// they act on a body with the latest settings. Until Awake has run there is no module, and those
// calls do nothing.
AxisLocks LocksOf(RigidbodyConstraints c) {
    const uint32_t bits = static_cast<uint32_t>(c);
    AxisLocks locks;
    // Bits 1 to 3 hold the position axes and bits 4 to 6 the rotation axes, X lowest.
    // FreezePositionX with FreezeRotationY is 2 + 32 = 34, giving position 1 and rotation 2.
    locks.position = static_cast<uint8_t>((bits >> 1) & 7u);
    locks.rotation = static_cast<uint8_t>((bits >> 4) & 7u);
    return locks;
}

bool ValidMass(float mass) {
    return mass > 0 && std::isfinite(mass);
}

}  // namespace

void Rigidbody::Validate(const Rigidbody& body, FieldProblems& problems) {
    if (!body.isKinematic && !ValidMass(body.mass)) {
        problems.Add("mass", Format("mass {0} must be above zero for a body that is not "
                                    "kinematic (give its weight in kg, or set isKinematic)",
                                    body.mass));
    }
    // Written as a negation so that NaN is reported as well; zero is allowed.
    if (!(body.drag >= 0) || !std::isfinite(body.drag))
        problems.Add("drag", Format("drag {0} cannot be negative", body.drag));
    if (!(body.angularDrag >= 0) || !std::isfinite(body.angularDrag))
        problems.Add("angularDrag", Format("angularDrag {0} cannot be negative", body.angularDrag));
}

void Rigidbody::Awake() {
    _module = &GetEngine().GetOrAddModule<PhysicsModule>();
}

void Rigidbody::OnEnable() {
    PhysicsWorld& world = _module->World();
    BodyDesc desc;
    desc.type = WantedType();
    // The world gets a usable mass whatever the field says: 1 kg stands in for a bad one.
    desc.mass = ValidMass(mass) ? mass : 1.0f;
    desc.drag = drag;
    desc.angularDrag = angularDrag;
    desc.useGravity = useGravity;
    desc.position = transform->Position();
    desc.rotation = transform->Rotation();
    desc.layer = gameObject->Layer();
    // Lets code that gets a body from the world, such as a ray hit, find its way back to this
    // component.
    desc.userData = this;
    _body = world.CreateBody(desc);
    // Records the mass really in use, not the field, so a later valid value is seen as a change.
    _appliedMass = desc.mass;
    _reportedMass = desc.mass;
    if (!ValidMass(mass) && !isKinematic) {
        Debug::LogError(
            Format("Rigidbody on '{0}': mass {1} must be above zero for a body that "
                   "is not kinematic; it weighs {2} kg until given a valid mass.",
                   gameObject->Path(), mass, desc.mass));
        // Remembers the value already complained about: a mass of -2 isn't logged again by
        // ApplyChanges while it stays -2.
        _reportedMass = mass;
    }
    _appliedDrag = drag;
    _appliedAngularDrag = angularDrag;
    _appliedGravity = useGravity;
    _appliedKinematic = isKinematic;
    _appliedConstraints = constraints;
    world.SetAxisLocks(_body, LocksOf(constraints));
    _appliedAutoCenter = automaticCenterOfMass;
    _appliedCenter = centerOfMass;
    if (!automaticCenterOfMass)
        world.SetCenterOfMass(_body, centerOfMass);
    // The body was made at the transform's pose, so the two start out in agreement.
    _syncedPosition = desc.position;
    _syncedRotation = desc.rotation;
    _module->Register(*this);
    _module->Adopt(*this);
}

void Rigidbody::OnDisable() {
    // The handle is copied because the field is cleared before the body is destroyed.
    const BodyId body = _body;
    _body = {};  // so the colliders look past this body for a new home
    _module->Unregister(*this);
    _module->World().DestroyBody(body);
}

// Does nothing without a body; OnEnable reads all the fields afresh when it makes the next one.
void Rigidbody::ApplyChanges() {
    if (!_body)
        return;
    PhysicsWorld& world = _module->World();
    if (mass != _appliedMass) {
        if (ValidMass(mass)) {
            world.SetMass(_body, mass);
            _appliedMass = mass;
            _reportedMass = mass;
        } else if (!isKinematic && mass != _reportedMass) {
            // A kinematic body may carry a bad mass silently. It isn't noted as reported either,
            // so the error comes once isKinematic is switched off.
            Debug::LogError(
                Format("Rigidbody on '{0}': mass {1} must be above zero for a body "
                       "that is not kinematic; it keeps {2} kg.",
                       gameObject->Path(), mass, _appliedMass));
            _reportedMass = mass;
        }
    }
    if (drag != _appliedDrag) {
        world.SetDrag(_body, drag);
        _appliedDrag = drag;
    }
    if (angularDrag != _appliedAngularDrag) {
        world.SetAngularDrag(_body, angularDrag);
        _appliedAngularDrag = angularDrag;
    }
    if (useGravity != _appliedGravity) {
        world.SetGravityEnabled(_body, useGravity);
        _appliedGravity = useGravity;
    }
    if (isKinematic != _appliedKinematic) {
        if (!isKinematic) {
            // A body set free starts where its transform is now.
            world.SetPose(_body, transform->Position(), transform->Rotation());
        }
        // When the body is set free, its pose has already been set by the time its type changes.
        world.SetBodyType(_body, WantedType());
        _appliedKinematic = isKinematic;
    }
    if (constraints != _appliedConstraints) {
        world.SetAxisLocks(_body, LocksOf(constraints));
        _appliedConstraints = constraints;
    }
    // Edits to centerOfMass are ignored while the centre is automatic. Turning that off sends the
    // field's current value, and turning it on sends nullopt.
    if (automaticCenterOfMass != _appliedAutoCenter ||
        (!automaticCenterOfMass && centerOfMass != _appliedCenter)) {
        world.SetCenterOfMass(
            _body, automaticCenterOfMass ? std::nullopt : std::optional<glm::vec3>(centerOfMass));
        _appliedAutoCenter = automaticCenterOfMass;
        _appliedCenter = centerOfMass;
    }
    // Compared with the world's own value, so the layer needs no _applied copy.
    if (gameObject->Layer() != world.BodyLayer(_body))
        world.SetBodyLayer(_body, gameObject->Layer());
}

// Reading doesn't hand over changed fields, and gives zero before Awake.
glm::vec3 Rigidbody::Velocity() const {
    return _module != nullptr ? _module->World().LinearVelocity(_body) : glm::vec3(0);
}

void Rigidbody::SetVelocity(glm::vec3 velocity) {
    if (_module == nullptr)
        return;
    // Pending changes go first: after isKinematic is set to false, the velocity reaches a body
    // that is already dynamic.
    ApplyChanges();
    _module->World().SetLinearVelocity(_body, velocity);
}

glm::vec3 Rigidbody::AngularVelocity() const {
    return _module != nullptr ? _module->World().AngularVelocity(_body) : glm::vec3(0);
}

void Rigidbody::SetAngularVelocity(glm::vec3 velocity) {
    if (_module == nullptr)
        return;
    ApplyChanges();
    _module->World().SetAngularVelocity(_body, velocity);
}

glm::vec3 Rigidbody::GetPointVelocity(glm::vec3 worldPoint) const {
    return _module != nullptr ? _module->World().PointVelocity(_body, worldPoint) : glm::vec3(0);
}

glm::vec3 Rigidbody::WorldCenterOfMass() const {
    // Before Awake the transform's position stands in for the centre.
    return _module != nullptr ? _module->World().WorldCenterOfMass(_body) : transform->Position();
}

void Rigidbody::AddForce(glm::vec3 force, ForceMode mode) {
    if (_module == nullptr)
        return;
    // A mass set just before this call is in place when the force arrives.
    ApplyChanges();
    _module->World().AddForce(_body, force, mode);
}

void Rigidbody::AddRelativeForce(glm::vec3 force, ForceMode mode) {
    // Only the rotation is used to turn the force to world axes, so the object's scale doesn't
    // change its strength.
    AddForce(transform->Rotation() * force, mode);
}

void Rigidbody::AddForceAtPosition(glm::vec3 force, glm::vec3 worldPoint, ForceMode mode) {
    if (_module == nullptr)
        return;
    ApplyChanges();
    _module->World().AddForceAtPosition(_body, force, worldPoint, mode);
}

void Rigidbody::AddTorque(glm::vec3 torque, ForceMode mode) {
    if (_module == nullptr)
        return;
    ApplyChanges();
    _module->World().AddTorque(_body, torque, mode);
}

void Rigidbody::AddRelativeTorque(glm::vec3 torque, ForceMode mode) {
    // Turned from the object's axes to world axes, like the force above; AddTorque does the module
    // check.
    AddTorque(transform->Rotation() * torque, mode);
}

bool Rigidbody::IsSleeping() const {
    return _module != nullptr && _module->World().IsSleeping(_body);
}

// Unlike the force calls, sleeping and waking leave changed fields for a later ApplyChanges.
void Rigidbody::Sleep() {
    if (_module != nullptr)
        _module->World().Sleep(_body);
}

void Rigidbody::WakeUp() {
    if (_module != nullptr)
        _module->World().WakeUp(_body);
}

void Rigidbody::MovePosition(glm::vec3 position) {
    // The transform leads: a kinematic body follows it over the next step.
    transform->SetPosition(position);
}

// Like MovePosition, this changes the transform at once and makes no call to the world itself.
void Rigidbody::MoveRotation(glm::quat rotation) {
    transform->SetRotation(rotation);
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::Rigidbody)
