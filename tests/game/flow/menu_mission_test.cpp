// Missions played from the menu and back, headless through pointer input on the shipped
// assets: a new player's first mission and the result screen's way back, a replay of an
// earlier mission, the HUD's restart and home, and the fail screen's retry.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/format.h"
#include "game/data/mission.h"
#include "tests/game/flow/menu_fixture.h"

namespace {

using menutest::MenuTest;

// IntoTheWorker's line from the crash tests: hard left at the worker, who is hit.
float IntoTheWorker(float z) {
    return z < 36 ? 0.0f : z < 48 ? 3.0f : -5.5f;
}

TEST_F(MenuTest, ANewPlayersFirstMissionPaysOutAndLeadsBackToTheGarage) {
    ASSERT_TRUE(Launch());
    EXPECT_FALSE(WidgetShown("TopBar")) << "the garage's welcome has the screen to itself";
    EXPECT_EQ(menu->_mainCashText->text, "0");
    ASSERT_TRUE(PlayFromTheWelcome());
    EXPECT_EQ(game::GameDataManager::CurrentClassicMission(),
              &game::GameDataManager::AllClassicMissions()[0]);
    EXPECT_FALSE(IsLoaded("garage")) << "the level takes the backdrop's place";
    EXPECT_FALSE(WidgetShown("TopBar")) << "the menu's bar never covers the level's buttons";
    EXPECT_FALSE(WidgetShown("ModePanel"));
    EXPECT_EQ(engine.Find("MainSceneThings"), nullptr) << "the dressing is hidden";

    // A new player's first level starts in securing, the cargo already on the truck.
    engine.RunSeconds(1);
    ASSERT_TRUE(TieAll());
    ASSERT_TRUE(player.Tap(Hud(missiontest::kDriveButton)));
    Drive(missiontest::CleanLine, 30);
    ASSERT_TRUE(level->HasEnded());
    const int stars = truck->GetStars();
    // The controller waits 1 s, the menu 1 s more, then records and opens the screen.
    ASSERT_TRUE(player.RunUntil([&] { return WidgetShown("LevelComplete"); }, 4,
                                "the level-complete screen"));
    EXPECT_EQ(prefs.GetInt("FirstTimeLoad", 0), 1);
    EXPECT_EQ(game::GameDataManager::CurrentClassicMissionNo(), 1);
    EXPECT_EQ(prefs.GetInt("MissionStars0", 0), stars);
    EXPECT_EQ(prefs.GetInt("MissionPlayedOnce0", 0), 1);
    ASSERT_TRUE(player.RunUntil([&] { return !IsLoaded("mission_01"); }, 1,
                                "the level unloaded under the screen"));
    EXPECT_TRUE(WidgetShown("TopBar")) << "the cash counter the reward flies to";

    ASSERT_TRUE(Claim());
    ASSERT_TRUE(player.RunUntil([&] { return !WidgetShown("LevelComplete") && !Transitioning(); },
                                15, "the way back to the menu"));
    const int cash = prefs.GetInt("GameCash", 0);
    EXPECT_GT(cash, 0) << "the reward was credited";
    EXPECT_EQ(menu->_mainCashText->text, engine::FormatGrouped(cash));
    EXPECT_TRUE(IsLoaded("garage"));
    // Fewer than two missions reached: the garage's welcome goes on (the truck to clean),
    // in place of the play screen.
    EXPECT_FALSE(WidgetShown("ModePanel"));
    EXPECT_FALSE(WidgetShown("ClassicLevels"));
    EXPECT_FALSE(WidgetShown("TopBar"));
    EXPECT_NE(engine.Find("GarageCanvas/GarageUi/RepairingPanel/CleanButton"), nullptr);
    EXPECT_EQ(AdvertCalls("ShowInterstitial"), 1)
        << "the level's end asked for one, and the first may show";
}

TEST_F(MenuTest, AReplayOfAnEarlierMissionMovesNothingOnAndOpensTheMissionList) {
    prefs.SetInt("firstTimeOpen", 2);
    prefs.SetInt("FirstTimeLoad", 1);
    prefs.SetInt("CurrentClassicMissionNo", 2);
    prefs.SetInt("MissionUnlock0", 1);
    prefs.SetInt("MissionUnlock1", 1);
    prefs.SetInt("MissionUnlock2", 1);
    prefs.SetInt("MissionStars0", 1);
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(PlayMissionCard(1));
    ASSERT_TRUE(FinishMissionOne());
    const int stars = truck->GetStars();
    ASSERT_TRUE(player.RunUntil([&] { return WidgetShown("LevelComplete"); }, 4,
                                "the level-complete screen"));
    EXPECT_EQ(game::GameDataManager::CurrentClassicMissionNo(), 2) << "no second unlock";
    EXPECT_EQ(prefs.GetInt("MissionUnlock3", 0), 0);
    EXPECT_EQ(prefs.GetInt("firstTimeOpen", 0), 3);
    // The store keeps the latest completion's stars (a worse replay lowers them).
    EXPECT_EQ(prefs.GetInt("MissionStars0", 0), stars);

    ASSERT_TRUE(Claim());
    ASSERT_TRUE(player.RunUntil([&] { return WidgetShown("ClassicLevels") && !Transitioning(); },
                                15, "the classic mission list after the claim"));
    EXPECT_FALSE(WidgetShown("LevelComplete"));
}

// The skip paid with a rewarded advert completes the level; the menu records it and clears
// the skip's mark, so the next level's end is an ordinary one again.
TEST_F(MenuTest, ASkippedLevelIsRecordedAndItsMarkClearedForTheNextLevel) {
    prefs.SetInt("firstTimeOpen", 1);
    prefs.SetInt("FirstTimeLoad", 1);
    prefs.SetInt("CurrentClassicMissionNo", 2);
    prefs.SetInt("MissionUnlock1", 1);
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(PlayMissionCard(1));
    engine.RunSeconds(1.5f);
    ASSERT_TRUE(player.Tap(Hud(missiontest::kTapToStart)));
    engine.Step();
    ASSERT_TRUE(player.Tap(Hud("SkipButton")));
    ASSERT_TRUE(player.RunUntil([&] { return WidgetShown("LevelComplete"); }, 5,
                                "the level-complete screen after the skip"));
    EXPECT_FALSE(game::Gameplay_UiManager::SkipLevelSuccess);
    EXPECT_EQ(game::GameDataManager::CurrentClassicMissionNo(), 2)
        << "a replay of mission 1 moves nothing on";
    EXPECT_EQ(prefs.GetInt("firstTimeOpen", 0), 2);
}

TEST_F(MenuTest, TheHudRestartsTheLevelAndGoesHomeBehindTheTransition) {
    prefs.SetInt("firstTimeOpen", 2);  // home is offered once two missions are done
    prefs.SetInt("CurrentClassicMissionNo", 2);
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(PlayMissionCard(1));
    engine.RunSeconds(1.5f);
    const engine::Ref<game::GameController> first(level);
    ASSERT_TRUE(player.Tap(Hud(missiontest::kRestartButton)));
    ASSERT_TRUE(player.RunUntil(
        [&] { return !first && game::GameController::instance && !Transitioning(); }, 3,
        "mission_01 loaded again"));
    EXPECT_TRUE(IsLoaded("mission_01"));
    EXPECT_FALSE(IsLoaded("garage"));
    EXPECT_FALSE(WidgetShown("ModePanel"));

    engine.Step();
    ASSERT_TRUE(player.Tap(Hud("HomeButton")));
    ASSERT_TRUE(player.RunUntil([&] { return !IsLoaded("mission_01") && !Transitioning(); }, 3,
                                "the way home"));
    EXPECT_TRUE(IsLoaded("garage"));
    EXPECT_TRUE(WidgetShown("ModePanel"));
    EXPECT_TRUE(WidgetShown("TopBar"));
    EXPECT_TRUE(engine.Find("MainSceneThings") != nullptr);
    EXPECT_EQ(game::GameDataManager::CurrentClassicMissionNo(), 2) << "nothing was recorded";
}

// The fail screen's two ways on, each through the HUD behind the transition.
struct FailExit {
    const char* name;
    const char* button;
    bool home;  // back to the menu, else the level again
};

class MenuFailScreen : public MenuTest, public ::testing::WithParamInterface<FailExit> {};

TEST_P(MenuFailScreen, OpensOverTheLevelAndLeavesByItsButtons) {
    const FailExit& c = GetParam();
    prefs.SetInt("firstTimeOpen", 1);
    prefs.SetInt("FirstTimeLoad", 1);  // a level was completed once: home is offered
    prefs.SetInt("CurrentClassicMissionNo", 2);
    ASSERT_TRUE(Launch());
    ASSERT_TRUE(PlayMissionCard(1));
    ASSERT_TRUE(PlayToTheDrive());
    Drive(IntoTheWorker, 30);
    ASSERT_TRUE(level->HasEnded());
    ASSERT_TRUE(player.RunUntil([&] { return WidgetShown("LevelFail"); }, 4, "the fail screen"));
    EXPECT_TRUE(IsLoaded("mission_01")) << "the failed level stays under the screen";
    EXPECT_EQ(game::GameDataManager::CurrentClassicMissionNo(), 2);

    const engine::Ref<game::GameController> failed(level);
    ASSERT_TRUE(TapWhenReady(c.button));
    ASSERT_TRUE(player.RunUntil([&] { return !failed && !Transitioning(); }, 3,
                                "the way on from the fail screen"));
    EXPECT_FALSE(WidgetShown("LevelFail"));
    EXPECT_EQ(IsLoaded("mission_01"), !c.home);
    EXPECT_EQ(IsLoaded("garage"), c.home);
    EXPECT_EQ(WidgetShown("ModePanel"), c.home);
    EXPECT_EQ(game::GameController::instance.Get() != nullptr, !c.home);
}

INSTANTIATE_TEST_SUITE_P(Cases, MenuFailScreen,
                         ::testing::Values(FailExit{"Retry", "RetryButton", false},
                                           FailExit{"Home", "HomeButton", true}),
                         [](const ::testing::TestParamInfo<FailExit>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
