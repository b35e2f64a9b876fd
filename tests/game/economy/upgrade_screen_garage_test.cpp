// The upgrade screen in the shipped garage scene: its open button in normal play only, the
// garage's own controls out of the way while it is open and back when it closes, a level
// bought on the showroom's truck, and the garage's no-advert warning when no advert can be
// shown, so a tap is never dead.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/scene_builder.h"
#include "engine/platform/sdk/test_adverts.h"
#include "engine/ui/canvas_group.h"
#include "game/data/game_data.h"
#include "game/data/game_data_manager.h"
#include "game/economy/garage_controller.h"
#include "game/economy/truck_upgrade.h"
#include "game/economy/truck_upgrade_manager.h"
#include "game/shipped_game_fixture.h"

namespace {

constexpr const char* kUi = "GarageCanvas/GarageUi";
constexpr const char* kOpen = "GarageCanvas/GarageUi/UpgradeSlot/TruckUpgrades/UpgradeButton";
constexpr const char* kPanel = "GarageCanvas/GarageUi/UpgradeSlot/TruckUpgrades/UpgradesPanel";

class GarageUpgrades : public gametest::ShippedGameTest {
  public:
    // The garage as the menu shows it: the scene loaded, its controller switched on and Init.
    void OpenGarage(int missionNo, int cash) {
        prefs.SetInt("CurrentClassicMissionNo", missionNo);
        prefs.SetInt("GameCash", cash);
        ASSERT_NE(engine::SceneBuilder::InstantiatePrefab(engine, "kit/kite_managers"), nullptr);
        ASSERT_TRUE(LoadSceneAlone("garage"));
        auto* garage = engine.FindObjectOfType<game::GarageController>(true);
        ASSERT_NE(garage, nullptr);
        garage->gameObject->SetActive(true);
        engine.Step();
        garage->Init();
        engine.RunSeconds(0.5f);  // the first rewarded advert loads
        ASSERT_EQ(game::GarageController::Instance.Get(), garage);
    }

    bool Shown(const std::string& path) const {
        engine::GameObject* object = engine.Find(path);
        return object != nullptr && object->ActiveInHierarchy();
    }

    static std::string StatButton(const char* row) {
        return std::string(kPanel) + "/StatsPanel/" + row + "Row/UpgradeButton";
    }
};

TEST_F(GarageUpgrades, TheScreenOpensOverTheShowroomAndGivesItBack) {
    OpenGarage(2, 1000);
    EXPECT_TRUE(Shown(std::string(kUi) + "/PrevButton"));
    ASSERT_TRUE(player.Tap(kOpen));
    engine.Step();
    ASSERT_TRUE(Shown(kPanel));
    game::TruckUpgradeManager* manager = game::TruckUpgradeManager::Instance.Get();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->trucks.size(), 5u) << "the garage's showcase trucks";
    // The garage's controls would step to another truck under the screen: out of the way.
    for (const char* control : {"PrevButton", "NextButton", "ExitButton"})
        EXPECT_FALSE(Shown(std::string(kUi) + "/" + control)) << control;
    // The showroom shows the screen's truck.
    EXPECT_TRUE(manager->trucks[0]->ActiveInHierarchy());
    for (size_t i = 1; i < manager->trucks.size(); ++i)
        EXPECT_FALSE(manager->trucks[i]->ActiveSelf()) << i;

    ASSERT_TRUE(player.Tap(StatButton("Speed")));
    engine.RunSeconds(0.2f);
    EXPECT_EQ(game::GameDataManager::GameData()->GameCash(), 900);
    EXPECT_EQ(prefs.GetInt("UpgradeTruck->Speed->LevelTruck1", 0), 1);
    EXPECT_EQ(manager->CurrentTruckUpgrade()->speedLvl, 1) << "the showroom's truck took it";

    ASSERT_TRUE(player.Tap(std::string(kPanel) + "/Header/CloseButton"));
    engine.Step();
    EXPECT_FALSE(Shown(kPanel));
    for (const char* control : {"PrevButton", "NextButton", "ExitButton"})
        EXPECT_TRUE(Shown(std::string(kUi) + "/" + control)) << control;
    EXPECT_TRUE(Shown(kOpen));
    EXPECT_TRUE(manager->trucks[0]->ActiveInHierarchy()) << "the garage's selected truck";
}

TEST_F(GarageUpgrades, WithNoAdvertToShowTheGarageSaysSo) {
    sdk.adverts->rewardedFill = engine::sdk::TestAdverts::Fill::NoFill;
    OpenGarage(2, 0);
    ASSERT_TRUE(player.Tap(kOpen));
    engine.Step();
    engine::GameObject* warning = engine.Find(std::string(kUi) + "/AdNotAvailable");
    ASSERT_NE(warning, nullptr);
    auto* group = warning->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_LT(group->alpha, 0.1f);

    ASSERT_TRUE(player.Tap(StatButton("Steering")));
    ASSERT_TRUE(player.RunUntil([&] { return group->alpha > 0.5f; }, 2,
                                "the garage's no-advert warning shows"));
    EXPECT_EQ(prefs.GetInt("UpgradeTruck->Steering->LevelTruck1", 0), 0);
    EXPECT_EQ(game::GameDataManager::GameData()->GameCash(), 0);
}

TEST_F(GarageUpgrades, TheWelcomeHasNoUpgradeButton) {
    OpenGarage(1, 1000);
    EXPECT_FALSE(Shown(kOpen));
    EXPECT_FALSE(Shown(kPanel));
}

}  // namespace
