// WheelCollider: one wheel of the body it belongs to (the nearest Rigidbody up its
// hierarchy). The wheel hangs below the collider's position (plus center) by up to
// suspensionRestLength; its ray finds the ground, its spring carries the load and its
// tyre drives, brakes and steers by the torques and angle set on it (a vehicle controller
// sets them every step; a trailer's wheels just roll). The wheel model, if set, is moved,
// turned and spun to match every frame.
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/core/transform.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/wheel_settings.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;
class VehicleManager;
class WheelVehicle;

struct WheelHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    float force = 0.0f;            // N the suspension pushes with
    Collider* collider = nullptr;  // what the wheel stands on
};

class WheelCollider : public Behaviour {
  public:
    float radius = 0.5f;
    float suspensionRestLength = 0.3f;
    float suspensionTravel = 0.25f;
    float suspensionStiffness = 35000;  // N/m
    float suspensionDamping = 4500;     // N s/m
    float frictionSlip = 1.2f;
    float rollInfluence = 0.1f;
    bool steer = false;
    bool motor = false;
    bool brake = true;
    bool handbrake = false;
    glm::vec3 center{0.0f};
    Ref<Transform> wheelModel;

    // Set by a controller (or game code) and used from the next physics step on.
    float motorTorque = 0;  // N m, positive drives forwards
    float brakeTorque = 0;  // N m
    float steerAngle = 0;   // degrees, positive turns right

    bool IsGrounded() const;
    bool GetGroundHit(WheelHit* hit) const;
    float Rpm() const;
    const WheelState& State() const;
    Rigidbody* AttachedRigidbody() const { return _body.Get(); }
    WheelSettings Settings() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    void LateUpdate() override;

    static void Reflect(Reflector<WheelCollider>& r) {
        r.Field("radius", &WheelCollider::radius)
            .Field("suspensionRestLength", &WheelCollider::suspensionRestLength)
            .Field("suspensionTravel", &WheelCollider::suspensionTravel)
            .Field("suspensionStiffness", &WheelCollider::suspensionStiffness)
            .Field("suspensionDamping", &WheelCollider::suspensionDamping)
            .Field("frictionSlip", &WheelCollider::frictionSlip)
            .Field("rollInfluence", &WheelCollider::rollInfluence)
            .Field("steer", &WheelCollider::steer)
            .Field("motor", &WheelCollider::motor)
            .Field("brake", &WheelCollider::brake)
            .Field("handbrake", &WheelCollider::handbrake)
            .Field("center", &WheelCollider::center)
            .Field("wheelModel", &WheelCollider::wheelModel)
            .Field("motorTorque", &WheelCollider::motorTorque)
            .Field("brakeTorque", &WheelCollider::brakeTorque)
            .Field("steerAngle", &WheelCollider::steerAngle)
            .Check([](const WheelCollider& wheel, FieldProblems& problems) {
                wheel.Settings().Check(problems);
            });
    }

  private:
    friend class VehicleManager;
    // Joins, leaves or updates its wheel set when the body, the settings or the mount moved.
    void SyncWheel();
    void Leave();
    // Hands the torques to the simulation (before each step).
    void PushCommand();
    WheelVehicle* Wheels() const;

    VehicleManager* _manager = nullptr;
    Ref<Rigidbody> _body;
    BodyId _bodyId;
    int _wheel = -1;
    WheelSettings _applied;
    glm::vec3 _appliedMount{0.0f};
    std::string _reported;
    glm::quat _modelBase{1.0f, 0.0f, 0.0f, 0.0f};  // the model's turn relative to the chassis
};

}  // namespace engine
