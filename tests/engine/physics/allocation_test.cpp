/*
 * Holds stepping and ray casting to zero heap allocations once 400 warm-up steps have let storage
 * grow. A second test creates a body under the same counter, so a count of zero means something.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "support/allocation/allocation_counter.h"
#include "tests/engine/physics/world_fixture.h"

namespace engine::testing {
namespace {

using Allocation = WorldFixture;

TEST_F(Allocation, StepsAndRayCastsAllocateNothingAfterWarmUp) {
    AddGround();
    for (int i = 0; i < 20; ++i)
        AddBox({-10.0f + i, 0.5f, 4}, {0.8f, 1, 0.8f}, BodyType::Static);
    for (int i = 0; i < 5; ++i) {
        AddBox({-8.0f + 4 * i, 1, 0}, {1, 2, 1}, BodyType::Static, 1, true);
    }
    for (int i = 0; i < 3; ++i)
        AddBox({-1.0f + i, 2 + i, -3}, {1, 1, 1});
    const BodyId shuttle = AddBox({-10, 0.5f, 0}, {1, 1, 1}, BodyType::Kinematic);
    // The shuttle sweeps back and forth through every trigger, so pairs keep coming and going.
    auto step = [&](int i) {
        // One sweep takes about 126 steps (2 pi / 0.05), so the warm-up covers three full sweeps
        // and the counted steps bring no new kind of pair.
        const float x = 10.0f * std::sin(0.05f * static_cast<float>(i));
        world.MoveKinematic(shuttle, {x, 0.5f, 0}, glm::quat(1, 0, 0, 0));
        world.Step();
        WorldRaycastHit hit;
        for (int r = 0; r < 10; ++r) {
            world.Raycast({-10.0f + 2 * r, 5, 0}, {0, -1, 0}, 20, kDefaultRaycastLayers,
                          TriggerQuery::Ignore, &hit);
        }
    };
    int i = 0;
    for (; i < 400; ++i)
        step(i);
    // Opening the counter resets it, so what setup and warm-up allocated is left out.
    cqtest::CountAllocations allocations;
    for (; i < 800; ++i)
        step(i);
    EXPECT_EQ(allocations.Count(), 0);
}

TEST_F(Allocation, CounterSeesAllocations) {
    cqtest::CountAllocations allocations;
    BodyDesc desc;
    world.CreateBody(desc);
    EXPECT_GT(allocations.Count(), 0);
}

}  // namespace
}  // namespace engine::testing
