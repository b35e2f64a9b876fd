// Where a road's pieces take it: each piece starts where the one before ended, facing the
// way it ended; the centre line it gives the drive is continuous, points at most 1 m apart,
// at the surface's height; and the surface the wheels meet is where the line says.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <glm/geometric.hpp>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "tests/game/level/road_fixture.h"

namespace {

using roadtest::RoadTest;

struct Layout {
    const char* name;
    const char* pieces;
    glm::vec3 end;        // in the road's own space
    glm::vec3 endFacing;  // the way the last metre runs
};

const Layout kLayouts[] = {
    {"Straight", R"([{"kind": "Straight", "length": 10}])", {0, 0, 10}, {0, 0, 1}},
    {"StraightThenRightCurve",
     R"([{"kind": "Straight", "length": 10},
         {"kind": "Curve", "angle": 90, "radius": 15, "turn": "Right"}])",
     {15, 0, 25},
     {1, 0, 0}},
    {"StraightThenLeftCurve",
     R"([{"kind": "Straight", "length": 10},
         {"kind": "Curve", "angle": 90, "radius": 15, "turn": "Left"}])",
     {-15, 0, 25},
     {-1, 0, 0}},
    // An S: the second curve undoes the first, then a straight runs on along +z.
    {"SBend",
     R"([{"kind": "Curve", "angle": 45, "radius": 20, "turn": "Left"},
         {"kind": "Curve", "angle": 45, "radius": 20, "turn": "Right"},
         {"kind": "Straight", "length": 5}])",
     {-2 * 20 * (1 - std::sqrt(0.5f)), 0, 2 * 20 * std::sqrt(0.5f) + 5},
     {0, 0, 1}},
    {"UTurn",
     R"([{"kind": "Curve", "angle": 180, "radius": 10, "turn": "Right"}])",
     {20, 0, 0},
     {0, 0, -1}},
    {"RampUp", R"([{"kind": "Ramp", "length": 12, "rise": 1.5}])", {0, 1.5f, 12}, {0, 0, 1}},
    {"UpAndDown",
     R"([{"kind": "Ramp", "length": 9, "rise": 2}, {"kind": "Straight", "length": 4},
         {"kind": "Ramp", "length": 9, "rise": -2}])",
     {0, 0, 22},
     {0, 0, 1}},
};

TEST_F(RoadTest, EachLayoutEndsWhereItsPiecesTakeItFacingTheirWay) {
    for (const Layout& c : kLayouts) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        WriteRoad(std::string(R"("width": 8, "pieces": )") + c.pieces);
        game::RoadPath* road = Load();
        ASSERT_NE(road, nullptr) << (log.lines.empty() ? "" : log.lines.front().text);
        const std::vector<glm::vec3>& line = road->Centerline();
        ASSERT_GE(line.size(), 2u);
        EXPECT_LT(glm::distance(line.front(), glm::vec3(0)), 1e-4f);
        EXPECT_LT(glm::distance(line.back(), c.end), 0.01f)
            << "ends at " << line.back().x << ", " << line.back().y << ", " << line.back().z;
        const glm::vec3 last = line.back() - line[line.size() - 2];
        EXPECT_GT(glm::dot(glm::normalize(glm::vec3(last.x, 0, last.z)), c.endFacing), 0.999f);
        for (size_t i = 1; i < line.size(); ++i) {
            const float step = glm::distance(line[i - 1], line[i]);
            ASSERT_LE(step, game::RoadPath::kCenterlineStep + 1e-4f) << "at point " << i;
            ASSERT_GT(step, 0.05f) << "no doubled points, at point " << i;
        }
        EXPECT_FALSE(log.ContainsError(""));
    }
}

// A ramp climbs all the way, never dips, and eases in and out: its first and last metres are
// far flatter than its middle, so a truck's axles meet no kink.
TEST_F(RoadTest, ARampRisesAsAuthoredEasingInAndOut) {
    WriteRoad(R"("pieces": [{"kind": "Straight", "length": 4}, {"kind": "Ramp", "length": 16,
              "rise": 2}, {"kind": "Straight", "length": 4}])");
    game::RoadPath* road = Load();
    ASSERT_NE(road, nullptr);
    const std::vector<glm::vec3>& line = road->Centerline();
    float steepest = 0, firstSlope = -1, lastSlope = 0;
    for (size_t i = 1; i < line.size(); ++i) {
        const float dz = line[i].z - line[i - 1].z, dy = line[i].y - line[i - 1].y;
        ASSERT_GE(dy, -1e-5f) << "the ramp never dips, at z " << line[i].z;
        const bool onRamp = line[i - 1].z >= 4 - 1e-3f && line[i].z <= 20 + 1e-3f;
        if (!onRamp) {
            EXPECT_NEAR(dy, 0, 1e-5f) << "the straights are level, at z " << line[i].z;
            continue;
        }
        const float slope = dy / dz;
        if (firstSlope < 0)
            firstSlope = slope;
        lastSlope = slope;
        steepest = std::max(steepest, slope);
    }
    EXPECT_NEAR(line.back().y, 2, 1e-4f);
    EXPECT_NEAR(steepest, 1.5f * 2 / 16, 0.01f) << "steepest halfway, half again the average";
    EXPECT_LT(firstSlope, steepest / 4);
    EXPECT_LT(lastSlope, steepest / 4);
}

