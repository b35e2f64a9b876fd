// Cargo and securing set-ups that load but cannot work are refused by the loader naming the
// file, the object and the field: a cargo side without anchors, an anchor without its circle,
// rope pose or model, a rope end without its rope, drag handle or ring, a reach that reaches
// nothing. The game's own cargo and trucks load as they are.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/assets_fixture.h"

namespace {

class CargoChecks : public cqtest::AssetsEngineTest {
  public:
    CargoChecks() : AssetsEngineTest("bad") {}

    void SetUp() override {
        AssetsEngineTest::SetUp();
        std::filesystem::copy(std::string(CQ_ASSETS_DIR) + "/prefabs", assets.Dir() + "/prefabs",
                              std::filesystem::copy_options::recursive);
    }
    // Loads the scene NAME of the one object OBJECT (JSON) in place of what is loaded; true
    // when it loaded.
    bool Loads(const std::string& name, const std::string& object) {
        assets.Write("scenes/" + name + ".json", R"({"objects": [)" + object + "]}");
        EXPECT_TRUE(engine->scenes.LoadScene(name));
        engine->Step();
        return engine->scenes.GetSceneByName(name) != nullptr;
    }
};

struct BadPiece {
    const char* name;      // of the scene file
    const char* object;    // the scene's one object
    const char* expected;  // in the refusal, after "<name>.json: object "
};

const BadPiece kBadPieces[] = {
    {"CargoSideWithoutAnchors",
     R"({"prefab": "cargo/crate", "name": "Crate", "overrides": {
          "": {"PickableObject": {"ropeHooksPlacerRight": "slings"}}}})",
     "'Crate', PickableObject.ropeHooksPlacerRight: 'Crate/Body/Slings' holds no Hook anchor"},
    {"CargoWithoutItsBody",
     R"({"prefab": "cargo/crate", "name": "Crate", "overrides": {
          "": {"PickableObject": {"myObject": null}}}})",
     "'Crate', PickableObject.myObject: names no object"},
    {"AnchorWithoutItsCircle",
     R"({"prefab": "cargo/tie_down", "name": "Anchor", "overrides": {
          "": {"Hook": {"circle": null}}}})",
     "'Anchor', Hook.circle: names no image"},
    {"AnchorWithoutItsRopePose",
     R"({"prefab": "cargo/tie_down", "name": "Anchor", "overrides": {
          "": {"Hook": {"hookLocation": null}}}})",
     "'Anchor', Hook.hookLocation: names no object"},
    {"RopeEndWithoutItsRope",
     R"({"prefab": "trucks/truck_3", "name": "Truck", "overrides": {
          "Bed/Securing/RopeHooks/Left/RopeEnd2": {"Rope": {"rope": null}}}})",
     "'Truck/Bed/Securing/RopeHooks/Left/RopeEnd2', Rope.rope: names no VerletRope"},
    {"RopeEndWithoutItsDragHandle",
     R"({"prefab": "trucks/truck_3", "name": "Truck", "overrides": {
          "Bed/Securing/RopeHooks/Right/RopeEnd1": {"Rope": {"dragHandle": null}}}})",
     "'Truck/Bed/Securing/RopeHooks/Right/RopeEnd1', Rope.dragHandle: names no TouchDrag"},
    {"RopeEndWithoutItsRing",
     R"({"prefab": "trucks/truck_3", "name": "Truck", "overrides": {
          "Bed/Securing/RopeHooks/Left/RopeEnd1": {"Rope": {"ringInCanvas": null}}}})",
     "'Truck/Bed/Securing/RopeHooks/Left/RopeEnd1', Rope.ringInCanvas: names no image"},
    {"RopeEndThatReachesNothing",
     R"({"prefab": "trucks/truck_3", "name": "Truck", "overrides": {
          "Bed/Securing/RopeHooks/Left/RopeEnd3": {"Rope": {"maxDistance": -1}}}})",
     "'Truck/Bed/Securing/RopeHooks/Left/RopeEnd3', Rope.maxDistance: a reach of -1 canvas units "
     "lets no rope end reach an anchor"},
};

TEST_F(CargoChecks, TheLoaderRefusesPiecesThatCannotWork) {
    for (const BadPiece& c : kBadPieces) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        EXPECT_FALSE(Loads(c.name, c.object));
        const std::string expected = std::string(c.name) + ".json: object " + c.expected;
        EXPECT_EQ(log.Count(expected), 1)
            << "wanted: " << expected
            << "\n got: " << (log.lines.empty() ? "" : log.lines.front().text);
    }
}

TEST_F(CargoChecks, TheGamesCargoKindsAndTruckLoad) {
    for (const char* prefab : {"cargo/crate", "cargo/tie_down", "cargo/container",
                               "cargo/pipe_bundle", "cargo/barrel_pallet", "cargo/logs",
                               "cargo/machine", "trucks/truck_3", "trucks/truck_5"}) {
        SCOPED_TRACE(prefab);
        engine::LogCapture log;
        std::string scene = std::string("good_") + prefab;
        std::replace(scene.begin(), scene.end(), '/', '_');
        EXPECT_TRUE(Loads(scene, std::string(R"({"prefab": ")") + prefab + R"("})"))
            << (log.lines.empty() ? "" : log.lines.front().text);
    }
}

}  // namespace
