// Sharing drivetrain forces between wheels.
#include "engine/vehicle/vehicle_drive.h"

namespace engine {

void VehicleDrive::FixedStep(float dt) {
    int motors = 0, brakes = 0, handbrakes = 0;
    float radiusSum = 0;
    for (int id = 0; id < _wheels.WheelIdEnd(); ++id) {
        if (!_wheels.IsValid(id))
            continue;
        const WheelSettings& s = _wheels.Settings(id);
        if (s.motor) {
            ++motors;
            radiusSum += s.radius;
        }
        brakes += s.brake ? 1 : 0;
        handbrakes += s.handbrake ? 1 : 0;
    }
    const float radius = motors > 0 ? radiusSum / static_cast<float>(motors) : 0.5f;
    // The world's gravity is not at hand here; the vehicle's weight only scales the
    // rolling resistance and the speed governor's brake.
    const float weight = 9.81f * _wheels.ChassisMass();
    _last = drivetrain.Update(input, Speed(), weight, radius, dt);
    for (int id = 0; id < _wheels.WheelIdEnd(); ++id) {
        if (!_wheels.IsValid(id))
            continue;
        const WheelSettings& s = _wheels.Settings(id);
        const float motor =
            s.motor && motors > 0 ? _last.driveForce / static_cast<float>(motors) : 0;
        float brake = s.brake && brakes > 0 ? _last.brakeForce / static_cast<float>(brakes) : 0;
        if (s.handbrake && handbrakes > 0)
            brake += _last.handbrakeForce / static_cast<float>(handbrakes);
        _wheels.SetCommand(id, motor, brake, s.steer ? _last.steerAngle : 0.0f);
    }
}

}  // namespace engine
