// The on-screen driving controls as the vehicle code sees them. A DriveControl is one
// control (a pedal, a button, the steering wheel) whose value the
// on-screen widget on its object writes every frame (engine/ui/driving_controls.h);
// DriveButtons is the set of them that feeds the player's vehicle, with a gas control
// that can be swapped (the pedal or another control, by control scheme). While it is
// enabled it is the source of the player's on-screen input, and it shows the steering
// controls of the current mobile input mode (the buttons or the wheel) and hides the other.
#pragma once

#include "engine/core/behaviour.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/reflection.h"
#include "engine/vehicle/driving_input.h"

namespace engine {

class DriveControl : public Behaviour {
  public:
    // Buttons and pedals: 0 (up) to 1 (fully down). Steering wheel: -1 (left) to 1 (right).
    float value = 0;
    bool IsPressed() const { return value > 0.5f; }

    static void Reflect(Reflector<DriveControl>& r) { r.Field("value", &DriveControl::value); }
};

class DriveButtons : public Behaviour {
  public:
    Ref<DriveControl> gasButton;
    Ref<DriveControl> brakeButton;
    Ref<DriveControl> leftButton;
    Ref<DriveControl> rightButton;
    Ref<DriveControl> handbrakeButton;
    Ref<DriveControl> steeringWheel;
    float buttonSteerSpeed = 3;  // how fast held steering buttons turn the steering, per second

    void SetGasButton(DriveControl* control) { gasButton = control; }
    // The steering the controls give now, -1 to 1 (the HUD turns its wheel picture by it).
    float SteerInput() const { return _steer; }

    // Shows the steering controls of MODE and hides the other mode's; a control that also
    // serves as the gas control stays shown.
    void ShowModeControls(MobileInputMode mode);
    // Changes the player's mobile input mode to the other one (a HUD button's handler).
    void SwitchInputMode();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(Reflector<DriveButtons>& r) {
        r.Field("gasButton", &DriveButtons::gasButton)
            .Field("brakeButton", &DriveButtons::brakeButton)
            .Field("leftButton", &DriveButtons::leftButton)
            .Field("rightButton", &DriveButtons::rightButton)
            .Field("handbrakeButton", &DriveButtons::handbrakeButton)
            .Field("steeringWheel", &DriveButtons::steeringWheel)
            .Field("buttonSteerSpeed", &DriveButtons::buttonSteerSpeed)
            .Method("SwitchInputMode", &DriveButtons::SwitchInputMode);
    }

  private:
    friend class DrivingInput;
    bool ServesAsGas(const DriveControl* control) const;
    float _steer = 0;
};

}  // namespace engine
