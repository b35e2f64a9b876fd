// Truck set-ups that load but cannot work are refused by the loader naming the file, the
// object and the field: a side camera missing, a rope end or smoke stage that names nothing,
// a negative damage impact, a rated load that is not above zero. References are checked
// once the file's references are resolved, so a sound truck is never refused for an id
// that was still pending.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "support/assets_fixture.h"

namespace {

class TruckChecks : public cqtest::AssetsEngineTest {
  public:
    TruckChecks() : AssetsEngineTest("bad") {}

    void SetUp() override {
        AssetsEngineTest::SetUp();
        std::filesystem::copy(std::string(CQ_ASSETS_DIR) + "/prefabs", assets.Dir() + "/prefabs",
                              std::filesystem::copy_options::recursive);
    }
    // A scene of one truck 3 whose TruckScript takes OVERRIDES (JSON fields).
    void WriteTruck(const std::string& overrides) const {
        assets.Write("scenes/bad.json",
                     R"({"objects": [{"prefab": "trucks/truck_3", "name": "Truck", "overrides": )"
                     R"({"": {"TruckScript": )" +
                         overrides + "}}}]}");
    }
    // Loads the scene; true when it was refused with EXPECTED among the problems.
    void ExpectRefused(const std::string& expected) {
        engine::LogCapture log;
        ASSERT_TRUE(engine->scenes.LoadScene("bad"));
        engine->Step();
        EXPECT_EQ(engine->scenes.GetSceneByName("bad"), nullptr) << "the scene is refused";
        EXPECT_EQ(log.Count(expected), 1)
            << "wanted: " << expected
            << "\n got: " << (log.lines.empty() ? "" : log.lines.front().text);
    }
};

struct BadTruck {
    const char* overrides;
    const char* expected;  // after "bad.json: object 'Truck', TruckScript."
};

const BadTruck kBadTrucks[] = {
    {R"({"currentTruckDetail": {"sideCameras": ["side_camera_0"]}})",
     "currentTruckDetail.sideCameras[1]: missing; a truck needs a side camera for each side"},
    {R"({"currentTruckDetail": {"sideCameras": [null, "side_camera_1"]}})",
     "currentTruckDetail.sideCameras[0]: names no object"},
    {R"({"currentTruckDetail": {"ropeHooksLeft": ["rope_end_l1", null, "rope_end_l3"]}})",
     "currentTruckDetail.ropeHooksLeft[1]: names no rope end"},
    {R"({"currentTruckDetail": {"ropeHooksRight": [null]}})",
     "currentTruckDetail.ropeHooksRight[0]: names no rope end"},
    {R"({"_damageImpact": -5})", "_damageImpact: damage impact -5 is negative"},
    {R"({"smokeParticles": ["smoke_light", null, "smoke_heavy"]})",
     "smokeParticles[1]: names no object; point it at a smoke stage or remove the entry"},
    {R"({"ratedLoad": 0})", "ratedLoad: rated load 0 kg must be above zero"},
    {R"({"ratedLoad": -100})", "ratedLoad: rated load -100 kg must be above zero"},
};

TEST_F(TruckChecks, TheLoaderRefusesATruckThatCannotWork) {
    for (const BadTruck& c : kBadTrucks) {
        SCOPED_TRACE(c.overrides);
        WriteTruck(c.overrides);
        ExpectRefused(std::string("bad.json: object 'Truck', TruckScript.") + c.expected);
    }
}

TEST_F(TruckChecks, ASoundTruckLoadsAlsoWhenTheSceneRewiresItsReferences) {
    engine::LogCapture log;
    WriteTruck(R"({"currentTruckDetail": {"ropeHooksLeft": ["rope_end_l2", "rope_end_l1"],)"
               R"( "sideCameras": ["side_camera_1", "side_camera_0"]}, "ratedLoad": 10})");
    ASSERT_TRUE(engine->scenes.LoadScene("bad"));
    engine->Step();
    EXPECT_NE(engine->scenes.GetSceneByName("bad"), nullptr)
        << (log.lines.empty() ? "" : log.lines.front().text);
}

TEST_F(TruckChecks, ABadBaseTruckIsRefusedNamingThePrefabFile) {
    // A truck written whole in a prefab of its own: the references resolve after the fields
    // load, and the check still sees them.
    assets.Write("prefabs/lorry.json", R"({"root": {"name": "Lorry", "components": [
        {"type": "Rigidbody"},
        {"type": "TruckScript", "ratedLoad": 100,
         "currentTruckDetail": {"sideCameras": ["cam_left", "cam_left"], "ropeHooksLeft": [null]},
         "smokeParticles": ["cam_left"]}],
      "children": [{"id": "cam_left", "name": "CamLeft"}]}})");
    assets.Write("scenes/bad.json", R"({"objects": [{"prefab": "lorry", "name": "Lorry"}]})");
    engine::LogCapture log;
    ASSERT_TRUE(engine->scenes.LoadScene("bad"));
    engine->Step();
    EXPECT_EQ(engine->scenes.GetSceneByName("bad"), nullptr);
    EXPECT_EQ(
        log.Count("lorry.json: object 'Lorry', TruckScript.currentTruckDetail.ropeHooksLeft[0]: "
                  "names no rope end"),
        1);
    EXPECT_EQ(log.Count("sideCameras["), 0) << "both cameras are set";
    EXPECT_EQ(log.Count("smokeParticles["), 0);
}

}  // namespace
