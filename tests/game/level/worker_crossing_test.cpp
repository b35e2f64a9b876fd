// The worker crossing on the truck yard, under a level controller: the worker walks to and
// fro over the whole crossing while no truck is near, stops where it is when one comes
// (giving way), a truck steered round the standing worker goes on, and a truck driven into
// it fails the level through the real contact.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <glm/geometric.hpp>

#include "game/crane/worker_controller.h"
#include "tests/game/level/prop_yard_fixture.h"

namespace {

using proptest::PropYard;

constexpr float kCrossing = 22;  // z of the crossing, well beyond the worker's zone at the start

class WorkerCrossing : public PropYard {
  public:
    engine::GameObject* worker = nullptr;

    bool Load() {
        if (!LoadProps({{"props/worker_crossing", "Crossing", {0, 0, kCrossing}}}, true))
            return false;
        worker = Find("Props/Crossing/Worker");
        return worker != nullptr;
    }
    glm::vec3 At() const { return worker->transform->Position(); }
    int Fails() const {
        const std::vector<std::string> events = sdk.Events("game_analytics");
        return static_cast<int>(std::count(events.begin(), events.end(), "level_1_fail"));
    }
    bool GaveWay() const {
        return worker->GetComponentInChildren<game::WorkerController>() == nullptr;
    }
    // Drives on until the worker has stopped for the truck (it stood still for half a second).
    bool DriveUntilItGivesWay() {
        glm::vec3 last = At();
        float still = 0;
        DriveStraight(
            [&] {
                still = glm::distance(At(), last) < 1e-4f ? still + run->time.deltaTime : 0;
                last = At();
                return still > 0.5f;
            },
            10);
        return still > 0.5f;
    }
};

TEST_F(WorkerCrossing, WalksTheWholeCrossingUntilATruckComesThenStands) {
    ASSERT_TRUE(Load());
    float least = 1e9f, most = -1e9f;
    for (int frame = 0; frame < 60 * 16; ++frame) {
        run->Step();
        least = std::min(least, At().x);
        most = std::max(most, At().x);
    }
    EXPECT_LT(least, -6.5f) << "the worker walks from one kerb";
    EXPECT_GT(most, 6.5f) << "to the other";
    EXPECT_NEAR(At().z, kCrossing, 0.01f) << "along the crossing";

    ASSERT_TRUE(DriveUntilItGivesWay()) << "the worker kept walking with the truck on it";
    EXPECT_TRUE(GaveWay());
    EXPECT_LT(glm::distance(At(), truck->transform->Position()), 14.0f) << "it stopped early";
    const glm::vec3 stood = At();
    run->RunSeconds(3);
    EXPECT_LT(glm::distance(At(), stood), 0.01f) << "it set off again";
    EXPECT_EQ(Fails(), 0);
}

// The player heads for a point beside the worker, or for the worker itself, from the start;
// the worker stops for the truck on the way, and the truck goes on past it or into it.
struct Line {
    const char* name;
    float aside;  // metres beside the worker the truck aims for
    bool fails;
};

class WorkerCrossingLine : public WorkerCrossing, public ::testing::WithParamInterface<Line> {};

TEST_P(WorkerCrossingLine, RoundItGoesOnIntoItFailsTheLevel) {
    const Line& line = GetParam();
    ASSERT_TRUE(Load());
    DriveAt(
        [&] {
            const glm::vec3 at = At();
            return glm::vec3(at.x + line.aside, 0, std::max(at.z, Front() + 10));
        },
        [&] { return level->HasEnded() || Front() > kCrossing + 12; }, 12);
    run->RunSeconds(1);
    EXPECT_TRUE(GaveWay()) << line.name;
    EXPECT_EQ(level->HasEnded(), line.fails) << line.name;
    EXPECT_EQ(Fails(), line.fails ? 1 : 0) << line.name;
    if (!line.fails) {
        EXPECT_GT(Front(), kCrossing + 12) << line.name << ": the truck did not get past";
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, WorkerCrossingLine,
                         ::testing::Values(Line{"RoundItsLeft", -4.5f, false},
                                           Line{"RoundItsRight", 4.5f, false},
                                           Line{"IntoIt", 0, true}),
                         [](const ::testing::TestParamInfo<Line>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
