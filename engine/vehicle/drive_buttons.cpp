// The on-screen control set registers itself as the source of the player's input.
#include "engine/vehicle/drive_buttons.h"

#include "engine/core/engine.h"
#include "engine/core/type_of.h"
#include "engine/vehicle/vehicle_manager.h"

namespace engine {

void DriveButtons::OnEnable() {
    VehicleManager::Of(GetEngine()).PlayerInput().SetButtons(this);
}

void DriveButtons::OnDisable() {
    DrivingInput& input = VehicleManager::Of(GetEngine()).PlayerInput();
    if (input.Buttons() == this)
        input.SetButtons(nullptr);
}

}  // namespace engine

CQ_REGISTER_COMPONENT(engine::DriveControl)
CQ_REGISTER_COMPONENT(engine::DriveButtons)
