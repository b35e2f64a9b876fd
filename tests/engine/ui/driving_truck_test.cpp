// A truck driven through the on-screen driving controls: the real truck and controls
// prefabs on a flat yard, played with injected pointers (pedals, steering buttons, the
// wheel, the gear lever) and keys.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/data/scene_builder.h"
#include "engine/physics/primitive_colliders.h"
#include "engine/ui/driving_controls.h"
#include "engine/vehicle/drive_buttons.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_manager.h"
#include "ui_fixture.h"

namespace {

using engine::GameObject;
using engine::MobileInputMode;

// Plays the on-screen controls against a simulated truck and judges them by how the truck moves.
// The setup lays a flat ground, loads the truck and the controls, makes the truck the player's
// vehicle and lets it settle. The tests then find a control by name, press or drag at its centre
// on screen, run the engine for some seconds and compare position along z and heading with values
// noted beforehand. The engine has to be started before a pedal moves the truck.
class DrivingTheTruck : public uitest::UiTest {
  public:
    engine::VehicleManager& manager = engine::VehicleManager::Of(engine);
    engine::VehicleController* truck = nullptr;
    GameObject* controls = nullptr;

    // A failed ASSERT returns from its function, which a constructor does not allow; in SetUp it
    // also keeps the test body from running on null pointers.
    void SetUp() override {
        GameObject* ground = Make("Ground");
        // One metre thick and centred half a metre down, the ground has its top at y = 0.
        ground->transform->SetPosition({0, -0.5f, 0});
        ground->AddComponent<engine::BoxCollider>()->size = {200, 1, 600};
        GameObject* object = engine::SceneBuilder::InstantiatePrefab(engine, "trucks/truck_2");
        ASSERT_NE(object, nullptr);
        truck = object->GetComponent<engine::VehicleController>();
        ASSERT_NE(truck, nullptr);
        manager.SetActivePlayerVehicle(truck);
        controls = engine::SceneBuilder::InstantiatePrefab(engine, "ui/driving_controls",
                                                           canvas->transform);
        ASSERT_NE(controls, nullptr);
        // The loaded controls must have made themselves the player's source of input; otherwise
        // presses would go nowhere and the driving checks would fail for a less obvious reason.
        ASSERT_EQ(manager.PlayerInput().Buttons(), controls->GetComponent<engine::DriveButtons>());
        engine.RunSeconds(1);  // settled on its wheels
    }

