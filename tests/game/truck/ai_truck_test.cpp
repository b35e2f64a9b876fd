// The computer truck: its top speed rule, the delayed engine start, the release and the
// freeze, and a lap of a course on the real waypoint driver with a real truck.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/prefs/player_prefs.h"
#include "engine/vehicle/waypoint_driver.h"
#include "game/data/game_run.h"
#include "game/truck/ai_truck.h"

namespace {

using game::AITruck;

// A flat ground and truck 1 made into a computer truck on a loop of waypoints.
class ComputerTruck : public ::testing::Test {
  public:
    // Declared before the engine, which holds a pointer to it. Members are destroyed in reverse
    // order, so the preferences outlive the engine.
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    engine::Engine engine;
    engine::Scene& scene = engine.scenes.CreateScene("race");
    engine::GameObject* truckObject = nullptr;
    AITruck* ai = nullptr;
    engine::WaypointDriver* driver = nullptr;
    engine::GameObject* marker = nullptr;
    // A rectangle 40 wide and 60 long. The driver loops, so the last leg runs from the fourth
    // corner back to the first.
    const std::vector<glm::vec3> corners{{0, 0, 30}, {40, 0, 30}, {40, 0, -30}, {0, 0, -30}};

    ComputerTruck() {
        engine.prefs = &prefs;
        game::GameRun::Bind(engine);
        engine::GameObject* ground = engine.CreateGameObject("Ground", scene);
        // The ground box is 1 high, so a centre at -0.5 puts its top at height 0, level with the
        // waypoints.
        ground->transform->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
    }

