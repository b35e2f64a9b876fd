// The on-screen control set registers itself as the source of the player's input and
// shows the steering controls of the mode in use.
#include "engine/vehicle/drive_buttons.h"

#include "engine/core/engine.h"
#include "engine/core/type_of.h"
#include "engine/vehicle/vehicle_manager.h"

namespace engine {

// Ties a set of on-screen controls to the player's driving input for as long as it is enabled.
// Enabling registers the set and at once matches the visible steering controls to the current
// mode, since the mode may have changed while the set was off. Which controls are shown depends on
// the mode and on the control now acting as gas.
void DriveButtons::OnEnable() {
    DrivingInput& input = VehicleManager::Of(GetEngine()).PlayerInput();
    input.SetButtons(this);
    ShowModeControls(input.Mode());
}

void DriveButtons::OnDisable() {
    DrivingInput& input = VehicleManager::Of(GetEngine()).PlayerInput();
    // Another set may have registered since; clearing without this check would cut off that newer
    // one.
    if (input.Buttons() == this)
        input.SetButtons(nullptr);
    // Steering starts from centre when the set is enabled again, not from a stale angle.
    _steer = 0;
}

// Compares the objects, not the components, because showing and hiding acts on the whole object:
// hiding it would take the gas control away too.
bool DriveButtons::ServesAsGas(const DriveControl* control) const {
    const DriveControl* gas = gasButton.Get();
    return gas != nullptr && control != nullptr && gas->gameObject == control->gameObject;
}

void DriveButtons::ShowModeControls(MobileInputMode mode) {
    const bool buttons = mode == MobileInputMode::TouchScreenButtons;
    for (DriveControl* control : {leftButton.Get(), rightButton.Get()}) {
        if (control != nullptr && !ServesAsGas(control))
            control->gameObject->SetActive(buttons);
    }
    if (DriveControl* wheel = steeringWheel.Get(); wheel != nullptr && !ServesAsGas(wheel))
        wheel->gameObject->SetActive(!buttons);
}

void DriveButtons::SwitchInputMode() {
    VehicleManager& manager = VehicleManager::Of(GetEngine());
    manager.SetInputMode(manager.InputMode() == MobileInputMode::TouchScreenButtons
                             ? MobileInputMode::SteeringWheel
                             : MobileInputMode::TouchScreenButtons);
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::DriveControl)
CQ_REGISTER_COMPONENT(engine::DriveButtons)
