/*
 * Drives the six-wheeled test truck through whole manoeuvres on flat ground and checks where it
 * ends up, so wheels, suspension, drivetrain and physics world are tested together. The fixture's
 * Drive sets an input and alternates drivetrain and world steps; the tests then read speed, pose,
 * gear and wheel states. The truck starts with its engine off, so a test that needs power starts
 * it first. Turning and repeatability build worlds of their own, because they need a fresh start
 * for each run.
 */
#include <gtest/gtest.h>

#include "tests/engine/vehicle/test_truck.h"

namespace engine::testing {
namespace {

using Truck = TruckFixture;

DriveInput Throttle(float t, float steer = 0) {
    DriveInput in;
    in.throttle = t;
    in.steer = steer;
    return in;
}

TEST_F(Truck, SettlesOnItsSuspension) {
    // Two seconds with no input let the truck drop from its starting height and come to rest.
    Drive(2, {});
    EXPECT_NEAR(Speed(), 0.0f, 0.01f);
    EXPECT_EQ(truck->wheels->GroundedWheelCount(), 6);
    for (int id = 0; id < 6; ++id) {
        const WheelState& w = truck->wheels->State(id);
        // The wheel radius is 0.5, so a centre at that height means the tyre just touches the
        // ground at y = 0.
        EXPECT_NEAR(w.position.y, 0.5f, 0.02f);  // the tyre stands on the ground
        EXPECT_LT(w.suspensionLength, 0.5f);     // and its spring carries load
        // An even share of the weight is 3000 x 9.81 / 6, about 4905 N a wheel. The bound is lower
        // because the axles do not carry equal loads.
        EXPECT_GT(w.suspensionForce, 3000.0f);
        EXPECT_EQ(w.groundBody, groundBody);
    }
}

TEST_F(Truck, DrivesOnlyOnceTheEngineRuns) {
    Drive(3, Throttle(1));
    // Its own height is subtracted, so settling on the springs does not count as movement.
    EXPECT_LT(glm::length(Position() - glm::vec3(0, Position().y, 0)), 0.05f);
    truck->drive->drivetrain.StartEngine();
    Drive(3, Throttle(1));
    EXPECT_GT(Speed(), 5.0f);
    EXPECT_GT(Position().z, 5.0f);
}

TEST_F(Truck, ReachesTopSpeedAndHoldsIt) {
    truck->drive->drivetrain.StartEngine();
    Drive(8, Throttle(1));
    const float top = truck->drive->drivetrain.settings.maxSpeed;
    float lowest = 1e9f, highest = 0;
    for (int i = 0; i < 200; ++i) {
        // Driven in slices of 0.02 s, so the speed is sampled as it goes and a brief dip or
        // overshoot is not missed.
        Drive(0.02f, Throttle(1));
        lowest = std::min(lowest, Speed());
        highest = std::max(highest, Speed());
    }
    EXPECT_GT(lowest, 0.95f * top);
    EXPECT_LT(highest, 1.0f * top + 0.01f);
}

TEST_F(Truck, TopSpeedFollowsItsSetting) {
    truck->drive->drivetrain.StartEngine();
    // Changed on a finished truck that was built with 15, so the drivetrain has to read the
    // setting as it runs.
    truck->drive->drivetrain.settings.maxSpeed = 10;
    Drive(8, Throttle(1));
    EXPECT_NEAR(Speed(), 10.0f, 0.5f);
}

struct TurnCase {
    const char* name;
    float steer;
    float headingSign;
};

TEST_F(Truck, TurnsBothWays) {
    const TurnCase cases[] = {{"right", 1, 1}, {"left", -1, -1}};
    for (const TurnCase& c : cases) {
        // A world for each direction, so the left turn does not start from where the right turn
        // ended.
        PhysicsWorld local;
        BodyDesc ground;
        ground.type = BodyType::Static;
        ground.position = {0, -0.5f, 0};
        ShapeDesc slab;
        slab.size = {2000, 1, 2000};
        local.AddShape(local.CreateBody(ground), slab);
        TestTruck t(local);
        t.drive->drivetrain.StartEngine();
        t.drive->drivetrain.settings.maxSpeed = 8;
        auto run = [&](float seconds, DriveInput in) {
            t.drive->input = in;
            // 50 steps of 0.02 s make a second.
            for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
                t.drive->FixedStep(0.02f);
                local.Step();
            }
        };
        // Four seconds straight ahead bring it up to speed before the wheel is turned.
        run(4, Throttle(1));
        run(3, Throttle(1, c.steer));
        glm::quat r;
        glm::vec3 p;
        local.GetPose(t.chassis, &p, &r);
        const glm::vec3 f = r * glm::vec3(0, 0, 1);
        const float heading = glm::degrees(std::atan2(f.x, f.z));
        // Heading comes from atan2 and wraps at 180 degrees, so a longer or tighter turn could
        // flip its sign and fail this check.
        EXPECT_GT(heading * c.headingSign, 45.0f) << c.name;
        EXPECT_GT(p.x * c.headingSign, 3.0f) << c.name;
        const glm::vec3 up = r * glm::vec3(0, 1, 0);
        // 0.95 allows a lean of about 18 degrees.
        EXPECT_GT(up.y, 0.95f) << c.name << ": the truck must stay on its wheels";
    }
}

TEST_F(Truck, AutomaticGearboxReversesWhenBrakingFromStandstill) {
    truck->drive->drivetrain.StartEngine();
    DriveInput brake;
    brake.brake = 1;
    // The brake pedal is held throughout: from standstill the box changes to reverse and the same
    // pedal then drives backwards.
    Drive(6, brake);
    EXPECT_EQ(truck->drive->drivetrain.Gear(), Drivetrain::kReverseGear);
    EXPECT_LT(Position().z, -5.0f);
    EXPECT_NEAR(Speed(), -5.0f, 0.25f);  // held at the reverse speed
    // The throttle first brakes the backward roll; near standstill the box returns to first and
    // the truck pulls away forwards.
    Drive(6, Throttle(1));
    EXPECT_EQ(truck->drive->drivetrain.Gear(), Drivetrain::kFirstGear);
    EXPECT_GT(Speed(), 5.0f);
}

TEST_F(Truck, SemiAutomaticReverseGearDrivesBackwards) {
    Drivetrain& d = truck->drive->drivetrain;
    d.StartEngine();
    d.SetMode(GearMode::SemiAutomatic);
    d.SetGear(Drivetrain::kReverseGear);
    Drive(4, Throttle(1));
    EXPECT_LT(Speed(), -4.0f);
    d.SetNeutral(true);
    const float before = Speed();
    Drive(2, Throttle(1));
    // Both speeds are negative, so greater means slower.
    EXPECT_GT(Speed(), before);  // no drive in neutral: it only rolls out
}

TEST_F(Truck, BrakesToAStopAndStaysStopped) {
    Drivetrain& d = truck->drive->drivetrain;
    d.StartEngine();
    // In automatic mode, holding the brake past standstill would engage reverse and drive the
    // truck backwards.
    d.SetMode(GearMode::SemiAutomatic);
    Drive(8, Throttle(1));
    ASSERT_GT(Speed(), 14.0f);
    DriveInput brake;
    brake.brake = 1;
    Drive(5, brake);
    EXPECT_NEAR(Speed(), 0.0f, 0.05f);
    const float z = Position().z;
    // With the pedals released, the truck must hold its place without creeping.
    Drive(2, {});
    EXPECT_NEAR(Position().z, z, 0.05f);
}

TEST_F(Truck, HandbrakeStopsItWithoutTheFootBrake) {
    Drivetrain& d = truck->drive->drivetrain;
    d.StartEngine();
    Drive(4, Throttle(1));
    DriveInput hand;
    hand.handbrake = true;
    // Neither throttle nor foot brake is set, so the handbrake on the rear axle has to do the
    // stopping.
    Drive(6, hand);
    EXPECT_NEAR(Speed(), 0.0f, 0.1f);
}

TEST_F(Truck, SameInputsGiveTheSamePoseAfterTenSeconds) {
    auto run = [] {
        PhysicsWorld local;
        BodyDesc ground;
        ground.type = BodyType::Static;
        ground.position = {0, -0.5f, 0};
        ShapeDesc slab;
        slab.size = {2000, 1, 2000};
        local.AddShape(local.CreateBody(ground), slab);
        TestTruck t(local);
        t.drive->drivetrain.StartEngine();
        for (int i = 0; i < 500; ++i) {
            // A steadily changing steer input: the sine's argument runs from 0 to almost 10
            // radians, about one and a half weaves from side to side.
            t.drive->input = Throttle(1, std::sin(0.02f * static_cast<float>(i)));
            t.drive->FixedStep(0.02f);
            local.Step();
        }
        glm::vec3 p;
        glm::quat r;
        local.GetPose(t.chassis, &p, &r);
        return std::vector<float>{p.x, p.y, p.z, r.w, r.x, r.y, r.z};
    };
    const auto first = run();
    // Exact equality on all seven pose values, so even a rounding difference between the runs
    // fails.
    EXPECT_EQ(first, run());
    EXPECT_GT(std::abs(first[0]) + std::abs(first[2]), 50.0f);  // it did drive somewhere
}

TEST_F(Truck, KinematicChassisCarriesItsWheelsWithoutForces) {
    world.SetBodyType(truck->chassis, BodyType::Kinematic);
    for (int i = 1; i <= 50; ++i) {
        // 0.1 m per 0.02 s step is 5 m/s, and 50 steps end at z = 5. The pose is given, not
        // driven, so the wheels only have to follow it.
        world.MoveKinematic(truck->chassis, {0, 0.05f, 0.1f * i}, glm::quat(1, 0, 0, 0));
        truck->drive->FixedStep(0.02f);
        world.Step();
    }
    for (int id = 0; id < 6; ++id) {
        const WheelState& w = truck->wheels->State(id);
        EXPECT_TRUE(std::isfinite(w.position.x + w.position.y + w.position.z));
        // The wheels must go on finding the ground while the chassis is moved by hand.
        EXPECT_TRUE(w.grounded);
    }
    EXPECT_NEAR(Position().z, 5.0f, 1e-3f);
    // Set free, it drops onto its wheels and stands.
    world.SetBodyType(truck->chassis, BodyType::Dynamic);
    // No input and no engine: the truck is dynamic again and has to come to rest on its springs.
    Drive(2, {});
    EXPECT_NEAR(Speed(), 0.0f, 0.05f);
    EXPECT_EQ(truck->wheels->GroundedWheelCount(), 6);
}

TEST_F(Truck, WheelsTurnAndSpinWithTheTruck) {
    truck->drive->drivetrain.StartEngine();
    Drive(1, Throttle(1, 1));
    // Id 0 is the front left wheel, which steers; id 4 is the rear left, which is driven but does
    // not steer.
    const WheelState& front = truck->wheels->State(0);
    const WheelState& rear = truck->wheels->State(4);
    EXPECT_GT(front.steerAngle, 10.0f);
    EXPECT_EQ(rear.steerAngle, 0.0f);
    EXPECT_GT(rear.rpm, 10.0f);
    // The model's axle (+X) turned with the steering relative to the chassis.
    glm::quat chassis;
    world.GetPose(truck->chassis, nullptr, &chassis);
    // Taken into the chassis frame, so the truck's own turn does not count as steering.
    const glm::vec3 axle = glm::inverse(chassis) * (front.rotation * glm::vec3(1, 0, 0));
    EXPECT_LT(axle.z, -0.1f);  // turning right swings the axle's right end back
}

TEST_F(Truck, WheelWithNoRadiusIsRefused) {
    WheelSettings bad;
    bad.radius = 0;
    std::string error;
    // A refused wheel returns -1 in place of an id and puts the reason in the error string.
    EXPECT_EQ(truck->wheels->AddWheel(bad, {0, 1, 0}, &error), -1);
    EXPECT_NE(error.find("wheel radius 0 must be above zero"), std::string::npos) << error;
    // The refusal leaves the wheel list as it was, so the existing ids stay valid.
    EXPECT_EQ(truck->wheels->WheelCount(), 6);
}

}  // namespace
}  // namespace engine::testing
