// The engine, gearbox, brakes and steering rack of a vehicle as plain logic: driver
// input and the vehicle's speed in, total wheel forces and a steering angle out. It knows
// nothing of Bullet, so it is tested on its own.
//
// Gears: 0 is first (forward), -1 reverse; neutral is a switch on top. In automatic mode
// holding the brake at a standstill engages reverse and holding the throttle engages
// first again; in semi-automatic mode only SetGear changes gear.
#pragma once

namespace engine {

struct DrivetrainSettings {
    float engineTorque = 6000;      // N m at the driven wheels, shared between them
    float maxSpeed = 15;            // m/s, the top speed forwards
    float reverseSpeed = 5;         // m/s, the top speed backwards
    float brakeTorque = 9000;       // N m over all braking wheels
    float handbrakeTorque = 12000;  // N m over all handbrake wheels
    float maxSteerAngle = 30;       // degrees of wheel turn at full lock
    float steerSpeed = 90;          // degrees per second the wheels turn towards the wanted angle
    float highSpeedSteerFactor = 0.5f;  // share of the steering left at top speed
    float rollingResistance = 0.015f;   // share of the weight that slows a rolling vehicle
};

struct DriveInput {
    float throttle = 0;  // 0 to 1
    float brake = 0;     // 0 to 1
    float steer = 0;     // -1 (left) to 1 (right)
    bool handbrake = false;
};

struct DriveOutput {
    float driveForce = 0;      // N at the tyres over all driven wheels, negative backwards
    float brakeForce = 0;      // N at the tyres over all braking wheels
    float handbrakeForce = 0;  // N at the tyres over all handbrake wheels
    float steerAngle = 0;      // degrees, positive turns right
};

enum class GearMode { Automatic, SemiAutomatic };

// What a wheel takes part in, and what it is given.
struct WheelRole {
    bool motor = false, brake = false, handbrake = false, steer = false;
};
struct WheelForces {
    float motor = 0;  // N at the tyre
    float brake = 0;  // N at the tyre
    float steer = 0;  // degrees
};
// Shares a drivetrain's output between COUNT wheels: the drive force among the motor
// wheels, the brake among the braking wheels, the handbrake among the handbrake wheels.
void ShareOut(const DriveOutput& out, const WheelRole* roles, WheelForces* forces, int count);

class Drivetrain {
  public:
    static constexpr int kFirstGear = 0;
    static constexpr int kReverseGear = -1;

    DrivetrainSettings settings;

    void StartEngine() { _running = true; }
    void StopEngine() { _running = false; }
    bool IsEngineRunning() const { return _running; }

    int Gear() const { return _gear; }
    void SetGear(int gear) { _gear = gear < 0 ? kReverseGear : kFirstGear; }
    bool IsNeutral() const { return _neutral; }
    void SetNeutral(bool neutral) { _neutral = neutral; }
    GearMode Mode() const { return _mode; }
    void SetMode(GearMode mode) { _mode = mode; }
    float SteerAngle() const { return _steerAngle; }

    // SPEED is along the vehicle's forward axis; WEIGHT (N) scales the rolling resistance;
    // WHEELRADIUS turns torques into tyre forces.
    DriveOutput Update(const DriveInput& input, float speed, float weight, float wheelRadius,
                       float dt);

  private:
    bool _running = false;
    bool _neutral = false;
    int _gear = kFirstGear;
    GearMode _mode = GearMode::Automatic;
    float _steerAngle = 0;
};

}  // namespace engine
