// The on-screen driving widgets: pedals and steering buttons, a wheel turned with the
// finger, and a gear lever (a slider: drive, neutral, reverse). The pedals and the wheel
// write their value every frame into a DriveControl (their own object's unless told
// otherwise); the vehicle side's DriveButtons gathers those controls and feeds the player's
// vehicle, in either mobile input mode (engine/vehicle/drive_buttons.h). The lever shifts
// the active player vehicle itself. Real time throughout: the controls answer during slow
// motion as they do at full speed.
#pragma once

#include <glm/vec4.hpp>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/reflection.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/vehicle/drive_buttons.h"

namespace engine {

class RectTransform;
class VehicleManager;

// A hold button: its value rises to 1 while pressed and falls back to 0 when released,
// at `sensitivity` and `gravity` per second (real time). onPress and onRelease tell when a
// press begins and ends; a pedal switched off while held is released.
class PedalButton final : public Selectable {
  public:
    float sensitivity = 4;
    float gravity = 6;
    Ref<DriveControl> control;  // written every frame; default: the one on this object
    Event<> onPress;
    Event<> onRelease;

    float Value() const { return _value; }
    bool IsHeld() const { return IsPressed(); }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

    static void Reflect(Reflector<PedalButton>& r) {
        r.Inherit<Selectable>()
            .Field("sensitivity", &PedalButton::sensitivity)
            .Field("gravity", &PedalButton::gravity)
            .Field("control", &PedalButton::control)
            .Field("onPress", &PedalButton::onPress)
            .Field("onRelease", &PedalButton::onRelease);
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
    Ref<DriveControl> control;         // gets Steer() every frame; default: this object's

    // Clockwise degrees of the wheel, within +-maximumSteeringAngle.
    float Angle() const { return _angle; }
    // -1 (full left) to 1 (full right).
    float Steer() const;
    bool IsHeld() const { return _pointer >= 0; }

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnInitializePotentialDrag(PointerEventData& event) override;

    static void Reflect(Reflector<SteeringWheel>& r) {
        r.Field("wheel", &SteeringWheel::wheel)
            .Field("maximumSteeringAngle", &SteeringWheel::maximumSteeringAngle)
            .Field("resetSpeed", &SteeringWheel::resetSpeed)
            .Field("control", &SteeringWheel::control);
    }

  private:
    RectTransform* Picture() const;
    float PointerAngle(glm::vec2 screenPoint) const;
    void ShowAngle();

    float _angle = 0;
    float _lastPointerAngle = 0;
    int _pointer = -1;
};

// A gear lever on a slider from 0 to 1: the gear is the value times 2 rounded up, so 0 is
// drive, up to a half neutral and above that reverse. The lever rests in three notches
// (0, 0.5, 1): a drag moves the knob to the nearest one. When the lever's gear changes it
// shifts the active player vehicle (semi-automatic from then on; none, nothing happens),
// lights the drive or reverse label and raises onGearChanged, where the game swaps its
// drive-direction hints. A tap on the lever swaps drive and reverse. A lever at drive
// leaves the automatic gearbox alone until it is first moved.
class GearLever final : public Behaviour, public IPointerDownHandler, public IPointerClickHandler {
  public:
    static constexpr int kDrive = 0;
    static constexpr int kNeutral = 1;
    static constexpr int kReverse = 2;
    static constexpr glm::vec4 kLitColor{0, 1, 0, 1};
    static constexpr glm::vec4 kUnlitColor{1, 1, 1, 1};

    Ref<Slider> slider;  // default: the slider on this object
    Ref<Graphic> driveLabel;
    Ref<Graphic> reverseLabel;
    float tapDistance = 20;    // pixels a finger may move and still tap
    Event<int> onGearChanged;  // the gear just applied (kDrive, kNeutral or kReverse)

    // The gear a slider value stands for.
    static int GearOf(float value);
    // The gear the slider is in now.
    int SliderGear() const;
    // The gear last applied to the vehicle.
    int Direction() const { return _direction; }

    // Applies the slider's gear to the active player vehicle if it differs from the last
    // one applied (slider changes call it; so does each frame, for values set quietly).
    void GearChange();
    // Swaps drive and reverse: the slider to 1 from 0, otherwise to 0; then GearChange.
    void HardGearChange();
    // Back to drive: the slider at 0, the vehicle (if any) in first gear out of neutral,
    // the drive label lit.
    void ResetToDrive();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerClick(const PointerEventData& event) override;

    static void Reflect(Reflector<GearLever>& r) {
        r.Field("slider", &GearLever::slider)
            .Field("driveLabel", &GearLever::driveLabel)
            .Field("reverseLabel", &GearLever::reverseLabel)
            .Field("tapDistance", &GearLever::tapDistance)
            .Field("onGearChanged", &GearLever::onGearChanged)
            .Method("HardGearChange", &GearLever::HardGearChange)
            .Method("ResetToDrive", &GearLever::ResetToDrive);
    }

  private:
    void OnSliderMoved(float value);
    void LightLabels(bool drive);

    VehicleManager* _vehicles = nullptr;
    int _direction = kDrive;
    int _directionAtPress = kDrive;
    int _listener = -1;
};

}  // namespace engine
