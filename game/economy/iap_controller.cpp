// Stored entitlements.
#include "game/economy/iap_controller.h"

#include "engine/prefs/player_prefs.h"
#include "game/data/game_run.h"

namespace game {

bool IAPController::NoDamage() {
    engine::PlayerPrefs* prefs = GameRun::Prefs("IAPController.NoDamage");
    return prefs != nullptr && prefs->GetInt("NoDamage", 0) == 1;
}

void IAPController::SetNoDamage(bool value) {
    if (engine::PlayerPrefs* prefs = GameRun::Prefs("IAPController.NoDamage"))
        prefs->SetInt("NoDamage", value ? 1 : 0);
}

}  // namespace game
