// Hands a drivetrain's output to the wheels of one body: the drive force is shared by the
// motor wheels, the brake force by the braking wheels, the handbrake by the handbrake
// wheels, and the steering angle goes to the steering wheels.
#pragma once

#include "engine/vehicle/drivetrain.h"
#include "engine/vehicle/wheel_vehicle.h"

namespace engine {

class VehicleDrive {
  public:
    explicit VehicleDrive(WheelVehicle& wheels) : _wheels(wheels) {}

    Drivetrain drivetrain;
    DriveInput input;

    // Works out this step's forces and sets them on the wheels.
    void FixedStep(float dt);
    const DriveOutput& LastOutput() const { return _last; }
    float Speed() const { return _wheels.ForwardSpeed(); }

  private:
    WheelVehicle& _wheels;
    DriveOutput _last;
};

}  // namespace engine
