// A road built from scene data in a scene of its own, on a throw-away assets folder with the
// game's own prefabs (so a truck can be set on it).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "game/level/road_path.h"
#include "support/assets_fixture.h"

namespace roadtest {

class RoadTest : public cqtest::AssetsEngineTest {
  public:
    RoadTest() : AssetsEngineTest("road") {}

    void SetUp() override {
        AssetsEngineTest::SetUp();
        std::filesystem::copy(std::string(CQ_ASSETS_DIR) + "/prefabs", assets.Dir() + "/prefabs",
                              std::filesystem::copy_options::recursive);
    }

    // Writes the scene: one object "Road" at POSE_JSON (its "position"/"rotation" keys)
    // holding a RoadPath with FIELDS, then EXTRA objects (a JSON list's inside).
    void WriteRoad(const std::string& fields, const std::string& pose = R"("position": [0, 0, 0])",
                   const std::string& extra = "") const {
        assets.Write("scenes/road.json", R"({"objects": [{"name": "Road", )" + pose +
                                             R"(, "components": [{"type": "RoadPath", )" + fields +
                                             "}]}" + (extra.empty() ? "" : ", " + extra) + "]}");
    }
    // Loads the scene written; the road in it, or null when it was refused.
    game::RoadPath* Load() {
        EXPECT_TRUE(engine->scenes.LoadScene("road"));
        engine->Step();
        if (engine->scenes.GetSceneByName("road") == nullptr)
            return nullptr;
        return engine->FindObjectOfType<game::RoadPath>();
    }
};

}  // namespace roadtest
