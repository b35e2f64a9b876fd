// VehicleController: drivetrain in, wheel torques out.
#include "engine/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"
#include "engine/core/type_of.h"
#include "engine/physics/physics_module.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_manager.h"
#include "engine/vehicle/wheel_collider.h"

namespace engine {

// Turns driver input into motor torque, brake torque and steer angle on each wheel of one vehicle.
// Enabling registers with the manager and collects the wheels; Drive then picks the input,
// refreshes the drivetrain's settings from the public fields, runs it and shares the result among
// the working wheels. The wheel, role and force lists run in parallel, one index per wheel. Awake
// has to come first, since it sets the manager and body the other methods use. Headlights are
// separate: they are switched only when their flags differ from what was last applied.
void VehicleController::Awake() {
    _manager = &VehicleManager::Of(GetEngine());
    _body = GetComponentInParent<Rigidbody>();
    if (startEngineOnAwake)
        StartEngine();
}

void VehicleController::OnEnable() {
    _manager->Register(*this);
    // The list is built only here, so wheels added or reassigned later are picked up the next time
    // the controller is enabled.
    FindWheels();
}

void VehicleController::OnDisable() {
    _manager->Unregister(*this);
    // Switched off, it lets go: no drive and no brake from it.
    for (const Ref<WheelCollider>& ref : _wheelList) {
        WheelCollider* wheel = ref.Get();
        if (wheel == nullptr)
            continue;
        // Wheels keep the last torques written to them, and Drive no longer runs its course once
        // this is disabled, so they are zeroed here. The steer angle is left as it was.
        wheel->motorTorque = 0;
        wheel->brakeTorque = 0;
    }
}

void VehicleController::Start() {
    if (playerVehicleOnStart)
        _manager->SetActivePlayerVehicle(this);
    ApplyHeadlights();
}

void VehicleController::FindWheels() {
    _wheelList.clear();
    if (!wheels.empty()) {
        for (const Ref<WheelCollider>& wheel : wheels) {
            if (wheel)
                _wheelList.push_back(wheel);
        }
    } else {
        // Only this body's wheels: a trailer's wheels below it roll on their own.
        Rigidbody* body = _body.Get();
        for (WheelCollider* wheel : GetComponentsInChildren<WheelCollider>(true)) {
            // The nearest Rigidbody above the wheel decides who owns it. A trailer's wheel finds
            // the trailer's body first and is left out.
            if (wheel->gameObject->GetComponentInParent<Rigidbody>() == body) {
                _wheelList.push_back(wheel);
            }
        }
    }
    // Drive indexes both arrays by wheel, so their sizes must match the list whenever it is
    // rebuilt.
    _roles.resize(_wheelList.size());
    _forces.resize(_wheelList.size());
}

void VehicleController::StartEngine() {
    _drivetrain.StartEngine();
}

void VehicleController::KillEngine() {
    _drivetrain.StopEngine();
}

void VehicleController::ShiftGear(int gear) {
    // Without this the automatic box could undo the choice: in reverse at a standstill, pressing
    // the throttle would put it back into first.
    semiAutomaticGear = true;
    _drivetrain.SetGear(gear);
}

void VehicleController::SelectGear(GearSelection selection) {
    if (selection == GearSelection::Neutral) {
        SetSemiAutomatic(true);
        // Only the neutral switch changes; the drivetrain remembers its gear underneath.
        SetNeutral(true);
        return;
    }
    ShiftGear(selection == GearSelection::Reverse ? Drivetrain::kReverseGear
                                                  : Drivetrain::kFirstGear);
    SetNeutral(false);
}

bool VehicleController::IsPlayerDriven() const {
    return canControl && _manager != nullptr && _manager->ActivePlayerVehicle() == this;
}

float VehicleController::Speed() const {
    const Rigidbody* body = _body.Get();
    if (body == nullptr)
        return 0.0f;
    // Projecting on the forward axis leaves out sideways sliding and gives a negative value when
    // rolling backwards.
    return glm::dot(body->Velocity(), body->transform->Forward());
}

float VehicleController::Wheelbase() const {
    const Rigidbody* body = _body.Get();
    if (body == nullptr)
        return 0.0f;
    float steerSum = 0, otherSum = 0;
    int steering = 0, others = 0;
    for (const Ref<WheelCollider>& ref : _wheelList) {
        const WheelCollider* wheel = ref.Get();
        if (wheel == nullptr)
            continue;
        // Measured in the body's own space, so the result does not depend on where the vehicle
        // stands or which way it faces.
        const float z = body->transform->InverseTransformPoint(wheel->transform->Position()).z;
        if (wheel->steer) {
            steerSum += z;
            ++steering;
        } else {
            otherSum += z;
            ++others;
        }
    }
    // With no steering wheels, or nothing but steering wheels, there is no distance to measure;
    // this also avoids dividing by zero.
    if (steering == 0 || others == 0)
        return 0.0f;
    // Averages each group first: steering wheels at z 1.8 and the others at -1.2 and -2.2 (average
    // -1.7) give 3.5 m.
    return std::abs(steerSum / static_cast<float>(steering) -
                    otherSum / static_cast<float>(others));
}

float VehicleController::TurningRadius() const {
    // The clamp keeps the tangent above zero and finite. A wheelbase of 3.5 m at 30 degrees gives
    // about 6.1 m.
    const float lock = glm::radians(std::clamp(maxSteerAngle, 1.0f, 89.0f));
    return Wheelbase() / std::tan(lock);
}

void VehicleController::Drive(float dt) {
    Rigidbody* body = _body.Get();
    if (body == nullptr || !body->Body())
        return;
    if (!IsActiveAndEnabled())
        return;
    // The active player vehicle ignores input from SetInput. With canControl off, both sources are
    // replaced by released pedals and centred steering.
    _lastInput = IsPlayerDriven() ? _manager->PlayerInput().Current()
                                  : (canControl ? _external : DriveInput{});
    DrivetrainSettings& s = _drivetrain.settings;
    // Copied on every step, so a changed field acts on the next one; values written straight into
    // the drivetrain's settings would be overwritten here.
    s.engineTorque = engineTorque;
    s.maxSpeed = maxSpeed;
    s.reverseSpeed = reverseSpeed;
    s.brakeTorque = brakeTorque;
    s.handbrakeTorque = handbrakeTorque;
    s.maxSteerAngle = maxSteerAngle;
    s.steerSpeed = steerSpeed;
    s.highSpeedSteerFactor = highSpeedSteerFactor;
    s.rollingResistance = rollingResistance;
    _drivetrain.SetMode(semiAutomaticGear ? GearMode::SemiAutomatic : GearMode::Automatic);

    float radiusSum = 0;
    int motors = 0;
    for (size_t i = 0; i < _wheelList.size(); ++i) {
        WheelCollider* wheel = _wheelList[i].Get();
        const bool working = wheel != nullptr && wheel->IsActiveAndEnabled();
        // A missing or disabled wheel gets an empty role, so its share goes to the rest: with one
        // of four motor wheels off, the drive force is split by three.
        _roles[i] = working ? WheelRole{wheel->motor, wheel->brake, wheel->handbrake, wheel->steer}
                            : WheelRole{};
        if (working && wheel->motor) {
            radiusSum += wheel->radius;
            ++motors;
        }
    }
    // The fallback radius avoids dividing by zero when no motor wheel works; braking still needs a
    // radius to turn torque into force.
    const float radius = motors > 0 ? radiusSum / static_cast<float>(motors) : 0.5f;
    const float weight =
        body->mass * glm::length(GetEngine().GetOrAddModule<PhysicsModule>().World().Gravity());
    const DriveOutput out = _drivetrain.Update(_lastInput, Speed(), weight, radius, dt);
    ShareOut(out, _roles.data(), _forces.data(), static_cast<int>(_wheelList.size()));
    for (size_t i = 0; i < _wheelList.size(); ++i) {
        WheelCollider* wheel = _wheelList[i].Get();
        if (wheel == nullptr)
            continue;
        // Back from tyre force to torque, using this wheel's own radius. With 6000 N m, radius 0.5
        // and two motor wheels, full throttle below the governor gives 12000 N, 6000 N per wheel
        // and so 3000 N m each.
        wheel->motorTorque = _forces[i].motor * wheel->radius;
        wheel->brakeTorque = _forces[i].brake * wheel->radius;
        wheel->steerAngle = _forces[i].steer;
    }
}

void VehicleController::SetLowBeamHeadlights(bool on) {
    lowBeamHeadLightsOn = on;
    ApplyHeadlights();
}

void VehicleController::SetHighBeamHeadlights(bool on) {
    highBeamHeadLightsOn = on;
    ApplyHeadlights();
}

void VehicleController::ApplyHeadlights() {
    // LateUpdate comes through here every frame, so unchanged flags return early. _lightsApplied
    // forces the first pass, when the remembered values say nothing yet about the real state of
    // the objects.
    if (_lightsApplied && _appliedLow == lowBeamHeadLightsOn &&
        _appliedHigh == highBeamHeadLightsOn) {
        return;
    }
    if (GameObject* low = lowBeamHeadlights.Get())
        low->SetActive(lowBeamHeadLightsOn);
    if (GameObject* high = highBeamHeadlights.Get())
        high->SetActive(highBeamHeadLightsOn);
    _appliedLow = lowBeamHeadLightsOn;
    _appliedHigh = highBeamHeadLightsOn;
    _lightsApplied = true;
}

void VehicleController::LateUpdate() {
    // Fields set directly (scene data, game code) take effect by the end of the frame.
    ApplyHeadlights();
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::VehicleController)