    // The truck on the last leg facing the first point, switched on once wired.
    void MakeTruck() {
        // The points are made in corner order as children of one object, and the driver gets only
        // that parent.
        engine::GameObject* path = engine.CreateGameObject("Path", scene);
        for (const glm::vec3& p : corners)
            engine.CreateGameObject("Point", path->transform)->transform->SetPosition(p);
        truckObject = engine::SceneBuilder::InstantiatePrefab(engine, "trucks/truck_1");
        ASSERT_NE(truckObject, nullptr);
        // Kept inactive while the components are added and wired, so they wake with the waypoints
        // and the marker already set.
        truckObject->SetActive(false);
        const glm::vec3 towards = glm::normalize(corners.front() - corners.back());
        // The position is halfway between (0, 0, -30) and (0, 0, 30), so the truck starts at the
        // origin. GLM's right-handed quatLookAt points the -Z axis along its direction; passing
        // the negated one makes +Z face the first corner.
        truckObject->transform->SetPositionAndRotation(
            corners.back() + (corners.front() - corners.back()) * 0.5f,
            glm::quatLookAt(-towards, glm::vec3(0, 1, 0)));
        driver = truckObject->AddComponent<engine::WaypointDriver>();
        driver->waypointContainer = path->transform;
        driver->loop = true;
        marker = engine.CreateGameObject("StateMarker", truckObject->transform);
        marker->SetActive(false);
        ai = truckObject->AddComponent<AITruck>();
        ai->statemanetUI = marker;
        truckObject->SetActive(true);
    }
    engine::VehicleController* Controller() const {
        return truckObject->GetComponent<engine::VehicleController>();
    }
    engine::Rigidbody* Body() const { return truckObject->GetComponent<engine::Rigidbody>(); }
};

TEST_F(ComputerTruck, TopSpeedIsTenInTheFirstRaceAndTenToTwelveLater) {
    struct Case {
        int raceNo;
        bool exactlyTen;
    };
    const Case cases[] = {{0, true}, {1, false}, {7, false}};
    MakeTruck();
    for (const Case& c : cases) {
        // Written before the truck is switched on again, because the rule is applied on each
        // switch-on.
        prefs.SetInt("CurrentPvPMissionNo", c.raceNo);
        std::set<float> seen;
        for (uint64_t seed = 1; seed <= 20; ++seed) {
            engine.random.Seed(seed);
            // Switching off and on draws a new top speed from the freshly seeded random source, so
            // one truck serves all 60 combinations.
            ai->SetEnabled(false);
            ai->SetEnabled(true);
            const float speed = ai->TopSpeed();
            EXPECT_EQ(Controller()->maxSpeed, speed);
            EXPECT_EQ(driver->targetSpeed, speed) << "the driver aims for the top speed";
            if (c.exactlyTen) {
                EXPECT_EQ(speed, 10.0f) << "race " << c.raceNo << ", seed " << seed;
            } else {
                EXPECT_GE(speed, 10.0f) << "race " << c.raceNo << ", seed " << seed;
                EXPECT_LE(speed, 12.0f) << "race " << c.raceNo << ", seed " << seed;
            }
            seen.insert(speed);
        }
        if (!c.exactlyTen) {
            // A range check alone would accept a constant 10 for later races. More than 10
            // different speeds out of 20 seeds rules that out.
            EXPECT_GT(seen.size(), 10u) << "later races vary with the run's random source";
        }
    }
}

TEST_F(ComputerTruck, EngineStartsHalfASecondAfterEachSwitchOn) {
    MakeTruck();
    // The start is due at 0.5 s: 0.4 s is just before it, and the next 0.15 s pass it.
    engine.RunSeconds(0.4f);
    EXPECT_FALSE(Controller()->IsEngineRunning()) << "never at once";
    engine.RunSeconds(0.15f);
    EXPECT_TRUE(Controller()->IsEngineRunning());

    // Switched off and on again 0.3 s later: the start waits 0.5 s from the new switch-on,
    // and the earlier routine does not start it in between.
    Controller()->KillEngine();
    ai->SetEnabled(false);
    ai->SetEnabled(true);
    engine.RunSeconds(0.3f);
    ai->SetEnabled(false);
    ai->SetEnabled(true);
    // Now 0.7 s after the first switch-on and 0.4 s after the second. A surviving first routine
    // would have started the engine at 0.5 s, so finding it off shows that routine was dropped.
    engine.RunSeconds(0.4f);
    EXPECT_FALSE(Controller()->IsEngineRunning());
    engine.RunSeconds(0.15f);
    EXPECT_TRUE(Controller()->IsEngineRunning());
}

TEST_F(ComputerTruck, LapsTheCourseAtItsTopSpeedOnceReleased) {
    prefs.SetInt("CurrentPvPMissionNo", 3);
    // A fixed seed, set before the truck wakes, keeps the drawn top speed of this later race the
    // same on each run.
    engine.random.Seed(5);
    MakeTruck();
    ai->StopCar(true);  // held at the start line
    EXPECT_FALSE(Controller()->IsEnabled());
    EXPECT_FALSE(driver->IsEnabled());
    // Far longer than the half-second engine delay, so a truck that could creep away would have
    // done so by now.
    engine.RunSeconds(3);
    EXPECT_LT(glm::length(Body()->Velocity()), 0.05f);

    ai->StopCar(false);
    Body()->isKinematic = true;  // as a race scene holds it until the start
    // This one call has to undo the kinematic hold set above and show the marker. The four checks
    // below cover what the truck needs to move.
    ai->ReadyForDriveOnly();
    EXPECT_FALSE(Body()->isKinematic);
    EXPECT_TRUE(marker->ActiveSelf());
    EXPECT_TRUE(Controller()->IsEnabled());
    EXPECT_TRUE(driver->IsEnabled());
    float fastest = 0;
    // Stops at the first full lap or after 7200 frames, so a truck that gets stuck fails the lap
    // check instead of looping forever.
    for (int frame = 0; frame < 60 * 120 && driver->Laps() < 1; ++frame) {
        engine.Step();
        fastest = std::max(fastest, Controller()->Speed());
    }
    EXPECT_GE(driver->Laps(), 1);
    // With a top speed of 11, for example, the fastest moment has to lie above 8.8 and below 11.5.
    EXPECT_GT(fastest, 0.8f * ai->TopSpeed()) << "drives near its top speed on the straights";
    EXPECT_LT(fastest, ai->TopSpeed() + 0.5f) << "and never much past it";

    // Frozen at the finish: stays where it is.
    ai->StopCar(true);
    // Lets the truck settle before its position is taken as the reference, so the limit of 0.01
    // applies to drift after that.
    engine.RunSeconds(0.5f);
    const glm::vec3 at = truckObject->transform->Position();
    engine.RunSeconds(2);
    EXPECT_LT(glm::length(truckObject->transform->Position() - at), 0.01f);
}

TEST_F(ComputerTruck, AnIncompleteTruckSaysSoOnceAndStopCarWithoutABodyDoesNothing) {
    engine::LogCapture log;
    engine::GameObject* bare = engine.CreateGameObject("Bare", scene);
    bare->SetActive(false);
    // The object has a controller but neither a waypoint driver nor a rigidbody, and each missing
    // part is checked separately below.
    auto* controller = bare->AddComponent<engine::VehicleController>();
    auto* truck = bare->AddComponent<AITruck>();
    bare->SetActive(true);
    // A second switch-on gives the message a chance to repeat; the count must still be 1.
    truck->SetEnabled(false);
    truck->SetEnabled(true);
    engine.RunSeconds(1);
    EXPECT_EQ(log.Count("AITruck on 'Bare' has no WaypointDriver on its object"), 1);
    EXPECT_TRUE(controller->IsEngineRunning()) << "the engine still starts";

    // Confirms the precondition for the next lines: without a body StopCar returns before it
    // touches the controller.
    ASSERT_EQ(truck->rb.Get(), nullptr);
    truck->StopCar(true);
    EXPECT_TRUE(controller->IsEnabled()) << "nothing is switched off without a body";
    truck->StopCar(false);
}

}  // namespace
