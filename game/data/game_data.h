// GameData: the designer data asset, assets/resources/GameData.json, loaded once by the name
// "GameData" (through GameDataManager::GameData()). It holds the classic missions in play
// order (a mission's number is its index), the mode descriptions, one icon per truck, the
// customisation catalogues and the names of the scenes loaded on top of the main scene.
// Its GameCash property is the stored balance, not a field of the asset.
#pragma once

#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "game/data/inventory_data.h"
#include "game/data/mission.h"
#include "game/data/mode_detail.h"

namespace game {

class GameData {
  public:
    static constexpr const char* kAssetName = "GameData";

    std::vector<ModeDetail> allModeDetails;
    std::vector<Mission> allClassicMissions;
    std::vector<std::string> TruckIcons;  // icon names, one per TruckType, in unlock order
    std::vector<InventoryData> inventoryData;
    std::string GarageSceneName;
    std::string BonusSceneName;
    std::string PvpSceneName;

    // The stored cash balance ("GameCash", 0 when absent); writing stores it at once.
    int GameCash() const;
    void SetGameCash(int value) const;

    static void Reflect(engine::Reflector<GameData>& r) {
        r.Field("_gameCash", &GameData::_gameCash)
            .Field("allModeDetails", &GameData::allModeDetails)
            .Field("allClassicMissions", &GameData::allClassicMissions)
            .Field("TruckIcons", &GameData::TruckIcons)
            .Field("inventoryData", &GameData::inventoryData)
            .Field("GarageSceneName", &GameData::GarageSceneName)
            .Field("BonusSceneName", &GameData::BonusSceneName)
            .Field("PvpSceneName", &GameData::PvpSceneName)
            .Method("UpdateCash", &GameData::UpdateCash);
    }

  private:
    // A designer's tool: writes _gameCash into the stored balance. The game never calls it;
    // it is reachable by name only (a debug console, a test).
    void UpdateCash();

    int _gameCash = 0;
};

}  // namespace game
