/*
 * Drives trucks along lists of points and checks that they keep to the path, complete laps and
 * stop at the end. Build prepares the ground, the path objects, the truck and its driver, and the
 * tests then step the engine and read the driver's progress and the truck's position.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/vehicle/waypoint_driver.h"

namespace {

// Distance from P to the closed polyline through POINTS, on the ground plane.
float DistanceToLoop(glm::vec3 p, const std::vector<glm::vec3>& points) {
    float best = 1e9f;
    for (size_t i = 0; i < points.size(); ++i) {
        // The remainder joins the last point back to the first, which closes the loop.
        const glm::vec3 a = points[i], b = points[(i + 1) % points.size()];
        const glm::vec2 ab(b.x - a.x, b.z - a.z), ap(p.x - a.x, p.z - a.z);
        // The share of the leg at which P is nearest, held to the leg's ends. For P (10, 0, 33)
        // and a leg from (0, 0, 30) to (40, 0, 30) it is 400 / 1600 = 0.25, and the distance is 3.
        // Neighbouring points must differ, or this divides zero by zero.
        const float t = glm::clamp(glm::dot(ap, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        best = std::min(best, glm::length(ap - ab * t));
    }
    return best;
}

class Waypoints : public ::testing::Test {
  public:
    engine::Engine engine;
    engine::Scene& scene = engine.scenes.CreateScene("track");
    std::vector<glm::vec3> corners;
    engine::VehicleController* truck = nullptr;
    engine::WaypointDriver* driver = nullptr;

    void Build(const char* prefab, std::vector<glm::vec3> points, bool loop) {
        engine::GameObject* ground = engine.CreateGameObject("Ground", scene);
        ground->transform->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {400, 1, 400};
        engine::GameObject* path = engine.CreateGameObject("Path", scene);
        for (const glm::vec3& p : points) {
            engine.CreateGameObject("Point", path->transform)->transform->SetPosition(p);
        }
        corners = points;
        engine::GameObject* object = engine::SceneBuilder::InstantiatePrefab(engine, prefab);
        // Starts on the last leg, facing the first point.
        const glm::vec3 start = points.back() + (points.front() - points.back()) * 0.5f;
        const glm::vec3 towards = glm::normalize(points.front() - points.back());
        // quatLookAt turns the -z axis towards its argument, while the trucks drive along +z,
        // hence the minus sign.
        object->transform->SetPositionAndRotation(start,
                                                  glm::quatLookAt(-towards, glm::vec3(0, 1, 0)));
        truck = object->GetComponent<engine::VehicleController>();
        truck->StartEngine();
        driver = object->AddComponent<engine::WaypointDriver>();
        driver->waypointContainer = path->transform;
        driver->loop = loop;
        driver->targetSpeed = 9;
        driver->OnEnable();  // picks up the container set after it woke
    }
};

// Every truck, from the nimble pickup to the heavy ones towing a trailer, laps the loop on
// the path: the driver plans each corner for that truck's turning circle.
TEST(WaypointLoop, EveryTruckLapsAFourPointLoopWithinTwoMetresOfThePath) {
    const char* const prefabs[] = {"trucks/truck_1", "trucks/truck_2", "trucks/truck_3",
                                   "trucks/truck_4", "trucks/truck_5"};
    for (const char* prefab : prefabs) {
        // Deriving from the fixture gives each truck its own engine and track inside one test.
        // TestBody is pure virtual in gtest, so it needs an empty body before a Run can be
        // created.
        struct Run : Waypoints {
            void TestBody() override {}
        } run;
        run.Build(prefab, {{0, 0, 30}, {40, 0, 30}, {40, 0, -30}, {0, 0, -30}}, true);
        float worst = 0;
        // The frame limit, 150 seconds at 60 steps a second, ends the run for a truck that gets
        // stuck, which then fails the lap count.
        for (int frame = 0; frame < 60 * 150 && run.driver->Laps() < 2; ++frame) {
            run.engine.Step();
            if (run.engine.time.time > 2) {
                worst =
                    std::max(worst, DistanceToLoop(run.truck->transform->Position(), run.corners));
            }
        }
        EXPECT_GE(run.driver->Laps(), 2) << prefab;
        EXPECT_LT(worst, 2.0f) << prefab;
        EXPECT_GT(run.truck->transform->Up().y, 0.95f) << prefab;
    }
}

TEST_F(Waypoints, StopsAtTheLastPoint) {
    // Build places the truck at (10, 0, 70), facing the first point, so it drives back to (0, 0,
    // 40) before following the path to its end.
    Build("trucks/truck_1", {{0, 0, 40}, {20, 0, 60}, {20, 0, 100}}, false);
    engine.RunSeconds(40);
    EXPECT_TRUE(driver->IsFinished());
    // The target borrows the truck's own height, so only the distance along the ground counts.
    EXPECT_LT(glm::length(truck->transform->Position() -
                          glm::vec3(20, truck->transform->Position().y, 100)),
              driver->reachDistance);
    EXPECT_NEAR(truck->Speed(), 0.0f, 0.1f);
}

}  // namespace
