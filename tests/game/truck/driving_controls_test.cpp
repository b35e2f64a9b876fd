// The game's side of the driving-controls prefab, played with a finger: the pedals' race
// hint, tutorial key and continuous haptic, and the gear lever shifting the player's truck.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/data/scene_builder.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/ui/driving_controls.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_manager.h"
#include "support/player.h"
#include "tests/game/truck/driving_controls_fixture.h"

namespace {

using Kind = engine::sdk::HapticRequest::Kind;

// Plays the driving-controls prefab with simulated touches and checks what reaches the recording
// haptics, the preference store and the player's truck. The constructor puts the prefab under the
// fixture's canvas and steps one frame; the tests then press, drag or hide a control and read the
// outcome back. Haptic requests pile up in the order they were made, so whole sequences are
// compared.
class GameDrivingControls : public trucktest::DrivingControlsTest {
  public:
    cqtest::Player player{engine};
    engine::GameObject* controls = nullptr;

    GameDrivingControls() {
        controls = engine::SceneBuilder::InstantiatePrefab(engine, "ui/driving_controls",
                                                           canvas->transform);
        EXPECT_NE(controls, nullptr);
        engine.Step();
    }
    // Strips the recorded requests down to their kinds, in order, so one comparison covers both
    // the sequence and the number of calls.
    std::vector<Kind> HapticKinds() const {
        std::vector<Kind> kinds;
        for (const engine::sdk::HapticRequest& request : Haptics())
            kinds.push_back(request.kind);
        return kinds;
    }
};

TEST_F(GameDrivingControls, EachPedalHoldsTheContinuousHapticWhilePressed) {
    for (const char* pedal : {"Canvas/DriveControls/Gas", "Canvas/DriveControls/Brake"}) {
        // The recorder keeps adding to one list, so without this the brake would also be judged on
        // the gas pedal's two requests.
        sdk.haptics->requests.clear();
        ASSERT_TRUE(player.Hold(pedal, 0.5f));
        // One start and one stop for the whole half second: the haptic must not be asked for again
        // on the frames in between.
        ASSERT_EQ(HapticKinds(), (std::vector<Kind>{Kind::Continuous, Kind::Stop})) << pedal;
        EXPECT_FLOAT_EQ(Haptics()[0].pattern.intensity, 0.2f);
        EXPECT_FALSE(game::Miral_HapticFeedBack::continuosHapticStart);
    }
}

TEST_F(GameDrivingControls, APedalHiddenWhileHeldStopsItsHaptic) {
    glm::vec2 gas;
    ASSERT_TRUE(player.ScreenPointOf("Canvas/DriveControls/Gas", &gas));
    // Queued by hand because player.Hold also lets go, and here the pedal must still be down when
    // the controls vanish.
    engine.input.QueuePointerDown(0, gas);
    engine.Step(3);
    ASSERT_EQ(HapticKinds(), (std::vector<Kind>{Kind::Continuous}));
    controls->SetActive(false);  // the HUD hides the controls at the finish
    // No frame runs between hiding and this check, so the stop has to come from the switching off
    // itself, not from a later update.
    EXPECT_EQ(HapticKinds(), (std::vector<Kind>{Kind::Continuous, Kind::Stop}));
    engine.input.QueuePointerUp(0, gas);
    engine.Step(2);
    EXPECT_EQ(HapticKinds().size(), 2u) << "no second stop";
}

// Where the onboarding does not run (no onboarding controller in the scene), a pedal press
// neither reads nor writes the tutorial key, whatever it holds.
TEST_F(GameDrivingControls, WithoutOnboardingThePedalLeavesTheTutorialKeyAlone) {
    // -1 stands for a key that is not stored. It is also the default when reading back, so a
    // deleted key cannot pass for 0 or 1.
    for (int stored : {-1, 0, 1}) {
        if (stored < 0)
            prefs.DeleteKey("TutorialCompleted");
        else
            prefs.SetInt("TutorialCompleted", stored);
        ASSERT_TRUE(player.Hold("Canvas/DriveControls/Gas", 0.2f));
        if (stored < 0)
            EXPECT_FALSE(prefs.HasKey("TutorialCompleted"));
        else
            EXPECT_EQ(prefs.GetInt("TutorialCompleted", -1), stored);
    }
}

TEST_F(GameDrivingControls, TheLeverShiftsThePlayersTruckWithNoLevelAround) {
    engine::GameObject* ground = Make("Ground");
    ground->transform->SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {200, 1, 200};
    engine::GameObject* object = engine::SceneBuilder::InstantiatePrefab(engine, "trucks/truck_1");
    ASSERT_NE(object, nullptr);
    auto* truck = object->GetComponent<engine::VehicleController>();
    engine::VehicleManager::Of(engine).SetActivePlayerVehicle(truck);
    engine.Step();

    engine::LogCapture log;
    auto* lever = controls->transform->Find("GearLever")->gameObject;
    const engine::UiRect track = engine::RectOf(*lever)->ScreenRect();
    // The drop point keeps the track's middle x and lies 100 below the track's own y value, so the
    // knob is pulled along the lever.
    ASSERT_TRUE(player.Drag("Canvas/DriveControls/GearLever/HandleArea/Knob",
                            glm::vec2(track.Center().x, track.y - 100)));
    EXPECT_EQ(truck->Gear(), engine::Drivetrain::kReverseGear);
    ASSERT_TRUE(player.Tap("Canvas/DriveControls/GearLever"));
    EXPECT_EQ(truck->Gear(), engine::Drivetrain::kFirstGear) << "a tap swaps back to drive";
    for (const engine::LogLine& line : log.lines)
        EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;
}

}  // namespace
