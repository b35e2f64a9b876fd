// Drivetrain rules. The top speed is a governor: full torque up to 90% of it, fading to
// none at it, and a brake that grows with any speed beyond it (downhill, after a jump).
#include "engine/vehicle/drivetrain.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr float kStandstill = 0.5f;      // m/s below which the automatic box may change direction
constexpr float kHoldSpeed = 0.3f;       // m/s below which a vehicle with no throttle is held
constexpr float kGovernorStart = 0.9f;   // share of the top speed where the torque starts to fade
constexpr float kOverspeedBrake = 4.0f;  // brake force per m/s over the limit, per N of weight / g

float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// Share of the engine's torque allowed at SPEED (in the driving direction) under LIMIT.
float Governor(float speed, float limit) {
    if (!(limit > 0))
        return 0.0f;
    const float ratio = speed / limit;
    if (ratio <= kGovernorStart)
        return 1.0f;
    return std::max(0.0f, (1.0f - ratio) / (1.0f - kGovernorStart));
}

}  // namespace

DriveOutput Drivetrain::Update(const DriveInput& input, float speed, float weight,
                               float wheelRadius, float dt) {
    const float throttle = Clamp01(input.throttle);
    const float brake = Clamp01(input.brake);
    const float steer = std::isfinite(input.steer) ? std::clamp(input.steer, -1.0f, 1.0f) : 0.0f;
    const float radius = wheelRadius > 0 ? wheelRadius : 1.0f;
    if (!std::isfinite(speed))
        speed = 0;

    // What the pedals ask for: a pedal pushing the way the gear drives, and one holding back.
    float drivePedal = 0, brakePedal = 0;
    if (_mode == GearMode::Automatic) {
        if (_gear == kFirstGear && brake > 0 && throttle == 0 && speed < kStandstill) {
            _gear = kReverseGear;
        } else if (_gear == kReverseGear && throttle > 0 && speed > -kStandstill) {
            _gear = kFirstGear;
        }
        drivePedal = _gear == kFirstGear ? throttle : brake;
        brakePedal = _gear == kFirstGear ? brake : throttle;
    } else {
        drivePedal = throttle;
        brakePedal = brake;
    }

    DriveOutput out;
    const float direction = _gear == kFirstGear ? 1.0f : -1.0f;
    const float limit = _gear == kFirstGear ? settings.maxSpeed : settings.reverseSpeed;
    const float along = speed * direction;  // speed in the driving direction
    const bool driving = _running && !_neutral && drivePedal > 0;
    if (driving) {
        out.driveForce =
            direction * drivePedal * settings.engineTorque / radius * Governor(along, limit);
    }
    out.brakeForce = brakePedal * settings.brakeTorque / radius;
    if (_running && !_neutral && along > limit) {
        out.brakeForce += kOverspeedBrake * (along - limit) * weight / 9.81f;
    }
    if (out.driveForce == 0) {
        if (std::abs(speed) < kHoldSpeed && drivePedal == 0) {
            // Standing still with no throttle: hold the vehicle as a parked one would be.
            out.brakeForce = std::max(out.brakeForce, settings.brakeTorque / radius);
        } else {
            out.brakeForce += settings.rollingResistance * weight;
        }
    }
    if (input.handbrake)
        out.handbrakeForce = settings.handbrakeTorque / radius;

    const float speedShare =
        settings.maxSpeed > 0 ? std::clamp(std::abs(speed) / settings.maxSpeed, 0.0f, 1.0f) : 0.0f;
    const float lock =
        settings.maxSteerAngle * (1.0f + (settings.highSpeedSteerFactor - 1.0f) * speedShare);
    const float wanted = steer * lock;
    const float maxTurn = std::max(0.0f, settings.steerSpeed) * dt;
    _steerAngle += std::clamp(wanted - _steerAngle, -maxTurn, maxTurn);
    out.steerAngle = _steerAngle;
    return out;
}

void ShareOut(const DriveOutput& out, const WheelRole* roles, WheelForces* forces, int count) {
    int motors = 0, brakes = 0, handbrakes = 0;
    for (int i = 0; i < count; ++i) {
        motors += roles[i].motor ? 1 : 0;
        brakes += roles[i].brake ? 1 : 0;
        handbrakes += roles[i].handbrake ? 1 : 0;
    }
    for (int i = 0; i < count; ++i) {
        WheelForces& f = forces[i];
        f.motor = roles[i].motor ? out.driveForce / static_cast<float>(motors) : 0.0f;
        f.brake = roles[i].brake ? out.brakeForce / static_cast<float>(brakes) : 0.0f;
        if (roles[i].handbrake)
            f.brake += out.handbrakeForce / static_cast<float>(handbrakes);
        f.steer = roles[i].steer ? out.steerAngle : 0.0f;
    }
}

}  // namespace engine
