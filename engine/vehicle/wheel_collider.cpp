// WheelCollider: keeping its wheel in the body's wheel set, and the model in step.
#include "engine/vehicle/wheel_collider.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_manager.h"
#include "engine/vehicle/wheel_vehicle.h"

namespace engine {
namespace {

// Keeps one wheel in the wheel set of the nearest body above it and moves a visible model to
// match. SyncWheel runs on enable and from FixedUpdate, comparing the present settings and mount
// with those last applied, so the simulation is touched only on a change. Torques go the other way
// through PushCommand, and state is read back through State. A wheel index of -1 means no wheel is
// held, and the set is looked up by body id each time instead of being cached.
bool SameSettings(const WheelSettings& a, const WheelSettings& b) {
    return a.radius == b.radius && a.suspensionRestLength == b.suspensionRestLength &&
           a.suspensionTravel == b.suspensionTravel &&
           a.suspensionStiffness == b.suspensionStiffness &&
           a.suspensionDamping == b.suspensionDamping && a.frictionSlip == b.frictionSlip &&
           a.rollInfluence == b.rollInfluence && a.steer == b.steer && a.motor == b.motor &&
           a.brake == b.brake && a.handbrake == b.handbrake;
}

Rigidbody* BodyAbove(const GameObject* object) {
    for (const GameObject* node = object; node != nullptr; node = node->Parent()) {
        Rigidbody* body = node->GetComponent<Rigidbody>();
        // A Rigidbody without a live physics body is passed over and the search goes on upwards.
        if (body != nullptr && body->Body())
            return body;
    }
    return nullptr;
}

}  // namespace

// Every field copied here is also compared in SameSettings; a new one must go into both, or
// changing it during play would not reach the wheel.
WheelSettings WheelCollider::Settings() const {
    WheelSettings s;
    s.radius = radius;
    s.suspensionRestLength = suspensionRestLength;
    s.suspensionTravel = suspensionTravel;
    s.suspensionStiffness = suspensionStiffness;
    s.suspensionDamping = suspensionDamping;
    s.frictionSlip = frictionSlip;
    s.rollInfluence = rollInfluence;
    s.steer = steer;
    s.motor = motor;
    s.brake = brake;
    s.handbrake = handbrake;
    return s;
}

void WheelCollider::Awake() {
    _manager = &VehicleManager::Of(GetEngine());
}

void WheelCollider::OnEnable() {
    _manager->Register(*this);
    SyncWheel();
}

void WheelCollider::OnDisable() {
    Leave();
    _manager->Unregister(*this);
}

WheelVehicle* WheelCollider::Wheels() const {
    return _wheel >= 0 ? _manager->FindWheels(_bodyId) : nullptr;
}

void WheelCollider::Leave() {
    // The lookup needs the index and body id, so the wheel is removed before they are reset. A
    // second call finds no set and does nothing.
    if (WheelVehicle* wheels = Wheels())
        wheels->RemoveWheel(_wheel);
    _wheel = -1;
    _bodyId = {};
    _body = nullptr;
}

void WheelCollider::SyncWheel() {
    Rigidbody* body = BodyAbove(gameObject);
    if (body == nullptr) {
        // Logged once; with _body null, FixedUpdate keeps searching each step without repeating
        // the message.
        if (_reported.empty()) {
            _reported = "no body";
            Debug::LogError(
                Format("WheelCollider on '{0}' needs a Rigidbody on its object or an "
                       "ancestor; the wheel does nothing until it has one.",
                       gameObject->Path()));
        }
        Leave();
        return;
    }
    const WheelSettings settings = Settings();
    // The mount is the wheel centre relative to the body, in the body's axes but without its
    // scale. With an unrotated body at (10, 0, 0) and the centre at (11, 0.5, 2), it is (1, 0.5,
    // 2).
    const glm::vec3 mount = glm::inverse(body->transform->Rotation()) *
                            (transform->TransformPoint(center) - body->transform->Position());
    WheelVehicle* wheels = Wheels();
    // The mount is recomputed from world positions, so a small tolerance keeps rounding from
    // counting as a move.
    if (wheels != nullptr && body->Body() == _bodyId && SameSettings(settings, _applied) &&
        glm::length(mount - _appliedMount) < 1e-5f) {
        return;
    }
    if (wheels == nullptr || body->Body() != _bodyId) {
        Leave();
        wheels = _manager->WheelsOf(body->Body());
        // WheelsOf gives null while the world steps; Leave has cleared _body, so the next
        // FixedUpdate tries again.
        if (wheels == nullptr)
            return;
    }
    std::string error;
    const bool ok = _wheel >= 0 ? wheels->UpdateWheel(_wheel, settings, mount, &error)
                                : (_wheel = wheels->AddWheel(settings, mount, &error)) >= 0;
    // Recorded even when refused, since FixedUpdate compares against it to decide whether to
    // retry.
    _applied = settings;
    _appliedMount = mount;
    if (!ok) {
        if (_reported != error) {
            Debug::LogError(
                Format("WheelCollider on '{0}': {1}; the wheel does nothing until "
                       "that is fixed.",
                       gameObject->Path(), error));
            _reported = error;
        }
        // A refused update still leaves the old wheel in the set, so it is taken out; a refused
        // add has nothing to remove.
        if (_wheel >= 0)
            wheels->RemoveWheel(_wheel);
        _wheel = -1;
        // Keep the body in mind so the same bad settings are not retried every step.
        _bodyId = body->Body();
        _body = body;
        return;
    }
    _reported.clear();
    _bodyId = body->Body();
    _body = body;
    if (Transform* model = wheelModel.Get()) {
        // The model's rotation relative to the body at this sync, which LateUpdate applies beneath
        // the wheel's simulated rotation.
        _modelBase = glm::inverse(body->transform->Rotation()) * model->Rotation();
    }
}

void WheelCollider::FixedUpdate() {
    if (_wheel < 0 && !_reported.empty() && _body && _body->Body() == _bodyId &&
        SameSettings(Settings(), _applied)) {
        return;  // refused, and nothing changed since
    }
    SyncWheel();
}

void WheelCollider::PushCommand() {
    WheelVehicle* wheels = Wheels();
    if (wheels == nullptr)
        return;
    // The wheel set takes forces, so torque is divided by radius: 300 at radius 0.5 becomes 600. A
    // radius of zero or less counts as 1 to avoid dividing by zero.
    const float r = radius > 0 ? radius : 1.0f;
    wheels->SetCommand(_wheel, motorTorque / r, brakeTorque / r, steerAngle);
}

bool WheelCollider::IsGrounded() const {
    return State().grounded;
}

const WheelState& WheelCollider::State() const {
    // Gives callers a default state to refer to when there is no wheel.
    static const WheelState none;
    WheelVehicle* wheels = Wheels();
    return wheels != nullptr ? wheels->State(_wheel) : none;
}

float WheelCollider::Rpm() const {
    return State().rpm;
}

bool WheelCollider::GetGroundHit(WheelHit* hit) const {
    const WheelState& state = State();
    if (!state.grounded)
        return false;
    // A null hit is allowed and makes this a plain ground test; when not grounded, the caller's
    // struct is left untouched.
    if (hit != nullptr) {
        hit->point = state.contactPoint;
        hit->normal = state.contactNormal;
        hit->force = state.suspensionForce;
        hit->collider = _manager->ColliderOf(state.groundShape);
    }
    return true;
}

void WheelCollider::LateUpdate() {
    Transform* model = wheelModel.Get();
    WheelVehicle* wheels = Wheels();
    if (model == nullptr || wheels == nullptr)
        return;
    const WheelState& state = wheels->State(_wheel);
    // Until the wheel has been simulated, the model stays where it was placed.
    if (!state.simulated)
        return;
    model->SetPositionAndRotation(state.position, state.rotation * _modelBase);
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::WheelCollider)
