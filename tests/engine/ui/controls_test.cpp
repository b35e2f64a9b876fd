// The touch widgets: joystick, driving controls, the HUD marker and the touch drag.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/driving_controls.h"
#include "engine/ui/screen_marker.h"
#include "engine/ui/screen_projection.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_drag.h"
#include "engine/ui/virtual_joystick.h"
#include "engine/vehicle/drive_buttons.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_manager.h"
#include "ui_fixture.h"

namespace {

using engine::GameObject;
using engine::RectTransform;
using uitest::kCenter;

// Plays touches on the on-screen widgets through queued pointer events and checks what they report
// once the engine has stepped. The joystick is read directly. The driving widgets form a chain: a
// pedal or wheel writes a DriveControl, a DriveButtons set gathers those controls, and the vehicle
// manager's player input gives the result, while the gear lever acts on the player's vehicle and
// raises an event. The projection tests put a known projection in place so that the marker and the
// dragged object can be checked in round numbers. Queued input is seen when the engine steps, so a
// step stands between a touch and its check.
class JoystickTest : public uitest::UiTest {
  public:
    engine::VirtualJoystick* stick = nullptr;
    RectTransform* knob = nullptr;
    // A 300 x 300 stick at the centre: radius 150.
    JoystickTest() {
        engine::Image* base = MakeImage("Stick", {0, 0}, {300, 300});
        engine::Image* handle = MakeImage("Knob", {0, 0}, {100, 100}, base->gameObject);
        // With the knob left out of raycasts, a press in the middle lands on the base image, which
        // carries the joystick.
        handle->raycastTarget = false;
        knob = handle->gameObject->GetComponent<RectTransform>();
        stick = base->gameObject->AddComponent<engine::VirtualJoystick>();
        stick->handle = knob;
    }
};

// Direction is the finger's offset over the radius of 150, cut to length one beyond the rim: (-30,
// 45) gives (-0.2, 0.3), while (300, 300) is 424 long and gives (0.7071, 0.7071).
TEST_F(JoystickTest, DirectionFollowsTheFingerWithinTheUnitCircle) {
    struct Case {
        glm::vec2 finger;  // from the stick's centre
        glm::vec2 direction;
    };
    const Case cases[] = {
        {{75, 0}, {0.5f, 0}},
        {{0, -150}, {0, -1}},
        {{600, 0}, {1, 0}},  // far outside: full deflection, no more
        {{300, 300}, {0.70711f, 0.70711f}},
        {{-30, 45}, {-0.2f, 0.3f}},
    };
    for (const Case& c : cases) {
        engine.input.QueuePointerDown(0, kCenter);
        engine.Step(1);
        engine.input.QueuePointerMove(0, kCenter + c.finger);
        engine.Step(1);
        EXPECT_NEAR(stick->Horizontal(), c.direction.x, 1e-3f) << c.finger.x << ", " << c.finger.y;
        EXPECT_NEAR(stick->Vertical(), c.direction.y, 1e-3f) << c.finger.x << ", " << c.finger.y;
        EXPECT_LE(glm::length(stick->Direction()), 1.0f + 1e-5f);
        // The knob stops at the rim too: a finger 600 to the right leaves it at 150, not under the
        // finger.
        EXPECT_NEAR(knob->AnchoredPosition().x, c.direction.x * 150, 0.5f);
        // The next case presses with pointer 0 again, so this one has to end with its release
        // processed.
        engine.input.QueuePointerUp(0, kCenter + c.finger);
        engine.Step(1);
        EXPECT_EQ(stick->Direction(), glm::vec2(0)) << "recentres on release";
        EXPECT_EQ(knob->AnchoredPosition(), glm::vec2(0));
    }
}

// The widgets wired the way the driving-controls prefab wires them: each writes the
// DriveControl on its object, and a DriveButtons set gathers them for the player's input.
class DrivingWidgets : public uitest::UiTest {
  public:
    engine::VehicleManager& manager = engine::VehicleManager::Of(engine);
    engine::DriveButtons* buttons = nullptr;
    engine::PedalButton *gas = nullptr, *brake = nullptr, *left = nullptr, *right = nullptr;
    engine::SteeringWheel* wheel = nullptr;
    engine::Slider* lever = nullptr;
    engine::GearLever* gearLever = nullptr;
    engine::Text *driveLabel = nullptr, *reverseLabel = nullptr;
    // Drive is 0, neutral 1 and reverse 2, so {1, 2} is a pull from drive through neutral into
    // reverse.
    std::vector<int> gearChanges;  // what the lever raised, in order

