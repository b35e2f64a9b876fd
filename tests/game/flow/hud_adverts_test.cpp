// The HUD's rewarded buttons on the scripted advert SDK: skip completes the level being
// played once the advert is watched (and only then), the golden truck's reward comes 0.5 s
// after the advert and takes the boost button away. An advert closed early, one that fails
// to show, none to be had, or a reward that arrives once the level has failed grant nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/platform/sdk/test_adverts.h"
#include "tests/game/flow/hud_fixture.h"

namespace {

using engine::sdk::TestAdverts;
using hudtest::HudTest;

struct Skip {
    const char* name;
    TestAdverts::Fill fill;
    TestAdverts::ShowOutcome outcome;
    bool failFirst;  // the level fails while the advert is up
    bool completes;
};

class SkipLevel : public HudTest, public ::testing::WithParamInterface<Skip> {};

TEST_P(SkipLevel, CompletesThePlayedLevelOnlyForAWatchedAdvert) {
    const Skip& c = GetParam();
    sdk.adverts->rewardedFill = c.fill;
    sdk.adverts->showOutcome = c.outcome;
    if (c.failFirst)
        sdk.adverts->showOutcome = TestAdverts::ShowOutcome::StaysOpen;
    prefs.SetInt("firstTimeOpen", 1);
    Load();
    run->RunSeconds(0.5f);  // the first rewarded advert loads
    ASSERT_TRUE(player->Tap(hudtest::kTap));
    ASSERT_TRUE(Shown(hudtest::kSkip)) << "play offers the skip";
    ASSERT_TRUE(player->Tap(hudtest::kSkip));
    if (c.failFirst) {
        level->LevelFailed();
        sdk.adverts->Close(true);  // watched to the end, after the failure
    }
    run->RunSeconds(1);
    const std::vector<std::string> events = sdk.Events("game_analytics");
    EXPECT_EQ(std::count(events.begin(), events.end(), "level_1_complete"), c.completes ? 1 : 0);
    EXPECT_EQ(game::Gameplay_UiManager::SkipLevelSuccess, c.completes);
    EXPECT_EQ(level->HasEnded(), c.completes || c.failFirst);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SkipLevel,
    ::testing::Values(Skip{"Watched", TestAdverts::Fill::Fills, TestAdverts::ShowOutcome::Watched,
                           false, true},
                      Skip{"ClosedEarly", TestAdverts::Fill::Fills,
                           TestAdverts::ShowOutcome::ClosedEarly, false, false},
                      Skip{"FailsToShow", TestAdverts::Fill::Fills,
                           TestAdverts::ShowOutcome::FailsToDisplay, false, false},
                      Skip{"NoneReady", TestAdverts::Fill::NoFill,
                           TestAdverts::ShowOutcome::Watched, false, false},
                      Skip{"RewardAfterTheLevelFailed", TestAdverts::Fill::Fills,
                           TestAdverts::ShowOutcome::Watched, true, false}),
    [](const ::testing::TestParamInfo<Skip>& info) { return std::string(info.param.name); });

// The boost button is offered in the drive once a mission has been completed.
TEST_F(HudTest, TheBoostButtonNeedsACompletedMission) {
    for (int completed : {0, 1}) {
        SCOPED_TRACE(completed);
        prefs.SetInt("firstTimeOpen", completed);
        if (!game::Gameplay_UiManager::Instance)
            Load();
        hud = game::Gameplay_UiManager::Instance.Get();
        hud->StartTruckDrive();
        EXPECT_EQ(Shown(hudtest::kSpeed2x), completed > 0);
    }
}

struct Golden {
    const char* name;
    TestAdverts::ShowOutcome outcome;
    bool granted;
};

class GoldenTruck : public HudTest, public ::testing::WithParamInterface<Golden> {};

// A watched advert: 0.5 s later the boost button goes, the upgrade effect plays and the
// success pulse comes (what it does to the truck: tests/game/economy/truck_upgrade_reward_test).
TEST_P(GoldenTruck, RewardsHalfASecondAfterAWatchedAdvert) {
    const Golden& c = GetParam();
    sdk.adverts->showOutcome = c.outcome;
    Load();
    SecureAndDrive();
    // A player who has finished a mission is offered the boost (the store says so by now).
    prefs.SetInt("firstTimeOpen", 1);
    hud->StartTruckDrive();
    ASSERT_TRUE(Shown(hudtest::kSpeed2x));
    sdk.haptics->requests.clear();
    ASSERT_TRUE(player->Tap(hudtest::kSpeed2x));
    ASSERT_FALSE(sdk.haptics->requests.empty());
    EXPECT_EQ(sdk.haptics->requests.front().preset, engine::sdk::HapticPreset::SoftImpact);
    run->RunSeconds(0.3f);
    EXPECT_TRUE(Shown(hudtest::kSpeed2x)) << "the reward waits its half second";
    run->RunSeconds(0.7f);
    EXPECT_EQ(Shown(hudtest::kSpeed2x), !c.granted);
    const bool success =
        std::any_of(sdk.haptics->requests.begin(), sdk.haptics->requests.end(),
                    [](const auto& r) { return r.preset == engine::sdk::HapticPreset::Success; });
    EXPECT_EQ(success, c.granted);
    EXPECT_EQ(
        sdk.FindEvent("game_analytics", "ad_rewarded_shown:GetGoldenTruckForLevel") != nullptr,
        true);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GoldenTruck,
    ::testing::Values(Golden{"Watched", TestAdverts::ShowOutcome::Watched, true},
                      Golden{"ClosedEarly", TestAdverts::ShowOutcome::ClosedEarly, false},
                      Golden{"FailsToShow", TestAdverts::ShowOutcome::FailsToDisplay, false}),
    [](const ::testing::TestParamInfo<Golden>& info) { return std::string(info.param.name); });

}  // namespace
