// A six-wheeled 3 t truck built straight on the physics world (no components), on a
// large flat ground, for testing the wheel and drivetrain core.
#pragma once

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>

#include "engine/physics/physics_world.h"
#include "engine/vehicle/vehicle_drive.h"
#include "engine/vehicle/wheel_vehicle.h"

namespace engine::testing {

// The world is passed in and must outlive the truck, whose wheels and drive work on it.
struct TestTruck {
    explicit TestTruck(PhysicsWorld& world, glm::vec3 position = {0, 0.2f, 0}) {
        BodyDesc body;
        body.mass = 3000;
        body.drag = 0.05f;
        body.angularDrag = 0.5f;
        body.position = position;
        chassis = world.CreateBody(body);
        ShapeDesc cab;
        cab.size = {2.4f, 2.0f, 2.0f};
        // The cab spans y 0.6 to 2.6 at the front (+Z). The bed starts at the same 0.6 and
        // overlaps it slightly, so the two boxes act as one hull on one body.
        cab.localPosition = {0, 1.6f, 2.2f};
        ShapeDesc bed;
        bed.size = {2.4f, 0.8f, 5.0f};
        bed.localPosition = {0, 1.0f, -1.0f};
        world.AddShape(chassis, cab);
        world.AddShape(chassis, bed);
        // Set once both shapes are on the body. At 0.5 it lies below the underside of either box,
        // which helps the truck stay upright in turns.
        world.SetCenterOfMass(chassis, glm::vec3(0, 0.5f, 0));
        wheels = std::make_unique<WheelVehicle>(world, chassis);
        WheelSettings w;
        w.radius = 0.5f;
        w.suspensionRestLength = 0.5f;
        w.suspensionTravel = 0.3f;
        w.suspensionStiffness = 41000;
        w.suspensionDamping = 3600;
        w.frictionSlip = 1.2f;
        w.rollInfluence = 0.05f;
        // This order fixes the wheel ids that tests use: 0 and 1 front, 2 and 3 middle, 4 and 5
        // rear, with the even id on the left (-X).
        for (float z : {2.4f, -1.0f, -2.4f}) {
            for (float x : {-1.1f, 1.1f}) {
                WheelSettings s = w;
                // The front axle steers, the two behind it are driven, and only the rearmost has
                // the handbrake.
                s.steer = z > 0;
                s.motor = z < 0;
                s.handbrake = z < -2;
                wheels->AddWheel(s, {x, 0.88f, z});
            }
        }
        drive = std::make_unique<VehicleDrive>(*wheels);
        drive->drivetrain.settings.maxSpeed = 15;
        drive->drivetrain.settings.reverseSpeed = 5;
    }

    BodyId chassis;
    // Declared before drive, which refers to it, so it is destroyed after it.
    std::unique_ptr<WheelVehicle> wheels;
    std::unique_ptr<VehicleDrive> drive;
};

class TruckFixture : public ::testing::Test {
  protected:
    TruckFixture() {
        BodyDesc ground;
        ground.type = BodyType::Static;
        // The slab is 1 m thick, so its top face lies at y = 0.
        ground.position = {0, -0.5f, 0};
        groundBody = world.CreateBody(ground);
        ShapeDesc slab;
        slab.size = {2000, 1, 2000};
        world.AddShape(groundBody, slab);
        truck = std::make_unique<TestTruck>(world);
    }

    // Steps with the drivetrain run before every physics step, as the frame loop does.
    void Drive(float seconds, const DriveInput& input) {
        // The input stays set after the call and is used again by any later FixedStep.
        truck->drive->input = input;
        // Rounded, because a float quotient just under a whole number would lose a step if cut
        // off.
        const int steps = static_cast<int>(std::lround(seconds / world.FixedDeltaTime()));
        for (int i = 0; i < steps; ++i) {
            // Wheel and drive forces must be applied before the world steps, or they would act one
            // step late.
            truck->drive->FixedStep(world.FixedDeltaTime());
            world.Step();
        }
    }

    float Speed() const { return truck->drive->Speed(); }
    glm::vec3 Position() const {
        glm::vec3 p;
        // GetPose accepts null for the half of the pose that is not wanted.
        world.GetPose(truck->chassis, &p, nullptr);
        return p;
    }
    // Heading about the vertical axis in degrees: 0 along +Z, positive towards +X.
    float Heading() const {
        glm::quat r;
        world.GetPose(truck->chassis, nullptr, &r);
        const glm::vec3 f = r * glm::vec3(0, 0, 1);
        return glm::degrees(std::atan2(f.x, f.z));
    }

    // Declared first and so destroyed last, after the truck that was built on it.
    PhysicsWorld world;
    BodyId groundBody;
    std::unique_ptr<TestTruck> truck;
};

}  // namespace engine::testing
