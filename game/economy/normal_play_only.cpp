// Hides its object during the garage's welcome.
#include "game/economy/normal_play_only.h"

#include "engine/core/game_object.h"
#include "engine/core/type_of.h"
#include "game/data/game_data_manager.h"

namespace game {

CQ_REGISTER_COMPONENT(NormalPlayOnly)

void NormalPlayOnly::OnEnable() {
    if (GameDataManager::CurrentClassicMissionNo() < kFirstNormalPlayMission)
        gameObject->SetActive(false);
}

}  // namespace game
