// A gate leaves exactly its opening of clear road between solid posts, centred on its object
// and turned with it; a gate that cannot be built is refused naming its field.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_module.h"
#include "game/level/road_gate.h"
#include "tests/game/level/road_fixture.h"

namespace {

using roadtest::RoadTest;

class GateTest : public RoadTest {
  public:
    void WriteGate(const std::string& fields, const std::string& pose) const {
        assets.Write("scenes/road.json",
                     R"({"objects": [{"prefab": "road/gate", "name": "Gate", )" + pose +
                         R"(, "overrides": {"": {"RoadGate": )" + fields + "}}}]}");
    }
};

TEST_F(GateTest, LeavesItsOpeningClearBetweenSolidPosts) {
    // Turned a quarter: the road runs through it along +x, the posts stand north and south.
    WriteGate(R"({"opening": 3.6})", R"("position": [10, 0, 20], "rotation": [0, 90, 0])");
    engine::LogCapture log;
    ASSERT_TRUE(engine->scenes.LoadScene("road"));
    engine->Step();
    ASSERT_NE(engine->FindObjectOfType<game::RoadGate>(), nullptr)
        << (log.lines.empty() ? "" : log.lines.front().text);
    engine::Physics::SyncTransforms(*engine);
    // From the middle of the opening outwards at a truck's bumper height, each way.
    for (float way : {1.0f, -1.0f}) {
        engine::RaycastHit hit;
        ASSERT_TRUE(engine::Physics::Raycast(*engine, {10, 0.8f, 20}, {0, 0, way}, &hit, 10));
        EXPECT_NEAR(hit.distance, 1.8f, 0.01f) << "half the opening to each post";
        EXPECT_NE(hit.collider->gameObject->Name().find("Post"), std::string::npos);
    }
    // Along the road through the opening nothing is in the way.
    EXPECT_FALSE(engine::Physics::Raycast(*engine, {0, 0.8f, 20}, {1, 0, 0}, nullptr, 20));
    EXPECT_FALSE(log.ContainsError(""));
}

TEST_F(GateTest, TheLoaderRefusesAGateThatCannotBeBuilt) {
    const std::pair<const char*, const char*> cases[] = {
        {R"({"opening": 0})", "opening: opening 0 m must be above zero"},
        {R"({"postWidth": -1})", "postWidth: post width -1 m must be above zero"},
        {R"({"height": 0.3})", "height: height 0.3 m must be above the beam's 0.5 m"},
    };
    for (const auto& [fields, expected] : cases) {
        SCOPED_TRACE(fields);
        WriteGate(fields, R"("position": [0, 0, 0])");
        engine::LogCapture log;
        ASSERT_TRUE(engine->scenes.LoadScene("road"));
        engine->Step();
        EXPECT_EQ(engine->scenes.GetSceneByName("road"), nullptr);
        EXPECT_EQ(log.Count(std::string("road.json: object 'Gate', RoadGate.") + expected), 1)
            << (log.lines.empty() ? "" : log.lines.front().text);
    }
}

}  // namespace
