// A headless run of the game on a throw-away assets folder and an in-memory preference
// store: designer data with N classic missions (scenes "level_0".."level_N-1"), the main
// and garage scenes, and the game bound to the run as start-up binds it.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/engine.h"
#include "engine/prefs/player_prefs.h"
#include "game/flow/game_start.h"
#include "support/temp_assets.h"

namespace gametest {

// Designer data that passes every check, with MISSIONS classic missions.
inline nlohmann::json GoodGameData(int missions) {
    nlohmann::json data = {
        {"_gameCash", 0},
        {"allModeDetails",
         {{{"modeName", "CLASSIC"},
           {"modeIcon", "mode_classic"},
           {"lockIcon", "lock"},
           {"comingSoonIcon", "coming_soon"}}}},
        {"TruckIcons", {"truck_1", "truck_2", "truck_3", "truck_4", "truck_5"}},
        {"GarageSceneName", "garage"},
        {"BonusSceneName", ""},
        {"PvpSceneName", ""},
    };
    data["allClassicMissions"] = nlohmann::json::array();
    for (int i = 0; i < missions; ++i)
        data["allClassicMissions"].push_back({{"sceneName", "level_" + std::to_string(i)},
                                              {"objectName", "Crate"},
                                              {"cash", 100 * (i + 1)},
                                              {"stars", 0},
                                              {"objectWeight", 500},
                                              {"objectToLoadSprite", "cargo_crate"},
                                              {"classicButtonSprite", "truck_1"},
                                              {"classicLockLayerSprite", "lock"},
                                              {"truckType", "Truck1"}});
    auto catalogue = [](const char* name) {
        return nlohmann::json{
            {"Name", name},
            {"InventoryItemPrefab", ""},
            {"comingSoon", false},
            {"CustomisationInventories",
             {{{"UnlockPrice", 0}, {"Icon", "coin"}, {"SpecialItem", false}, {"SpecialIcon", ""}},
              {{"UnlockPrice", 900},
               {"Icon", "coin"},
               {"SpecialItem", true},
               {"SpecialIcon", "special_badge"}}}}};
    };
    data["inventoryData"] = {catalogue("SKINS"), catalogue("WHEELS")};
    return data;
}

class GameTest : public ::testing::Test {
  public:
    static constexpr int kMissions = 4;

    cqtest::TempAssets assets;
    engine::PlayerPrefs prefs{engine::PlayerPrefs::kInMemory};
    std::unique_ptr<engine::Engine> run;

    GameTest() {
        WriteScene("main");
        WriteScene("garage");
        for (int i = 0; i < kMissions; ++i)
            WriteScene("level_" + std::to_string(i));
        engine::EngineSettings settings;
        settings.assetsDir = assets.Dir();
        run = std::make_unique<engine::Engine>(settings);
        run->prefs = &prefs;
    }

    void WriteScene(const std::string& name, const std::string& text = R"({"objects": []})") {
        assets.Write("scenes/" + name + ".json", text);
    }
    void WriteGameData(const nlohmann::json& data) {
        assets.Write("resources/GameData.json",
                     nlohmann::json{{"type", "GameData"}, {"data", data}}.dump(2));
    }
    // Writes good designer data and starts the game; fails the test if start-up refuses.
    void StartWith(int missions = kMissions) {
        WriteGameData(GoodGameData(missions));
        std::string error;
        ASSERT_TRUE(game::StartGame(*run, &error)) << error;
    }
    // The main scene loaded alone, as after the splash.
    void LoadMainScene() {
        run->scenes.LoadScene("main");
        run->Step();
    }
    bool IsLoaded(const std::string& scene) const {
        return run->scenes.GetSceneByName(scene) != nullptr;
    }
};

}  // namespace gametest
