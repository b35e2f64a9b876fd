// The HUD's menu buttons in a level run on its own (no main menu, no transition screen):
// restart loads the level again in place of everything, and force-complete finishes it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "tests/game/flow/hud_fixture.h"

namespace {

using hudtest::HudTest;

TEST_F(HudTest, RestartLoadsTheLevelAgainFromItsStart) {
    prefs.SetInt("firstTimeOpen", 1);
    Load();
    ASSERT_TRUE(player->Tap(hudtest::kTap));
    ASSERT_TRUE(level->gameStarted);
    const engine::Ref<game::GameController> before(level);
    ASSERT_TRUE(player->Tap(hudtest::kRestart));
    run->Step(2);
    EXPECT_FALSE(before) << "the played level is gone";
    ASSERT_NE(run->scenes.GetActiveScene(), nullptr);
    EXPECT_EQ(run->scenes.GetActiveScene()->Name(), hudtest::kScene);
    FindPieces();
    EXPECT_FALSE(level->gameStarted) << "a fresh level waits for the tap";
    EXPECT_TRUE(Shown(hudtest::kTap));
    ASSERT_TRUE(player->Tap(hudtest::kTap));
    EXPECT_TRUE(level->gameStarted);
}

// The fail screen's retry goes the same way, without an advert.
TEST_F(HudTest, RestartAfterFailLoadsTheLevelAgain) {
    prefs.SetInt("firstTimeOpen", 1);
    Load();
    const engine::Ref<game::GameController> before(level);
    hud->RestartAfterFail();
    run->Step(2);
    EXPECT_FALSE(before);
    EXPECT_NE(game::GameController::instance.Get(), nullptr);
}

// Without a menu there is nowhere to go home to: both home handlers leave the level be.
TEST_F(HudTest, HomeWithoutAMenuLeavesTheLevelBe) {
    Load();
    const engine::Ref<game::GameController> before(level);
    hud->Home();
    hud->HomeAfterFail();
    run->Step(2);
    EXPECT_EQ(before.Get(), level);
}

TEST_F(HudTest, ForceCompleteFinishesAStartedLevelOnce) {
    prefs.SetInt("firstTimeOpen", 1);
    Load();
    hud->ForceComplete();
    EXPECT_FALSE(level->HasEnded()) << "nothing to finish before the tap";
    ASSERT_TRUE(player->Tap(hudtest::kTap));
    hud->ForceComplete();
    hud->ForceComplete();
    EXPECT_TRUE(level->HasEnded());
    const std::vector<std::string> events = sdk.Events("game_analytics");
    EXPECT_EQ(std::count(events.begin(), events.end(), "level_1_complete"), 1);
}

}  // namespace
