// On-screen driving controls for both mobile input modes:
//
//   TouchScreenButtons  gas and brake pedals and left / right steering buttons
//   SteeringWheel       gas and brake pedals and a wheel turned with the finger
//
// plus a gear lever (a slider: reverse, neutral, drive). DrivingControls gathers them into
// the driving input model's values (throttle, brake, steer) and a gear selection, which
// the player's vehicle reads each step. The gas button can be swapped at run time (the
// control-scheme choice picks which on-screen control serves as gas).
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"
#include "engine/vehicle/drivetrain.h"
#include "engine/vehicle/vehicle_drive.h"

namespace engine {

class RectTransform;
class Slider;

// A hold button: its value rises to 1 while pressed and falls back to 0 when released,
// at `sensitivity` and `gravity` per second (real time).
class PedalButton final : public Selectable {
  public:
    float sensitivity = 4;
    float gravity = 6;

    float Value() const { return _value; }
    bool IsHeld() const { return IsPressed(); }

    void Update() override;
    void OnDisable() override;

    static void Reflect(Reflector<PedalButton>& r) {
        r.Inherit<Selectable>()
            .Field("sensitivity", &PedalButton::sensitivity)
            .Field("gravity", &PedalButton::gravity);
    }

  private:
    float _value = 0;
};

// A steering wheel picture turned with the finger around its centre. Turning clockwise
// steers right; released, it returns to the centre at resetSpeed.
class SteeringWheel final : public Behaviour,
                            public IPointerDownHandler,
                            public IPointerUpHandler,
                            public IDragHandler,
                            public IInitializePotentialDragHandler {
  public:
    Ref<RectTransform> wheel;          // the turned picture; default: this object
    float maximumSteeringAngle = 200;  // degrees of wheel turn for full lock
    float resetSpeed = 400;            // degrees per second back to the centre

    // Clockwise degrees of the wheel, within +-maximumSteeringAngle.
    float Angle() const { return _angle; }
    // -1 (full left) to 1 (full right).
    float Steer() const;
    bool IsHeld() const { return _pointer >= 0; }

    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override;

    static void Reflect(Reflector<SteeringWheel>& r) {
        r.Field("wheel", &SteeringWheel::wheel)
            .Field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle)
            .Field("resetSpeed", &SteeringWheel::resetSpeed);
    }

  private:
    RectTransform* Picture() const;
    float PointerAngle(glm::vec2 screenPoint) const;
    void ShowAngle();

    float _angle = 0;
    float _lastPointerAngle = 0;
    int _pointer = -1;
};

enum class GearSelection : int8_t { Reverse = -1, Neutral = 0, Drive = 1 };

// A gear lever on a slider: bottom reverse, middle neutral, top drive.
class GearLever final : public Behaviour {
  public:
    Ref<Slider> slider;  // default: the slider on this object

    GearSelection Gear() const;
    void SetGear(GearSelection gear);
    void Awake() override;

    static void Reflect(Reflector<GearLever>& r) { r.Field("slider", &GearLever::slider); }
};

enum class MobileInputMode : uint8_t { TouchScreenButtons, SteeringWheel };

template <>
struct EnumNames<MobileInputMode> {
    static constexpr std::pair<MobileInputMode, const char*> values[] = {
        {MobileInputMode::TouchScreenButtons, "TouchScreenButtons"},
        {MobileInputMode::SteeringWheel, "SteeringWheel"}};
};

class DrivingControls final : public Behaviour {
  public:
    Ref<PedalButton> gasButton;
    Ref<PedalButton> brakeButton;
    Ref<PedalButton> leftButton;
    Ref<PedalButton> rightButton;
    Ref<SteeringWheel> steeringWheel;
    Ref<GearLever> gearLever;

    MobileInputMode Mode() const { return _mode; }
    // Shows the mode's steering controls (buttons or wheel) and hides the other's.
    void SetMode(MobileInputMode mode);

    // This frame's values, gathered after Update.
    float throttle = 0;  // 0 to 1
    float brake = 0;     // 0 to 1
    float steer = 0;     // -1 (left) to 1 (right)
    GearSelection gear = GearSelection::Drive;
    // Steering from the left / right buttons alone, whatever the mode.
    float buttonSteer = 0;

    // The values as the vehicle's driving input.
    DriveInput DriveValues() const;
    // Feeds a vehicle: its input, and the lever's gear (reverse, neutral or forward) when
    // there is a lever. The player's vehicle calls this before each step.
    void ApplyTo(VehicleDrive& drive) const;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;

    static void Reflect(Reflector<DrivingControls>& r) {
        r.Field("gasButton", &DrivingControls::gasButton)
            .Field("brakeButton", &DrivingControls::brakeButton)
            .Field("leftButton", &DrivingControls::leftButton)
            .Field("rightButton", &DrivingControls::rightButton)
            .Field("steeringWheel", &DrivingControls::steeringWheel)
            .Field("gearLever", &DrivingControls::gearLever)
            .Field("mode", &DrivingControls::_mode);
    }

  private:
    void ShowModeControls();
    MobileInputMode _mode = MobileInputMode::SteeringWheel;
};

}  // namespace engine
