/*
 * Checks that driving allocates no memory once buffers have grown. One test steps a truck and its
 * physics world directly, the other runs whole engine frames of a loaded scene. Both drive through
 * a warm-up first and count only afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "support/allocation/allocation_counter.h"
#include "tests/engine/vehicle/drive_scene_fixture.h"
#include "tests/engine/vehicle/test_truck.h"

namespace engine::testing {
namespace {

using VehicleAllocation = TruckFixture;

TEST_F(VehicleAllocation, DrivingStepsAllocateNothingAfterWarmUp) {
    truck->drive->drivetrain.StartEngine();
    auto step = [&](int i) {
        truck->drive->input.throttle = 1;
        truck->drive->input.steer = std::sin(0.01f * static_cast<float>(i));
        truck->drive->FixedStep(world.FixedDeltaTime());
        world.Step();
    };
    int i = 0;
    for (; i < 200; ++i)
        step(i);
    cqtest::CountAllocations allocations;
    // The index runs on from the warm-up, so the steering sine continues without a jump through
    // the 400 counted steps.
    for (; i < 600; ++i)
        step(i);
    EXPECT_EQ(allocations.Count(), 0);
}

}  // namespace
}  // namespace engine::testing

namespace engine::testing {
namespace {

// The whole frame of a driving scene: components synced, the step, wheels, callbacks.
TEST(SceneAllocation, DrivingTheDriveTestSceneAllocatesNothingAfterWarmUp) {
    Engine engine;
    ASSERT_TRUE(engine.scenes.LoadScene("drive_test"));
    engine.Step();
    VehicleController* truck = engine.Find("Truck3")->GetComponent<VehicleController>();
    cqtest::DriveScene::HandOver(*truck);
    engine.input.QueueKey(Key::Up, true);
    engine.RunSeconds(3);
    // Kept outside the block so that the counter is gone before the check runs.
    long counted;
    {
        cqtest::CountAllocations allocations;
        engine.RunSeconds(3);
        counted = allocations.Count();
    }
    EXPECT_EQ(counted, 0);
}

}  // namespace
}  // namespace engine::testing