// The road starts at its object and runs along the object's forward; the surface the wheels
// meet is where the centre line says, tagged as ground, and as wide as the road.
TEST_F(RoadTest, TheSurfaceLiesUnderTheWorldCentreLine) {
    WriteRoad(R"("width": 6, "pieces": [{"kind": "Straight", "length": 10},
              {"kind": "Curve", "angle": 90, "radius": 12, "turn": "Left"},
              {"kind": "Ramp", "length": 9, "rise": 1}])",
              R"("position": [5, 0.02, -3], "rotation": [0, 90, 0])");
    game::RoadPath* road = Load();
    ASSERT_NE(road, nullptr);
    const std::vector<glm::vec3>& line = road->Centerline();
    EXPECT_LT(glm::distance(line.front(), glm::vec3(5, 0.02f, -3)), 1e-4f);
    // Facing +x, ten metres ahead, then a left turn to face +z, then up the ramp.
    EXPECT_LT(glm::distance(line.back(), glm::vec3(5 + 10 + 12, 1.02f, -3 + 12 + 9)), 0.01f);
    engine::Physics::SyncTransforms(*engine);
    const glm::vec3 down(0, -1, 0);
    // Inside the ends, where a ray down meets the surface and not its edge.
    for (size_t i = 1; i + 1 < line.size(); i += 2) {
        const glm::vec3 next = line[i + 1];
        const glm::vec3 prev = line[i - 1];
        const glm::vec3 along = glm::normalize(glm::vec3(next.x - prev.x, 0, next.z - prev.z));
        const glm::vec3 across(along.z, 0, -along.x);
        for (float offset : {0.0f, -2.9f, 2.9f}) {
            engine::RaycastHit hit;
            const glm::vec3 from = line[i] + across * offset + glm::vec3(0, 3, 0);
            ASSERT_TRUE(engine::Physics::Raycast(*engine, from, down, &hit, 10))
                << "point " << i << " offset " << offset;
            EXPECT_NEAR(hit.point.y, line[i].y, 0.03f) << "point " << i << " offset " << offset;
            EXPECT_TRUE(hit.collider->gameObject->CompareTag("Ground"));
            EXPECT_EQ(hit.collider->gameObject->Layer(), game::RoadPath::kGroundLayer);
        }
        // Past the edge there is no road.
        engine::RaycastHit beyond;
        EXPECT_FALSE(engine::Physics::Raycast(*engine, line[i] + across * 3.3f + glm::vec3(0, 3, 0),
                                              down, &beyond, 10))
            << "point " << i;
    }
}

// Kerbs stand just outside the drivable width, as high as authored, and only from where
// they are told to begin, so a loading area beside the road's start stays open.
TEST_F(RoadTest, KerbsBeginWhereTheyAreToldTo) {
    WriteRoad(R"("width": 8, "kerbHeight": 1, "kerbWidth": 0.5, "kerbStart": 10,
              "pieces": [{"kind": "Straight", "length": 30}])");
    game::RoadPath* road = Load();
    ASSERT_NE(road, nullptr);
    engine::Physics::SyncTransforms(*engine);
    const glm::vec3 down(0, -1, 0);
    for (float side : {-1.0f, 1.0f}) {
        const float x = side * 4.25f;  // the kerb's middle
        EXPECT_FALSE(engine::Physics::Raycast(*engine, {x, 3, 7}, down, nullptr, 10))
            << "no kerb before 10 m, side " << side;
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(*engine, {x, 3, 15}, down, &hit, 10)) << side;
        EXPECT_NEAR(hit.point.y, 1, 0.01f);
        EXPECT_FALSE(hit.collider->gameObject->CompareTag("Ground")) << "a kerb is not ground";
        engine::RaycastHit inside;
        ASSERT_TRUE(engine::Physics::Raycast(*engine, {side * 3.9f, 3, 15}, down, &inside, 10));
        EXPECT_NEAR(inside.point.y, 0, 0.01f) << "the drivable width is the road's own";
    }
}

}  // namespace
