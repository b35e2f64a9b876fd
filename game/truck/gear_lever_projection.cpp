// Gear changes of the lever, handed to the level controller.
#include "game/truck/gear_lever_projection.h"

#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/ui/rect_transform.h"  // the widgets' reflected fields need it whole
#include "game/flow/game_controller.h"

namespace game {

// Passes gear changes from the on-screen lever to the level controller. Awake settles which lever
// to follow, and OnEnable and OnDisable add and remove one listener on it.
void GearLeverProjection::Awake() {
    if (!lever)
        lever = GetComponent<engine::GearLever>();
    if (!lever) {
        Debug::LogError(engine::Format(
            "GearLeverProjection on '{0}' has no gear lever to follow; put it on the lever's "
            "object or set its 'lever'",
            gameObject->Path()));
    }
}

void GearLeverProjection::OnEnable() {
    if (engine::GearLever* gearLever = lever.Get()) {
        // The controller is looked up at each change and not kept, so it may come or go while the
        // lever stays enabled.
        _listener = gearLever->onGearChanged.AddListener([](int) {
            if (GameController* level = GameController::instance.Get())
                level->ChangeGear();
        });
    }
}

void GearLeverProjection::OnDisable() {
    if (engine::GearLever* gearLever = lever.Get(); gearLever != nullptr && _listener >= 0)
        gearLever->onGearChanged.RemoveListener(_listener);
    // -1 marks no listener, so a second disable removes nothing.
    _listener = -1;
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::GearLeverProjection)
