// VehicleController: the engine, gearbox, brakes and steering of a vehicle, driving the
// WheelColliders of its body. It drives only once its engine has been started. The
// player's input reaches only the manager's active player vehicle, and only while its
// player-control switch is on; any other driver (the waypoint driver) hands in its input
// with SetInput. Low- and high-beam headlights are objects switched on and off.
#pragma once

#include <string>
#include <vector>

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/drivetrain.h"
#include "engine/vehicle/driving_input.h"
#include "engine/vehicle/wheel_collider.h"

namespace engine {

class Rigidbody;
class VehicleManager;
class WheelCollider;

class VehicleController : public Behaviour {
  public:
    float engineTorque = 6000;          // N m at the driven wheels, shared between them
    float maxSpeed = 15;                // m/s, the top speed
    float reverseSpeed = 5;             // m/s
    float brakeTorque = 9000;           // N m over all braking wheels
    float handbrakeTorque = 12000;      // N m over all handbrake wheels
    float maxSteerAngle = 30;           // degrees of wheel turn at full lock
    float steerSpeed = 90;              // degrees per second
    float highSpeedSteerFactor = 0.5f;  // share of the steering left at top speed
    float rollingResistance = 0.015f;
    bool canControl = true;  // the player-control switch
    bool startEngineOnAwake = false;
    bool playerVehicleOnStart = false;       // becomes the active player vehicle when it starts
    bool semiAutomaticGear = false;          // the gear changes only when told to
    std::vector<Ref<WheelCollider>> wheels;  // empty: every wheel collider below this object
    Ref<GameObject> lowBeamHeadlights;
    Ref<GameObject> highBeamHeadlights;
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;

    void StartEngine();
    void KillEngine();
    bool IsEngineRunning() const { return _drivetrain.IsEngineRunning(); }

    // Gears: 0 first, -1 reverse. Shifting also means semi-automatic from then on.
    void ShiftGear(int gear);
    int Gear() const { return _drivetrain.Gear(); }
    void SetNeutral(bool neutral) { _drivetrain.SetNeutral(neutral); }
    bool IsNeutral() const { return _drivetrain.IsNeutral(); }
    void SetSemiAutomatic(bool value) { semiAutomaticGear = value; }
    // A gear lever's choice: semi-automatic from then on; reverse or first gear with
    // neutral off, or neutral in the gear it is in.
    void SelectGear(GearSelection selection);

    void SetCanControl(bool value) { canControl = value; }
    void SetLowBeamHeadlights(bool on);
    void SetHighBeamHeadlights(bool on);

    // Input from a driver other than the player; kept until changed.
    void SetInput(const DriveInput& input) { _external = input; }
    // The input used on the last step.
    const DriveInput& LastInput() const { return _lastInput; }
    bool IsPlayerDriven() const;

    float Speed() const;  // m/s along the vehicle's forward axis, negative backwards
    // Distance between the steering wheels and the others, along the vehicle (m).
    float Wheelbase() const;
    // The tightest turn at walking pace: wheelbase over the tangent of full lock (m).
    float TurningRadius() const;
    float SpeedKmh() const { return Speed() * 3.6f; }
    Rigidbody* Body() const { return _body.Get(); }
    // The wheels this controller drives, in order (the authored list, or this body's wheel
    // colliders below it); found when it is switched on.
    const std::vector<Ref<WheelCollider>>& Wheels() const { return _wheelList; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void LateUpdate() override;

    static void Reflect(Reflector<VehicleController>& r) {
        r.Field("engineTorque", &VehicleController::engineTorque)
            .Field("maxSpeed", &VehicleController::maxSpeed)
            .Field("reverseSpeed", &VehicleController::reverseSpeed)
            .Field("brakeTorque", &VehicleController::brakeTorque)
            .Field("handbrakeTorque", &VehicleController::handbrakeTorque)
            .Field("maxSteerAngle", &VehicleController::maxSteerAngle)
            .Field("steerSpeed", &VehicleController::steerSpeed)
            .Field("highSpeedSteerFactor", &VehicleController::highSpeedSteerFactor)
            .Field("rollingResistance", &VehicleController::rollingResistance)
            .Field("canControl", &VehicleController::canControl)
            .Field("startEngineOnAwake", &VehicleController::startEngineOnAwake)
            .Field("playerVehicleOnStart", &VehicleController::playerVehicleOnStart)
            .Field("semiAutomaticGear", &VehicleController::semiAutomaticGear)
            .Field("wheels", &VehicleController::wheels)
            .Field("lowBeamHeadlights", &VehicleController::lowBeamHeadlights)
            .Field("highBeamHeadlights", &VehicleController::highBeamHeadlights)
            .Field("lowBeamHeadLightsOn", &VehicleController::lowBeamHeadLightsOn)
            .Field("highBeamHeadLightsOn", &VehicleController::highBeamHeadLightsOn)
            .Method("StartEngine", &VehicleController::StartEngine)
            .Method("KillEngine", &VehicleController::KillEngine);
    }

  private:
    friend class VehicleManager;
    // Works out this step's wheel torques (the manager calls it before each step).
    void Drive(float dt);
    void FindWheels();
    void ApplyHeadlights();

    VehicleManager* _manager = nullptr;
    Ref<Rigidbody> _body;
    Drivetrain _drivetrain;
    DriveInput _external;
    DriveInput _lastInput;
    std::vector<Ref<WheelCollider>> _wheelList;  // from `wheels`, or the children
    std::vector<WheelRole> _roles;
    std::vector<WheelForces> _forces;
    bool _appliedLow = false, _appliedHigh = false, _lightsApplied = false;
};

}  // namespace engine
