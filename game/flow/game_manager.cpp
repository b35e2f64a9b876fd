// The main scene's manager.
#include "game/flow/game_manager.h"

#include "engine/core/engine.h"
#include "engine/core/type_of.h"
#include "game/data/game_data_manager.h"
#include "game/presentation/miral_haptic_feed_back.h"

namespace game {

void GameManager::Awake() {
    Instance = this;
    GetEngine().input.simulateMouseWithTouches = true;
}

void GameManager::Start() {
    GameDataManager::Init();
}

void GameManager::OnDestroy() {
    // A later manager may already have published itself in Instance, so only the one still named
    // there clears it; otherwise a late destroy would unpublish the live one.
    if (Instance.Get() == this)
        Instance = nullptr;
}

void GameManager::EnableMainSceneThings(bool value) {
    if (engine::GameObject* things = _mainSceneThings.Get())
        things->SetActive(value);
    // Runs for showing and hiding alike, even with no dressing set.
    Miral_HapticFeedBack::StopContinousHaptic();
}

}  // namespace game

CQ_REGISTER_COMPONENT(game::GameManager)
