// The designer data asset's cash property and its registration by name.
#include "game/data/game_data.h"

#include "engine/core/type_of.h"
#include "engine/prefs/player_prefs.h"
#include "game/data/game_run.h"

namespace game {

int GameData::GameCash() const {
    engine::PlayerPrefs* prefs = GameRun::Prefs("GameData.GameCash");
    return prefs != nullptr ? prefs->GetInt("GameCash", 0) : 0;
}

void GameData::SetGameCash(int value) const {
    if (engine::PlayerPrefs* prefs = GameRun::Prefs("GameData.GameCash"))
        prefs->SetInt("GameCash", value);
}

void GameData::UpdateCash() {
    SetGameCash(_gameCash);
}

}  // namespace game

CQ_REGISTER_TYPE(game::GameData)