    // Widget centres in screen pixels, y upwards; the tests press these same points.
    static constexpr glm::vec2 kGas{940, 200}, kBrake{740, 200}, kLeft{140, 200}, kRight{340, 200};
    static constexpr glm::vec2 kWheel{240, 400}, kLever{1000, 700};

    // MakeImage takes an offset from the screen centre, hence the subtraction; the pedal then lies
    // under the pixel given.
    engine::PedalButton* MakePedal(const char* name, glm::vec2 at) {
        engine::Image* image = MakeImage(name, at - kCenter, {180, 180});
        return image->gameObject->AddComponent<engine::PedalButton>();
    }
    // The fixture adds no DriveControl of its own, so this relies on the widget having brought one
    // along.
    static engine::DriveControl* ControlOf(engine::Component* widget) {
        return widget->gameObject->GetComponent<engine::DriveControl>();
    }
    // Read at the far end of the chain, so a break at any link between widget and player input
    // shows up here.
    const engine::DriveInput& Input() { return manager.PlayerInput().Current(); }

    DrivingWidgets() {
        GameObject* root = MakeRect("DriveCanvas", {0, 0}, {1080, 1920});
        gas = MakePedal("Gas", kGas);
        brake = MakePedal("Brake", kBrake);
        left = MakePedal("Left", kLeft);
        right = MakePedal("Right", kRight);
        engine::Image* wheelImage = MakeImage("Wheel", kWheel - kCenter, {360, 360});
        wheel = wheelImage->gameObject->AddComponent<engine::SteeringWheel>();
        // Full lock at 180 degrees makes steering easy to work out: a quarter turn of 90 gives
        // 0.5.
        wheel->maximumSteeringAngle = 180;
        // Drive at the top of the lever (value 0), reverse at the bottom (value 1).
        engine::Image* leverImage = MakeImage("Lever", kLever - kCenter, {80, 400});
        lever = leverImage->gameObject->AddComponent<engine::Slider>();
        lever->direction = engine::SliderDirection::TopToBottom;
        driveLabel = MakeRect("D", {-60, 180}, {40, 40}, leverImage->gameObject)
                         ->AddComponent<engine::Text>();
        reverseLabel = MakeRect("R", {-60, -180}, {40, 40}, leverImage->gameObject)
                           ->AddComponent<engine::Text>();
        // The object stays inactive while the gear lever is added and its labels are assigned, so
        // it goes active with both already in place.
        leverImage->gameObject->SetActive(false);
        gearLever = leverImage->gameObject->AddComponent<engine::GearLever>();
        gearLever->driveLabel = driveLabel;
        gearLever->reverseLabel = reverseLabel;
        leverImage->gameObject->SetActive(true);
        // Subscribed after activation, so an event raised while the lever sets itself up would not
        // enter the lists the tests compare.
        gearLever->onGearChanged.AddListener([this](int gear) { gearChanges.push_back(gear); });
        buttons = root->AddComponent<engine::DriveButtons>();
        buttons->SetGasButton(ControlOf(gas));
        buttons->brakeButton = ControlOf(brake);
        buttons->leftButton = ControlOf(left);
        buttons->rightButton = ControlOf(right);
        buttons->steeringWheel = ControlOf(wheel);
    }
};

TEST_F(DrivingWidgets, EachWidgetComesWithTheControlItWrites) {
    for (engine::Component* widget :
         std::initializer_list<engine::Component*>{gas, brake, left, right, wheel}) {
        ASSERT_NE(ControlOf(widget), nullptr) << widget->gameObject->Path();
    }
    EXPECT_EQ(manager.PlayerInput().Buttons(), buttons) << "the enabled set feeds the player";
    // The set has to leave the player input at once; no frame runs before the check.
    buttons->SetEnabled(false);
    EXPECT_EQ(manager.PlayerInput().Buttons(), nullptr);
}

TEST_F(DrivingWidgets, ButtonsModeGasWhileSteeringWithASecondFinger) {
    manager.SetInputMode(engine::MobileInputMode::TouchScreenButtons);
    EXPECT_FALSE(wheel->gameObject->ActiveSelf());
    EXPECT_TRUE(left->gameObject->ActiveSelf());
    engine.input.QueuePointerDown(0, kGas);
    engine.input.QueuePointerDown(1, kRight);
    // Three frames catch the pedal part-way up its ramp; the sixty that follow are enough to reach
    // exactly 1.
    engine.Step(3);
    EXPECT_GT(Input().throttle, 0.0f);
    EXPECT_LT(Input().throttle, 1.0f) << "the pedal ramps up";
    engine.Step(60);
    EXPECT_FLOAT_EQ(Input().throttle, 1.0f);
    EXPECT_FLOAT_EQ(Input().steer, 1.0f);
    EXPECT_FLOAT_EQ(Input().brake, 0.0f);

    // All four events are queued before the next step, so gas hands over to brake and right to
    // left with no idle frame between. The new ids stand for new fingers.
    engine.input.QueuePointerUp(1, kRight);
    engine.input.QueuePointerDown(2, kLeft);
    engine.input.QueuePointerUp(0, kGas);
    engine.input.QueuePointerDown(3, kBrake);
    engine.Step(60);
    EXPECT_FLOAT_EQ(Input().throttle, 0.0f);
    EXPECT_FLOAT_EQ(Input().brake, 1.0f);
    EXPECT_FLOAT_EQ(Input().steer, -1.0f);
    engine.input.QueuePointerUp(2, kLeft);
    engine.input.QueuePointerUp(3, kBrake);
    engine.Step(60);
    EXPECT_FLOAT_EQ(Input().brake, 0.0f);
    EXPECT_FLOAT_EQ(Input().steer, 0.0f);
}

TEST_F(DrivingWidgets, WheelTurnsWithTheFingerAndReturnsToTheCentre) {
    manager.SetInputMode(engine::MobileInputMode::SteeringWheel);
    EXPECT_TRUE(wheel->gameObject->ActiveSelf());
    EXPECT_FALSE(left->gameObject->ActiveSelf());
    EXPECT_FALSE(right->gameObject->ActiveSelf());
    // Grab the wheel at its top and sweep a quarter turn clockwise to its right side.
    const float r = 150;
    engine.input.QueuePointerDown(0, kWheel + glm::vec2(0, r));
    engine.Step(1);
    // The angles run 80, 70 and so on down to 0. Small steps leave no doubt which way round the
    // finger went, as one big jump would.
    for (int i = 1; i <= 9; ++i) {
        float a = 90.0f - 10.0f * i;
        float rad = a * 3.14159265f / 180.0f;
        engine.input.QueuePointerMove(0, kWheel + r * glm::vec2(std::cos(rad), std::sin(rad)));
        engine.Step(1);
    }
    engine.Step(1);  // the player's input is read as the next frame begins
    EXPECT_NEAR(wheel->Angle(), 90.0f, 0.5f);
    EXPECT_NEAR(Input().steer, 0.5f, 1e-2f);
    EXPECT_NEAR(buttons->SteerInput(), 0.5f, 1e-2f);
    // Clockwise is a negative rotation about z, so a wheel angle of 90 reads as 360 - 90 = 270.
    EXPECT_NEAR(wheel->transform->LocalEulerAngles().z, 270.0f, 0.5f)
        << "turned clockwise on screen";
    // Round and round: the wheel stops at full lock.
    for (int turn = 0; turn < 3; ++turn) {
        // Carries on from 0 degrees, where the quarter turn ended. Three circles would add 1080
        // degrees to the 90 already there; the angle must hold at 180 instead of building up or
        // wrapping round.
        for (int i = 1; i <= 36; ++i) {
            float rad = (0.0f - 10.0f * i) * 3.14159265f / 180.0f;
            engine.input.QueuePointerMove(0, kWheel + r * glm::vec2(std::cos(rad), std::sin(rad)));
            engine.Step(1);
        }
    }
    engine.Step(1);
    EXPECT_FLOAT_EQ(wheel->Angle(), 180.0f);
    EXPECT_FLOAT_EQ(Input().steer, 1.0f);
    engine.input.QueuePointerUp(0, kWheel + glm::vec2(r, 0));
    engine.Step(60);
    EXPECT_FLOAT_EQ(wheel->Angle(), 0.0f);
    EXPECT_FLOAT_EQ(Input().steer, 0.0f);
}

TEST_F(DrivingWidgets, SwitchingTheModeShowsTheOtherSteeringControls) {
    manager.SetInputMode(engine::MobileInputMode::TouchScreenButtons);
    // One call changes both the manager's mode and the widgets that are active, before any frame
    // runs.
    buttons->SwitchInputMode();
    EXPECT_EQ(manager.InputMode(), engine::MobileInputMode::SteeringWheel);
    EXPECT_TRUE(wheel->gameObject->ActiveSelf());
    EXPECT_FALSE(right->gameObject->ActiveSelf());
    buttons->SwitchInputMode();
    EXPECT_EQ(manager.InputMode(), engine::MobileInputMode::TouchScreenButtons);
    EXPECT_FALSE(wheel->gameObject->ActiveSelf());
    EXPECT_TRUE(right->gameObject->ActiveSelf());

    // A control that serves as gas stays on screen in both modes.
    buttons->SetGasButton(ControlOf(right));
    // The right button now steers and serves as gas. Hiding it with the other steering button
    // would leave wheel mode without a throttle, so only the left one goes.
    manager.SetInputMode(engine::MobileInputMode::SteeringWheel);
    EXPECT_TRUE(right->gameObject->ActiveSelf());
    EXPECT_FALSE(left->gameObject->ActiveSelf());
}

TEST_F(DrivingWidgets, TheGasControlCanBeSwapped) {
    manager.SetInputMode(engine::MobileInputMode::SteeringWheel);
    // Placed clear of the brake, wheel and lever, so a press here cannot land on another widget.
    engine::PedalButton* spare = MakePedal("WheelGas", {740, 500});
    buttons->SetGasButton(ControlOf(spare));
    engine.input.QueuePointerDown(0, kGas);  // the old gas pedal: no longer gas
    engine.Step(30);
    EXPECT_FLOAT_EQ(Input().throttle, 0.0f);
    engine.input.QueuePointerUp(0, kGas);
    engine.input.QueuePointerDown(1, {740, 500});
    engine.Step(30);
    EXPECT_FLOAT_EQ(Input().throttle, 1.0f);
}

TEST_F(DrivingWidgets, PedalsTellWhenAPressBeginsAndEnds) {
    // Both listeners write to one list, so the order is checked as well as the count.
    std::vector<std::string> events;
    gas->onPress.AddListener([&] { events.push_back("press"); });
    gas->onRelease.AddListener([&] { events.push_back("release"); });
    engine.input.QueuePointerDown(0, kGas);
    engine.Step(10);
    EXPECT_EQ(events, (std::vector<std::string>{"press"})) << "once, not every frame held";
    engine.input.QueuePointerUp(0, kGas);
    engine.Step(2);
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release"}));
    // Switched off while held: released.
    engine.input.QueuePointerDown(0, kGas);
    engine.Step(2);
    // No step follows before the check, so the release must be raised by the deactivation itself.
    // A listener that began something on the press would otherwise never hear its end.
    gas->gameObject->SetActive(false);
    EXPECT_EQ(events, (std::vector<std::string>{"press", "release", "press", "release"}));
}

// The lever: 0 (top) is drive, up to a half neutral, above it reverse; it rests in notches.
TEST_F(DrivingWidgets, TheLeverPutsThePlayersVehicleInGear) {
    auto* vehicle = Make("Vehicle")->AddComponent<engine::VehicleController>();
    manager.SetActivePlayerVehicle(vehicle);
    engine.Step(2);
    EXPECT_FALSE(vehicle->semiAutomaticGear) << "a lever left at drive leaves the gearbox be";

    const glm::vec4 green{0, 1, 0, 1}, white{1, 1, 1, 1};
    // The rows run in order on one lever, each from where the last left it. Travel over 400 is
    // added to the present value: 0 + 0.75 rests at 1, then 1 - 0.3 = 0.7 rests at 0.5, then 0.5 -
    // 0.75 is held at 0, and 0 + 0.2 falls back to 0.
    struct Case {
        float travel;  // of the finger down the lever, pixels (the track is 400)
        float notch;   // where the knob comes to rest
        int gear;
        int vehicleGear;
        bool neutral;
        glm::vec4 drive, reverse;  // label colours
    };
    const Case cases[] = {
        {300, 1, engine::GearLever::kReverse, engine::Drivetrain::kReverseGear, false, white,
         green},
        {-120, 0.5f, engine::GearLever::kNeutral, engine::Drivetrain::kReverseGear, true, white,
         green},  // neutral keeps the gear it is in and the labels as they were
        {-300, 0, engine::GearLever::kDrive, engine::Drivetrain::kFirstGear, false, green, white},
        {80, 0, engine::GearLever::kDrive, engine::Drivetrain::kFirstGear, false, green,
         white},  // short of the halfway mark: back into drive, no change
    };
    for (const Case& c : cases) {
        // The finger starts at the middle of the track wherever the knob is, so the distance moved
        // counts and not the point touched. With y upwards, travel down the lever is subtracted.
        Drag(kLever, kLever - glm::vec2(0, c.travel));
        engine.Step(2);
        EXPECT_FLOAT_EQ(lever->Value(), c.notch) << c.travel;
        EXPECT_EQ(gearLever->Direction(), c.gear) << c.travel;
        EXPECT_EQ(vehicle->Gear(), c.vehicleGear) << c.travel;
        // Neutral is a state beside the gear, not a gear number: in the second case the vehicle is
        // in neutral while Gear still gives reverse.
        EXPECT_EQ(vehicle->IsNeutral(), c.neutral) << c.travel;
        EXPECT_TRUE(vehicle->semiAutomaticGear);
        EXPECT_EQ(driveLabel->color, c.drive) << c.travel;
        EXPECT_EQ(reverseLabel->color, c.reverse) << c.travel;
    }
    // The first pull passes through neutral on its way down, as a real lever does.
    EXPECT_EQ(gearChanges, (std::vector<int>{1, 2, 1, 0})) << "one event per applied change";
}

// A tap acts on the gear in force, not on the place touched. It goes straight across, so the list
// holds 2 and then 0 without the 1 that a drag passes through; the later 1 comes from setting the
// value to one half.
TEST_F(DrivingWidgets, ATapOnTheLeverSwapsDriveAndReverse) {
    auto* vehicle = Make("Vehicle")->AddComponent<engine::VehicleController>();
    manager.SetActivePlayerVehicle(vehicle);
    engine.Step(1);
    // Tapped at its drive end: the knob is not pulled there first, the tap swaps.
    Tap(kLever + glm::vec2(0, 190));
    engine.Step(1);
    EXPECT_FLOAT_EQ(lever->Value(), 1.0f);
    EXPECT_EQ(vehicle->Gear(), engine::Drivetrain::kReverseGear);
    Tap(kLever - glm::vec2(0, 190));
    engine.Step(1);
    EXPECT_FLOAT_EQ(lever->Value(), 0.0f);
    EXPECT_EQ(vehicle->Gear(), engine::Drivetrain::kFirstGear);
    // From neutral a tap goes to drive.
    lever->SetValue(0.5f);
    Tap(kLever);
    engine.Step(1);
    EXPECT_EQ(gearLever->Direction(), engine::GearLever::kDrive);
    EXPECT_EQ(gearChanges, (std::vector<int>{2, 0, 1, 0}));
    // The end of a drag into another gear is not a tap as well.
    Drag(kLever, kLever - glm::vec2(0, 300));
    engine.Step(1);
    // Were the release taken for a tap as well, the new reverse would be swapped straight back to
    // drive.
    EXPECT_EQ(gearLever->Direction(), engine::GearLever::kReverse);
}

// The knob's position and the gear in force are kept apart: with nothing to shift, the knob moves
// while the gear, the labels and the event list stay as they were.
TEST_F(DrivingWidgets, WithNoPlayerVehicleTheLeverShiftsNothingUntilOneComes) {
    Drag(kLever, kLever - glm::vec2(0, 300));
    engine.Step(2);
    EXPECT_FLOAT_EQ(lever->Value(), 1.0f) << "the knob is where the finger left it";
    EXPECT_EQ(gearLever->Direction(), engine::GearLever::kDrive);
    EXPECT_TRUE(gearChanges.empty());
    EXPECT_EQ(reverseLabel->color, glm::vec4(1, 1, 1, 1));

    auto* vehicle = Make("Vehicle")->AddComponent<engine::VehicleController>();
    manager.SetActivePlayerVehicle(vehicle);
    // One frame applies the waiting position as a single change. Just 2 is raised, with no 1 for
    // the neutral that the knob passed while there was no vehicle.
    engine.Step(1);
    EXPECT_EQ(vehicle->Gear(), engine::Drivetrain::kReverseGear) << "the lever is in force";
    EXPECT_EQ(gearChanges, (std::vector<int>{2}));
}

TEST_F(DrivingWidgets, ResetToDriveShiftsOnlyAVehicleThatIsThere) {
    // No vehicle: the lever and its labels go back to drive, nothing is shifted.
    lever->SetValue(1);
    // Works at once, as the checks come before any step, and raises no event here: the {1, 0}
    // found at the end comes from the second half alone.
    gearLever->ResetToDrive();
    EXPECT_FLOAT_EQ(lever->Value(), 0.0f);
    EXPECT_EQ(gearLever->Direction(), engine::GearLever::kDrive);
    EXPECT_EQ(driveLabel->color, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(reverseLabel->color, glm::vec4(1, 1, 1, 1));

    auto* vehicle = Make("Vehicle")->AddComponent<engine::VehicleController>();
    manager.SetActivePlayerVehicle(vehicle);
    // 120 of 400 is 0.3, which comes to rest in the middle notch at 0.5.
    Drag(kLever, kLever - glm::vec2(0, 120));  // neutral
    engine.Step(1);
    ASSERT_TRUE(vehicle->IsNeutral());
    gearLever->ResetToDrive();
    EXPECT_FLOAT_EQ(lever->Value(), 0.0f);
    EXPECT_EQ(vehicle->Gear(), engine::Drivetrain::kFirstGear);
    EXPECT_FALSE(vehicle->IsNeutral());
    engine.Step(1);
    EXPECT_EQ(gearChanges, (std::vector<int>{1, 0}));
    // From drive, the next pull to reverse is a change again.
    Drag(kLever, kLever - glm::vec2(0, 300));
    engine.Step(1);
    EXPECT_EQ(vehicle->Gear(), engine::Drivetrain::kReverseGear);
}

class ProjectedTest : public uitest::UiTest {
  public:
    uitest::TestProjection projection;
    ProjectedTest() { ui.SetScreenProjection(&projection); }
    // The UI belongs to the base class and outlives this fixture's projection, so the pointer has
    // to be taken back before the member is destroyed.
    ~ProjectedTest() override { ui.SetScreenProjection(nullptr); }
};

// The projection gives 100 pixels to the metre around (540, 960) at the depths used here, so (1,
// 2, 5) lands on (640, 1160).
TEST_F(ProjectedTest, MarkerFollowsThePointAndHoldsAtTheEdge) {
    GameObject* finish = Make("Finish");
    engine::Image* marker = MakeImage("Marker", {0, 0}, {80, 80});
    engine::Image* arrow = MakeImage("Arrow", {0, 0}, {40, 40}, marker->gameObject);
    auto* label =
        MakeRect("Distance", {0, -60}, {200, 40}, marker->gameObject)->AddComponent<engine::Text>();
    auto* hud = marker->gameObject->AddComponent<engine::ScreenMarker>();
    hud->target = finish->transform;
    hud->distanceText = label;
    hud->arrow = arrow->gameObject->GetComponent<RectTransform>();
    // A held marker's centre therefore stays within 60 to 1020 across and 60 to 1860 up.
    hud->edgePadding = 60;

    // Holding shortens the whole offset from the centre instead of cutting x and y separately.
    // (20, 30) is 2000 and 3000 pixels away; the side is reached first, at 480 / 2000 = 0.24, so y
    // becomes 960 + 0.24 * 3000 = 1680.
    struct Case {
        glm::vec3 world;
        glm::vec2 screen;
        bool clamped;
    };
    const Case cases[] = {
        {{1, 2, 5}, {640, 1160}, false},
        {{20, 0, 5}, {1020, 960}, true},    // far right: at the right edge, padding in
        {{0, -30, 5}, {540, 60}, true},     // far below
        {{20, 30, 5}, {1020, 1680}, true},  // up and right: on the line to it, at the side
        {{1, 0, -20}, {440, 960}, false},   // behind the camera: mirrored ...
    };
    for (const Case& c : cases) {
        finish->transform->SetPosition(c.world);
        engine.Step(1);
        glm::vec3 at = marker->transform->Position();
        // The camera is at z = -10, so a smaller z is behind it. The mirrored point, x = 440, is
        // well on screen, and a marker left there would look like a target in view; it is pushed
        // out to the left edge at 60 instead.
        if (c.world.z < -10) {
            EXPECT_TRUE(hud->IsClamped()) << "... and always held at the edge";
            EXPECT_NEAR(at.x, 60.0f, 0.5f);
            continue;
        }
        EXPECT_EQ(hud->IsClamped(), c.clamped) << c.world.x << ", " << c.world.y;
        if (c.clamped) {  // on the line from the screen centre towards the point
            // Multiplied crosswise, this also works where an offset is zero and a ratio would
            // divide by it. For (20, 30) both sides are 1440000: 480 * 3000 and 720 * 2000.
            EXPECT_NEAR((at.x - 540) * (c.world.y * 100), (at.y - 960) * (c.world.x * 100), 1.0f);
        }
        EXPECT_NEAR(at.x, c.screen.x, 0.5f) << c.world.x << ", " << c.world.y;
        EXPECT_NEAR(at.y, c.screen.y, 0.5f) << c.world.x << ", " << c.world.y;
        EXPECT_EQ(arrow->gameObject->ActiveSelf(), c.clamped);
    }
    finish->transform->SetPosition({0, 0, 15});
    engine.Step(1);
    EXPECT_NEAR(hud->Distance(), 25.0f, 1e-3f);  // from the camera at z = -10
    EXPECT_EQ(label->text, "25 m");
}

TEST_F(ProjectedTest, TouchDragMovesTheObjectWithTheFingerAtItsDepth) {
    GameObject* ropeEnd = Make("RopeEnd");
    ropeEnd->transform->SetPosition({1, 1, 4});
    auto* drag = ropeEnd->AddComponent<engine::TouchDrag>();
    // Starts switched off, so that the finger is already down when dragging is enabled.
    drag->SetEnabled(false);

    engine.input.QueuePointerDown(0, {650, 1060});  // 0.1 m right of and above the object
    engine.Step(1);
    EXPECT_EQ(ropeEnd->transform->Position(), glm::vec3(1, 1, 4)) << "off: stays";
    drag->SetEnabled(true);
    // Lets the drag take hold before the finger moves. The object projects to x = 640 and the
    // finger is at 650; that gap is kept, so moving to 850 carries the object 2 m to 3.0, not to
    // the 3.1 under the finger.
    engine.Step(2);
    engine.input.QueuePointerMove(0, {850, 860});
    engine.Step(2);
    glm::vec3 at = ropeEnd->transform->Position();
    EXPECT_NEAR(at.x, 3.0f, 1e-4f);
    EXPECT_NEAR(at.y, -1.0f, 1e-4f);
    EXPECT_NEAR(at.z, 4.0f, 1e-4f) << "keeps its depth";
    EXPECT_TRUE(drag->IsDragging());
    drag->SetEnabled(false);
    engine.input.QueuePointerMove(0, {100, 100});
    engine.Step(2);
    EXPECT_NEAR(ropeEnd->transform->Position().x, 3.0f, 1e-4f) << "switched off: no longer follows";
}

}  // namespace
