/*
 * Checks the drivetrain's arithmetic alone: pedals, speed, weight, wheel radius and time step go
 * into Update, and drive, brake and handbrake forces and a steering angle come out. There is no
 * physics world, so each test makes up the speed it passes in and nothing moves in response. Gear,
 * engine state and steering angle live in the Drivetrain between calls, so the order of Update
 * calls within a test matters.
 */
#include "engine/vehicle/drivetrain.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Weight of the 3 t truck in newtons, 29430. Update takes a force here, not a mass.
constexpr float kWeight = 3000 * 9.81f;
constexpr float kRadius = 0.5f;
constexpr float kDt = 0.02f;

// Steering stays at its default, so these inputs act on the forces only.
DriveInput Pedals(float throttle, float brake, bool handbrake = false) {
    DriveInput in;
    in.throttle = throttle;
    in.brake = brake;
    in.handbrake = handbrake;
    return in;
}

struct ForceCase {
    const char* name;
    float throttle, brake, speed;
    bool running, neutral;
    float expectedDrive;  // as a share of full engine force
    bool braking;
};

// Drive force fades in a straight line over the last tenth below top speed. With a top speed of 15
// the fade starts at 13.5: 13.4 still gives full force, 14.25 is halfway and gives 0.5, and 15
// gives none.
TEST(Drivetrain, DriveAndBrakeForces) {
    const ForceCase cases[] = {
        {"full throttle from rest", 1, 0, 0, true, false, 1, false},
        {"half throttle", 0.5f, 0, 5, true, false, 0.5f, false},
        {"engine off gives no drive", 1, 0, 0, false, false, 0, false},
        {"neutral gives no drive", 1, 0, 5, true, true, 0, false},
        {"below 90% of top speed: all torque", 1, 0, 13.4f, true, false, 1, false},
        {"at 95% of top speed: half", 1, 0, 14.25f, true, false, 0.5f, false},
        {"at top speed: none", 1, 0, 15, true, false, 0, false},
        {"beyond top speed: none and braking", 1, 0, 16, true, false, 0, true},
        {"brake while rolling forward", 0, 1, 8, true, false, 0, true},
        {"standing still is held", 0, 0, 0, true, false, 0, true},
    };
    for (const ForceCase& c : cases) {
        // A new drivetrain for each case, so no gear or running engine carries over.
        Drivetrain d;
        d.settings.maxSpeed = 15;
        d.SetNeutral(c.neutral);
        if (c.running)
            d.StartEngine();
        const DriveOutput out =
            d.Update(Pedals(c.throttle, c.brake), c.speed, kWeight, kRadius, kDt);
        // Torque divided by wheel radius is the force at the road, which makes the expected shares
        // independent of the default torque.
        const float full = d.settings.engineTorque / kRadius;
        EXPECT_NEAR(out.driveForce / full, c.expectedDrive, 1e-3f) << c.name;
        // Braking means more than the rolling resistance alone.
        EXPECT_EQ(out.brakeForce > 2 * d.settings.rollingResistance * kWeight, c.braking) << c.name;
    }
}

TEST(Drivetrain, AutomaticBoxChangesDirectionOnlyNearStandstill) {
    Drivetrain d;
    d.StartEngine();
    d.Update(Pedals(0, 1), 5, kWeight, kRadius, kDt);  // braking at speed: still first gear
    EXPECT_EQ(d.Gear(), Drivetrain::kFirstGear);
    // The same pedal as above, but 0.2 m/s counts as near enough to standstill to change into
    // reverse.
    DriveOutput out = d.Update(Pedals(0, 1), 0.2f, kWeight, kRadius, kDt);
    EXPECT_EQ(d.Gear(), Drivetrain::kReverseGear);
    EXPECT_LT(out.driveForce, 0);  // the brake pedal now drives backwards
    out = d.Update(Pedals(1, 0), -3, kWeight, kRadius, kDt);  // throttle while reversing brakes
    EXPECT_EQ(d.Gear(), Drivetrain::kReverseGear);
    EXPECT_EQ(out.driveForce, 0);
    EXPECT_GT(out.brakeForce, 0);
    // At -0.1 m/s the throttle stops acting as a brake and the box returns to first.
    d.Update(Pedals(1, 0), -0.1f, kWeight, kRadius, kDt);
    EXPECT_EQ(d.Gear(), Drivetrain::kFirstGear);
}

TEST(Drivetrain, SemiAutomaticKeepsTheChosenGear) {
    Drivetrain d;
    d.StartEngine();
    d.SetMode(GearMode::SemiAutomatic);
    // Brake at standstill is what sends the automatic box into reverse; in this mode it must stay
    // a plain brake.
    DriveOutput out = d.Update(Pedals(0, 1), 0, kWeight, kRadius, kDt);
    EXPECT_EQ(d.Gear(), Drivetrain::kFirstGear);
    EXPECT_EQ(out.driveForce, 0);
    d.SetGear(Drivetrain::kReverseGear);
    // The throttle drives in whichever gear is chosen, so in reverse it gives a negative force.
    out = d.Update(Pedals(1, 0), 0, kWeight, kRadius, kDt);
    EXPECT_LT(out.driveForce, 0);
    // Reverse has its own, lower top speed.
    out = d.Update(Pedals(1, 0), -d.settings.reverseSpeed, kWeight, kRadius, kDt);
    EXPECT_EQ(out.driveForce, 0);
}

TEST(Drivetrain, SteeringTurnsAtItsRateAndLessAtSpeed) {
    Drivetrain d;
    d.settings.maxSteerAngle = 30;
    d.settings.steerSpeed = 90;
    d.settings.highSpeedSteerFactor = 0.5f;
    DriveInput in;
    in.steer = 1;
    d.Update(in, 0, kWeight, kRadius, 0.1f);
    EXPECT_NEAR(d.SteerAngle(), 9.0f, 1e-4f);  // 90 deg/s for 0.1 s
    // Another second at 90 deg/s would add 90 degrees, so the angle must stop at the 30 degree
    // limit.
    for (int i = 0; i < 10; ++i)
        d.Update(in, 0, kWeight, kRadius, 0.1f);
    EXPECT_NEAR(d.SteerAngle(), 30.0f, 1e-4f);
    // At top speed the limit is 30 x 0.5 = 15, and an angle already beyond it has to come back
    // down.
    for (int i = 0; i < 10; ++i)
        d.Update(in, d.settings.maxSpeed, kWeight, kRadius, 0.1f);
    EXPECT_NEAR(d.SteerAngle(), 15.0f, 1e-4f);
    in.steer = -1;
    // From 15 to -30 is 45 degrees, or half a second; two seconds leave it resting on the opposite
    // limit.
    for (int i = 0; i < 20; ++i)
        d.Update(in, 0, kWeight, kRadius, 0.1f);
    EXPECT_NEAR(d.SteerAngle(), -30.0f, 1e-4f);
}

TEST(Drivetrain, HandbrakeAndBadInput) {
    Drivetrain d;
    d.StartEngine();
    DriveOutput out = d.Update(Pedals(0, 0, true), 5, kWeight, kRadius, kDt);
    EXPECT_NEAR(out.handbrakeForce, d.settings.handbrakeTorque / kRadius, 1e-3f);
    DriveInput nan;
    nan.throttle = std::nanf("");
    nan.steer = std::nanf("");
    out = d.Update(nan, std::nanf(""), kWeight, kRadius, kDt);
    // A NaN in any of the three makes the sum NaN, so one check covers them all.
    EXPECT_TRUE(std::isfinite(out.driveForce + out.brakeForce + out.steerAngle));
}

}  // namespace
}  // namespace engine
