// Sharing drivetrain forces between the wheels of a WheelVehicle.
#include "engine/vehicle/vehicle_drive.h"

#include <array>

namespace engine {

void VehicleDrive::FixedStep(float dt) {
    // Few wheels: fixed arrays on the stack keep the step free of allocations.
    constexpr int kMaxWheels = 32;
    std::array<int, kMaxWheels> ids{};
    std::array<WheelRole, kMaxWheels> roles{};
    std::array<WheelForces, kMaxWheels> forces{};
    int count = 0;
    float radiusSum = 0;
    int motors = 0;
    for (int id = 0; id < _wheels.WheelIdEnd() && count < kMaxWheels; ++id) {
        if (!_wheels.IsValid(id))
            continue;
        const WheelSettings& s = _wheels.Settings(id);
        roles[count] = {s.motor, s.brake, s.handbrake, s.steer};
        ids[count++] = id;
        if (s.motor) {
            ++motors;
            radiusSum += s.radius;
        }
    }
    const float radius = motors > 0 ? radiusSum / static_cast<float>(motors) : 0.5f;
    // Gravity is the world's business; here the weight only scales the rolling resistance
    // and the speed governor's brake.
    const float weight = 9.81f * _wheels.ChassisMass();
    _last = drivetrain.Update(input, Speed(), weight, radius, dt);
    ShareOut(_last, roles.data(), forces.data(), count);
    for (int i = 0; i < count; ++i) {
        _wheels.SetCommand(ids[i], forces[i].motor, forces[i].brake, forces[i].steer);
    }
}

}  // namespace engine
