// The on-screen driving widgets: pedals and steering buttons, a wheel turned with the
// finger, and a gear lever (a slider: reverse, neutral, drive). Each one writes its value
// every frame into a DriveControl (its own object's unless told otherwise); the vehicle
// side's DriveButtons gathers those controls and feeds the player's vehicle, in either
// mobile input mode (engine/vehicle/drive_buttons.h). Real time throughout: the controls
// answer during slow motion as they do at full speed.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/selectable.h"
#include "engine/ui/slider.h"
#include "engine/vehicle/drive_buttons.h"

namespace engine {

class RectTransform;

// A hold button: its value rises to 1 while pressed and falls back to 0 when released,
// at `sensitivity` and `gravity` per second (real time).
class PedalButton final : public Selectable {
  public:
    float sensitivity = 4;
    float gravity = 6;
    Ref<DriveControl> control;  // written every frame; default: the one on this object

    float Value() const { return _value; }
    bool IsHeld() const { return IsPressed(); }

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    static void Reflect(Reflector<PedalButton>& r) {
        r.Inherit<Selectable>()
            .Field("sensitivity", &PedalButton::sensitivity)
            .Field("gravity", &PedalButton::gravity)
            .Field("control", &PedalButton::control);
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

// A gear lever on a slider: bottom reverse, middle neutral, top drive. The player's
// vehicle is put in the chosen gear when the lever moves. The control follows the slider
// as it changes, so it never shows a gear the lever is not in.
class GearLever final : public Behaviour {
  public:
    Ref<Slider> slider;         // default: the slider on this object
    Ref<DriveControl> control;  // gets the GearSelection; default: this object's

    GearSelection Gear() const;
    void SetGear(GearSelection gear);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    static void Reflect(Reflector<GearLever>& r) {
        r.Field("slider", &GearLever::slider).Field("control", &GearLever::control);
    }

  private:
    void ShowGear();
    int _listener = -1;
};

}  // namespace engine
