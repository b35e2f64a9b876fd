// The HUD through a classic level's phases, played by taps and drags: what the first frame
// offers, the tap that starts play, the hook counter and the change-side and drive buttons
// as the 4 rope ends are tied, and the driving HUD the drive button brings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/sdk/recorded_backends.h"
#include "game/data/game_run.h"
#include "tests/game/flow/hud_fixture.h"

namespace {

using hudtest::HudTest;

TEST_F(HudTest, TheFirstFrameOfAClassicLevelOffersTheTapAndRestartOnly) {
    prefs.SetInt("firstTimeOpen", 1);
    Load();
    EXPECT_TRUE(Shown(hudtest::kTap));
    EXPECT_TRUE(Shown(hudtest::kRestart));
    // A level run on its own has no menu to go home to.
    EXPECT_FALSE(Shown(hudtest::kHome));
    for (const char* hidden :
         {hudtest::kSkip, hudtest::kSpeed2x, hudtest::kControls, hudtest::kDriveCanvas,
          hudtest::kSide, hudtest::kDrive, hudtest::kHooks, hudtest::kHealth, hudtest::kDistance,
          "ClassicLevel/GameplayHUD/RedLayer"})
        EXPECT_FALSE(Shown(hidden)) << hidden;
    EXPECT_FALSE(level->gameStarted) << "play waits for the tap";
}

TEST_F(HudTest, TheTapStartsTheLevelWithASoftPulseAndARateCount) {
    prefs.SetInt("firstTimeOpen", 1);
    Load(true);          // the main scene's sound manager lets the haptics through
    run->RunSeconds(1);  // the menu's transition uncovers the level
    sdk.haptics->requests.clear();
    ASSERT_TRUE(player->Tap(hudtest::kTap));
    EXPECT_TRUE(level->gameStarted);
    EXPECT_EQ(level->truck.Get(), truck);
    EXPECT_FALSE(Shown(hudtest::kTap));
    EXPECT_TRUE(Shown(hudtest::kRestart));
    EXPECT_TRUE(Shown(hudtest::kSkip));
    ASSERT_FALSE(sdk.haptics->requests.empty());
    EXPECT_EQ(sdk.haptics->requests.front().preset, engine::sdk::HapticPreset::SoftImpact);
    EXPECT_EQ(sdk.ratePopup->CountedEvents(), 1);
    EXPECT_EQ(sdk.ratePopup->TimesShown(), 0);
}

// The rate pop-up shows on the tap that brings its count to the prompt, not before.
TEST_F(HudTest, TheTapShowsTheRatePopUpOnceItMayBeShown) {
    sdk.ratePopup->eventsUntilPrompt = 1;
    prefs.SetInt("firstTimeOpen", 1);
    Load();
    ASSERT_TRUE(player->Tap(hudtest::kTap));
    EXPECT_EQ(sdk.ratePopup->TimesShown(), 1);
}

// Home is never offered to a player who has finished fewer than two missions (the level on
// top of the menu here); a level run alone has no menu and never offers it
// (HomeWithoutAMenuLeavesTheLevelBe).
TEST_F(HudTest, HomeIsOfferedOnlyFromTheSecondCompletedMission) {
    Load();
    for (int completed : {0, 1, 2}) {
        SCOPED_TRACE(completed);
        prefs.SetInt("firstTimeOpen", completed);
        hud->StartLevel();
        EXPECT_EQ(Shown(hudtest::kHome), completed > 1);
        EXPECT_TRUE(Shown(hudtest::kRestart));
    }
}

TEST_F(HudTest, TheHookCounterAndTheButtonsFollowTheFourRopeEnds) {
    Load();
    StartSecuring();
    ASSERT_TRUE(Shown(hudtest::kHooks));
    EXPECT_EQ(HookCount(), "0/4");
    EXPECT_FALSE(Shown(hudtest::kSide));
    EXPECT_FALSE(Shown(hudtest::kDrive));

    std::vector<game::Rope*> first = Side(0);
    ASSERT_EQ(first.size(), 2u);
    Tie(*first[0]);
    EXPECT_EQ(HookCount(), "1/4");
    EXPECT_TRUE(Shown(hudtest::kSide)) << "the other side is offered after the first rope";
    EXPECT_TRUE(Shown("ClassicLevel/GameplayHUD/HookCounter/IconHolder/Burst")) << "the tie bursts";
    Tie(*first[1]);
    EXPECT_EQ(HookCount(), "2/4");

    ASSERT_TRUE(player->Tap(hudtest::kSide));
    run->RunSeconds(2);
    std::vector<game::Rope*> second = Side(1);
    ASSERT_EQ(second.size(), 2u);
    Tie(*second[0]);
    EXPECT_EQ(HookCount(), "3/4");
    EXPECT_FALSE(Shown(hudtest::kDrive)) << "the drive waits for the last rope";
    Tie(*second[1]);
    EXPECT_EQ(HookCount(), "4/4");
    EXPECT_TRUE(Shown(hudtest::kDrive));
}

TEST_F(HudTest, TheDriveButtonBringsTheDrivingControlsAndBars) {
    Load();
    SecureAndDrive();
    EXPECT_EQ(level->currentVehicle.Get(), truck) << "the truck is handed to the player";
    for (const char* shown :
         {hudtest::kDriveCanvas, hudtest::kControls, hudtest::kHealth, hudtest::kDistance})
        EXPECT_TRUE(Shown(shown)) << shown;
    EXPECT_FALSE(Shown(hudtest::kSide));
    EXPECT_FALSE(Shown(hudtest::kDrive));
    EXPECT_FLOAT_EQ(HealthFill(), 1);
    EXPECT_NEAR(DistanceShown(), 0, 0.01f) << "nothing driven yet";
    EXPECT_GT(hud->_totalDistance, 10);
}

// The truck's end of play hides the driving controls again.
TEST_F(HudTest, TheFinishHidesTheDrivingControls) {
    Load();
    SecureAndDrive();
    ASSERT_TRUE(Shown(hudtest::kDriveCanvas));
    level->LevelComplete();
    run->Step();
    EXPECT_FALSE(Shown(hudtest::kDriveCanvas));
}

// The HUD of an unloaded level is gone from the static, and the run's reset clears the
// skip flag with it.
TEST_F(HudTest, TheInstanceGoesWithItsSceneAndTheResetClearsTheSkipFlag) {
    Load();
    ASSERT_EQ(game::Gameplay_UiManager::Instance.Get(), hud);
    run->scenes.UnloadSceneAsync(hudtest::kScene);
    run->RunSeconds(0.1f);
    EXPECT_EQ(game::Gameplay_UiManager::Instance.Get(), nullptr);
    game::Gameplay_UiManager::SkipLevelSuccess = true;
    engine::Engine other;
    game::GameRun::Bind(other);
    EXPECT_FALSE(game::Gameplay_UiManager::SkipLevelSuccess);
}

}  // namespace
