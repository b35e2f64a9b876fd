// A real truck on a road and nothing else under it: Bullet's wheels ride the road's own
// surface along a straight, up a ramp, across the top and down again, and walls along the
// edges (kerbs a metre high, above the wheels' reach) hold a truck that steers into them.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/wheel_collider.h"
#include "tests/game/level/road_fixture.h"

namespace {

using roadtest::RoadTest;

// The centre line's height at Z (the road runs along +z).
float SurfaceAt(const std::vector<glm::vec3>& line, float z) {
    for (size_t i = 1; i < line.size(); ++i) {
        if (line[i].z >= z) {
            const float t = (z - line[i - 1].z) / (line[i].z - line[i - 1].z);
            return line[i - 1].y + t * (line[i].y - line[i - 1].y);
        }
    }
    return line.back().y;
}

class RoadDrive : public RoadTest {
  public:
    engine::VehicleController* truck = nullptr;

    // The road of FIELDS, and truck 1 standing on its first metres.
    game::RoadPath* LoadWithTruck(const std::string& fields) {
        WriteRoad(fields, R"("position": [0, 0, 0])",
                  R"({"prefab": "trucks/truck_1", "name": "Truck", "position": [0, 0.05, 4]})");
        game::RoadPath* road = Load();
        if (road == nullptr)
            return nullptr;
        engine::GameObject* object = engine->Find("Truck");
        truck = object != nullptr ? object->GetComponent<engine::VehicleController>() : nullptr;
        EXPECT_NE(truck, nullptr);
        return truck != nullptr ? road : nullptr;
    }
    int Grounded() const {
        int grounded = 0;
        for (auto* wheel : truck->gameObject->GetComponentsInChildren<engine::WheelCollider>())
            grounded += wheel->IsGrounded() ? 1 : 0;
        return grounded;
    }
};

TEST_F(RoadDrive, TheTruckClimbsTheRampOnTheRoadsOwnSurface) {
    engine::LogCapture log;
    game::RoadPath* road = LoadWithTruck(
        R"("width": 7, "kerbHeight": 0.25, "pieces": [{"kind": "Straight", "length": 12},
           {"kind": "Ramp", "length": 18, "rise": 2}, {"kind": "Straight", "length": 20},
           {"kind": "Ramp", "length": 18, "rise": -2}, {"kind": "Straight", "length": 40}])");
    ASSERT_NE(road, nullptr) << (log.lines.empty() ? "" : log.lines.front().text);
    engine->RunSeconds(1);
    const float ride = truck->transform->Position().y - SurfaceAt(road->Centerline(), 4);
    ASSERT_EQ(Grounded(), 4) << "standing on the road";
    truck->StartEngine();
    truck->SetInput({.throttle = 0.6f});
    float highest = 0;
    bool onTop = false;
    for (int tick = 0; tick < 300 && truck->transform->Position().z < 95; ++tick) {
        engine->RunSeconds(0.1f);
        const glm::vec3 at = truck->transform->Position();
        const float expected = SurfaceAt(road->Centerline(), at.z) + ride;
        ASSERT_NEAR(at.y, expected, 0.35f) << "riding the surface at z " << at.z;
        ASSERT_LT(std::abs(at.x), 1.0f) << "straight along the road";
        highest = std::max(highest, at.y - ride);
        onTop = onTop || (at.z > 33 && at.z < 48 && Grounded() == 4);
    }
    EXPECT_GT(truck->transform->Position().z, 95) << "drove the whole road";
    EXPECT_NEAR(highest, 2, 0.25f);
    EXPECT_TRUE(onTop) << "all four wheels on the raised stretch";
    EXPECT_FALSE(log.ContainsError(""));
}

TEST_F(RoadDrive, WallsAlongTheEdgesHoldATruckSteeringIntoThem) {
    game::RoadPath* road = LoadWithTruck(
        R"("width": 7, "kerbHeight": 1, "pieces": [{"kind": "Straight", "length": 80}])");
    ASSERT_NE(road, nullptr);
    engine->RunSeconds(1);
    truck->StartEngine();
    truck->SetInput({.throttle = 0.5f, .steer = 0.5f});
    engine->RunSeconds(8);
    EXPECT_LT(truck->transform->Position().x, road->HalfWidth() + 0.2f)
        << "the truck's centre stays inside the right kerb";
    EXPECT_GT(truck->transform->Position().y, -0.5f) << "it never dropped off the road";
}

}  // namespace
