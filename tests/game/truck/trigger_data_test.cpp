// A trigger area authored in scene data: its type by name, its listeners switching an object
// on, and its on-screen marker pointed at it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "engine/ui/screen_marker.h"
#include "game/data/game_run.h"
#include "game/truck/ping_pong_movement.h"
#include "game/truck/trigger_point_script.h"
#include "support/temp_assets.h"

namespace {

using game::TriggerPointScript;

// A race finish spanning z 15 to 25, a hidden flag, a marker and a kinematic rival starting at z =
// -10. The finish names "flag" and "marker" by id before either object appears, so the scene also
// needs references to later objects to resolve.
constexpr const char* kRaceFinish = R"({"objects": [
  {"name": "Ground", "position": [0, -0.5, 0], "components": [
    {"type": "BoxCollider", "size": [100, 1, 100]}]},
  {"id": "finish", "name": "Finish", "position": [0, 0, 20], "components": [
    {"type": "BoxCollider", "isTrigger": true, "size": [12, 4, 10], "center": [0, 2, 0]},
    {"type": "TriggerPointScript", "triggerType": "TruckParkingPvP", "hudElement": "marker",
     "OnReachAction": [{"target": "flag", "component": "GameObject", "method": "SetActive",
                        "arg": true}]}]},
  {"id": "flag", "name": "Flag", "active": false},
  {"name": "Hud", "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
    {"id": "marker", "name": "Marker", "components": [
      {"type": "RectTransform", "sizeDelta": [96, 96]}, {"type": "ScreenMarker"}]}]},
  {"name": "Rival", "position": [0, 1, -10], "components": [
    {"type": "BoxCollider", "size": [2, 2, 4]},
    {"type": "Rigidbody", "isKinematic": true},
    {"type": "AITruck"}]}
]})";

// Checks the path from authored text to running behaviour: the type name becomes an enum value,
// the marker reference is linked to the area, and the rival's entry is noticed.
TEST(AuthoredTriggerArea, TheComputerTruckReachingTheRaceFinishRunsItsListeners) {
    cqtest::TempAssets assets;
    // The scene is written and the folder put in the settings before the engine is built from
    // them.
    assets.Write("scenes/race_finish.json", kRaceFinish);
    engine::EngineSettings settings;
    settings.assetsDir = assets.Dir();
    engine::Engine engine(settings);
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    // The preferences and GameRun come before the scene is loaded, because the scene contains an
    // AITruck.
    engine.prefs = &prefs;
    game::GameRun::Bind(engine);  // the computer truck reads the race number
    engine.scenes.LoadScene("race_finish");
    engine.Step();
    ASSERT_NE(engine.scenes.GetSceneByName("race_finish"), nullptr);

    auto* finish = engine.Find("Finish")->GetComponent<TriggerPointScript>();
    EXPECT_EQ(finish->triggerType, TriggerPointScript::TriggerType::TruckParkingPvP);
    ASSERT_NE(finish->hudElement.Get(), nullptr);
    // The scene gives the marker no target of its own; the link comes from the finish's
    // hudElement.
    EXPECT_EQ(finish->hudElement->target.Get(), finish->transform) << "the marker marks the area";

    // Starts after the load, so the count below covers just the drive.
    engine::LogCapture log;
    engine::Transform* rival = engine.Find("Rival")->transform;
    // Thirty moves of one metre end at z = 20, the area's centre. The rival's box reaches 2 metres
    // ahead of its middle, so its front meets the edge at 15 when i = 23.
    for (int i = 1; i <= 30; ++i) {
        rival->SetPosition({0, 1, -10 + i});
        engine.Step(2);
    }
    EXPECT_TRUE(engine.Find("Flag") != nullptr) << "the listener showed the flag";
    EXPECT_EQ(log.Count("Check AI"), 1);
}

}  // namespace

namespace {

// Loads a mover from scene text alone and checks its parsed type, its resting angle and the value
// it reports.
TEST(AuthoredMover, ANeedleAuthoredInSceneDataTurnsAndReadsItsZone) {
    cqtest::TempAssets assets;
    // The key "movementType" fills the field `type`. The target of 80 must not show in the angle,
    // because the speed is zero.
    assets.Write("scenes/meter.json", R"({"objects": [
      {"name": "Needle", "components": [{"type": "PingPongMovement", "movementType": "rotation",
        "axis": "z", "targetValue": 80, "speed": 0}]}]})");
    engine::EngineSettings settings;
    settings.assetsDir = assets.Dir();
    engine::Engine engine(settings);
    ASSERT_TRUE(engine.scenes.LoadScene("meter"));
    // The mover gets two steps to run before it is read, so the angle and meter value come from a
    // component that has been updating.
    engine.Step(2);
    auto* needle = engine.Find("Needle")->GetComponent<game::PingPongMovement>();
    ASSERT_NE(needle, nullptr);
    EXPECT_EQ(needle->type, game::PingPongMovement::Type::rotation);
    // Speed 0 holds the swing at its middle: no turn, the centre zone.
    EXPECT_NEAR(engine.Find("Needle")->transform->LocalEulerAngles().z, 0, 1e-3f);
    // The centre reads 1.5 even though the needle has never moved, so the value doesn't depend on
    // a swing having begun.
    EXPECT_FLOAT_EQ(needle->GetMeterValue(), 1.5f);
}

}  // namespace
