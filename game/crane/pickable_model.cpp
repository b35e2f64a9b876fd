// The cargo model's ground check.
#include "game/crane/pickable_model.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/physics/collision.h"
#include "game/flow/game_controller.h"
#include "game/flow/ui_manager.h"

namespace game {

void PickableModel::OnCollisionEnter(const engine::Collision& collision) {
    if (_touchedGround || collision.gameObject == nullptr ||
        !collision.gameObject->CompareTag("Ground"))
        return;
    // With a level controller that is not playing, the level is over (or not begun): the
    // result is already decided.
    if (GameController* controller = GameController::instance.Get();
        controller != nullptr && !controller->gameStarted)
        return;
    _touchedGround = true;
    Debug::LogError("LevelFail");
    if (UiManager* menu = UiManager::Instance.Get())
        menu->LevelFailed();
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::PickableModel)
