// Finding the level's truck and crane.
#include "game/crane/level_pieces.h"

#include "engine/core/engine.h"
#include "game/crane/crane_script.h"
#include "game/flow/game_controller.h"
#include "game/truck/truck_script.h"

namespace game {

// Both lookups take the controller's own reference first and search the scene when there is no
// controller or its reference is null. The result can still be nullptr, so callers test it.
TruckScript* LevelTruck(engine::Engine& engine) {
    if (GameController* controller = GameController::instance.Get()) {
        if (TruckScript* truck = controller->truck.Get())
            return truck;
    }
    return engine.FindObjectOfType<TruckScript>();
}

CraneScript* LevelCrane(engine::Engine& engine) {
    if (GameController* controller = GameController::instance.Get()) {
        if (CraneScript* crane = controller->crane.Get())
            return crane;
    }
    return engine.FindObjectOfType<CraneScript>();
}

}  // namespace game