    // Looked up at each call, so it gives the present layout. A missing child records a failure
    // and yields (0, 0); EXPECT is used because ASSERT cannot leave a function that returns a
    // value.
    glm::vec2 CentreOf(const char* child) {
        engine::Transform* t = controls->transform->Find(child);
        EXPECT_NE(t, nullptr) << child;
        return t != nullptr ? engine::RectOf(*t->gameObject)->ScreenRect().Center() : glm::vec2(0);
    }
    void Press(int pointer, const char* child) {
        engine.input.QueuePointerDown(pointer, CentreOf(child));
    }
    void Release(int pointer, const char* child) {
        engine.input.QueuePointerUp(pointer, CentreOf(child));
    }
    // Drags the lever's knob to the bottom (reverse), the middle (neutral) or the top.
    void MoveLever(float share) {
        // The rectangle's y is its lower edge, so a share of 0 is the bottom of the track and 1
        // the top.
        engine::UiRect track =
            engine::RectOf(*controls->transform->Find("GearLever")->gameObject)->ScreenRect();
        // Taken where the knob now rests, so the drag covers just the distance left to the wanted
        // share.
        glm::vec2 knob = CentreOf("GearLever/HandleArea/Knob");
        Drag(knob, {track.Center().x, track.y + track.height * share});
    }
    // Plain world z and not a distance: callers note a start value and subtract it.
    float ForwardOfStart() const { return truck->transform->Position().z; }
    // Degrees about the vertical: 0 along +Z, positive towards +X (a right turn).
    float Heading() const {
        const glm::vec3 f = truck->transform->Forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }
    // How far it has turned since heading FROM, -180 to 180 degrees.
    float TurnedSince(float from) const {
        // From 170 to -170 the difference is -340, which remainder brings to 20. Beyond half a
        // circle the sign flips, so the turns measured have to stay below 180.
        return std::remainder(Heading() - from, 360.0f);
    }
};

TEST_F(DrivingTheTruck, TheGasPedalDrivesForwardOnceTheEngineRuns) {
    const float start = ForwardOfStart();
    // The pedal stays down through StartEngine, so the press that did nothing must drive once the
    // engine runs.
    Press(0, "Gas");
    engine.RunSeconds(1);
    EXPECT_NEAR(ForwardOfStart(), start, 0.05f) << "the engine is not running yet";

    truck->StartEngine();
    engine.RunSeconds(2);
    EXPECT_GT(truck->Speed(), 3.0f);
    EXPECT_GT(ForwardOfStart() - start, 3.0f);
    EXPECT_NEAR(Heading(), 0.0f, 2.0f) << "straight on";
    Release(0, "Gas");
}

TEST_F(DrivingTheTruck, TheBrakeHeldAtAStandstillBacksAway) {
    truck->StartEngine();
    const float start = ForwardOfStart();
    // With the truck at rest, the brake works as a reverse pedal without the lever being moved.
    Press(0, "Brake");
    engine.RunSeconds(2);
    EXPECT_LT(truck->Speed(), -1.0f);
    EXPECT_LT(ForwardOfStart() - start, -1.0f);
}

TEST_F(DrivingTheTruck, TheLeverChoosesReverseNeutralAndDrive) {
    truck->StartEngine();
    // A bound of 100 leaves that side open. Neutral has a narrow band instead, so creeping either
    // way fails.
    struct Case {
        float lever;    // share of the lever's height
        float minimum;  // of the distance covered forwards in 2 s with the gas held
        float maximum;
        const char* what;
    };
    const Case cases[] = {
        {0.0f, -100, -1.5f, "reverse: the gas backs it away"},
        {0.5f, -0.2f, 0.2f, "neutral: the gas only revs"},
        {1.0f, 1.5f, 100, "drive: forwards again"},
    };
    for (const Case& c : cases) {
        MoveLever(c.lever);
        engine.RunSeconds(1.5f);  // the last move's roll dies away
        const float start = ForwardOfStart();
        Press(0, "Gas");
        engine.RunSeconds(2);
        Release(0, "Gas");
        const float covered = ForwardOfStart() - start;
        EXPECT_GT(covered, c.minimum) << c.what;
        EXPECT_LT(covered, c.maximum) << c.what;
        Press(1, "Brake");
        engine.RunSeconds(2);
        Release(1, "Brake");
    }
}

TEST_F(DrivingTheTruck, EitherModesSteeringTurnsItRight) {
    // Each function leaves pointer 1 held, so the code after it is the same for a single press and
    // a whole sweep of the wheel.
    struct Case {
        MobileInputMode mode;
        std::function<void(DrivingTheTruck&)> steerRight;  // starts and holds a right turn
    };
    const Case cases[] = {
        {MobileInputMode::TouchScreenButtons, [](DrivingTheTruck& t) { t.Press(1, "Right"); }},
        {MobileInputMode::SteeringWheel,
         [](DrivingTheTruck& t) {
             // Grab the wheel at its top and turn it a half turn clockwise; keep holding.
             const glm::vec2 centre = t.CentreOf("SteeringWheel");
             const float r = 120;
             t.engine.input.QueuePointerDown(1, centre + glm::vec2(0, r));
             t.engine.Step(1);
             // 18 steps of 10 degrees take the finger from 90 at the top to -90 at the bottom, by
             // way of the right side.
             for (int i = 1; i <= 18; ++i) {
                 const float a = glm::radians(90.0f - 10.0f * i);
                 t.engine.input.QueuePointerMove(1,
                                                 centre + r * glm::vec2(std::cos(a), std::sin(a)));
                 t.engine.Step(1);
             }
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode == MobileInputMode::SteeringWheel ? "wheel" : "buttons");
        manager.SetInputMode(c.mode);
        engine.Step(1);  // laid out on screen
        truck->StartEngine();
        // Noted for each case, as the second starts in whatever direction the first left the
        // truck.
        const float heading = Heading();
        Press(0, "Gas");
        c.steerRight(*this);
        engine.RunSeconds(3);
        EXPECT_GT(TurnedSince(heading), 20.0f);
        // Read while pointer 1 is still down, before the release lets the steering return.
        EXPECT_GT(manager.PlayerInput().Current().steer, 0.4f);
        engine.input.QueuePointerUp(0, CentreOf("Gas"));
        engine.input.QueuePointerUp(1, {0, 0});
        Press(2, "Brake");
        engine.RunSeconds(2);
        Release(2, "Brake");
    }
}

TEST_F(DrivingTheTruck, TheSwappedGasControlDrivesAndTheOldOneNoLonger) {
    truck->StartEngine();
    auto* buttons = controls->GetComponent<engine::DriveButtons>();
    engine::Transform* brake = controls->transform->Find("Brake");
    buttons->SetGasButton(brake->GetComponent<engine::DriveControl>());
    // Without this the one pedal would be gas and brake at the same time.
    buttons->brakeButton = nullptr;
    const float start = ForwardOfStart();
    Press(0, "Gas");
    engine.RunSeconds(1);
    Release(0, "Gas");
    EXPECT_NEAR(ForwardOfStart(), start, 0.05f) << "the old gas pedal does nothing now";
    Press(0, "Brake");
    engine.RunSeconds(2);
    EXPECT_GT(ForwardOfStart() - start, 2.0f) << "the pedal that serves as gas drives";
}

TEST_F(DrivingTheTruck, KeysDriveAlongsideTheControls) {
    truck->StartEngine();
    const float start = ForwardOfStart();
    const float heading = Heading();
    // No pointer is down in this test, so the movement comes from the keys alone, with the
    // on-screen set still in place.
    engine.input.QueueKey(engine::Key::Up, true);
    engine.input.QueueKey(engine::Key::Left, true);
    engine.RunSeconds(3);
    engine.input.QueueKey(engine::Key::Up, false);
    engine.input.QueueKey(engine::Key::Left, false);
    EXPECT_GT(ForwardOfStart() - start, 3.0f);
    EXPECT_LT(TurnedSince(heading), -20.0f) << "turned left";
}

}  // namespace
