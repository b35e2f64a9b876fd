// Rewarded adverts: each outcome runs at most one callback of the latest request, normally
// exactly one, with its design events, log lines and pacing.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/core/log.h"

namespace {

using namespace adstest;
using Outcome = TestAdverts::ShowOutcome;
using Fill = TestAdverts::Fill;

struct RewardedCase {
    const char* name;
    Fill fill;
    Outcome outcome;
    Strings callbacks;           // what ran
    bool interstitialsHeldBack;  // a reward starts the cooldown when the player comes back
};

class RewardedOutcome : public AdsTest, public ::testing::WithParamInterface<RewardedCase> {
  protected:
    void Script() override {
        Mediation().rewardedFill = GetParam().fill;
        Mediation().showOutcome = GetParam().outcome;
    }
};

TEST_P(RewardedOutcome, RunsOnlyItsOwnCallbackOnce) {
    const RewardedCase& c = GetParam();
    engine.Step();
    engine::LogCapture log;
    sdk.Clear();

    RequestRewarded("SkipLevel");
    EXPECT_TRUE(outcomes.empty()) << "nothing runs inside ShowRewarded";
    engine.RunSeconds(1);

    EXPECT_EQ(outcomes, c.callbacks);
    EXPECT_EQ(ads->RewardedPending(), c.callbacks.empty());
    EXPECT_EQ(!InterTimer::ShowInter(), c.interstitialsHeldBack);
    EXPECT_FALSE(InterTimer::CooldownArmed());
    EXPECT_NE(sdk.FindEvent("game_analytics", "ad_rewarded_shown:SkipLevel"), nullptr);
    const bool granted = c.callbacks == Strings{"success"};
    EXPECT_EQ(sdk.FindEvent("game_analytics", "ad_rewarded_completed:SkipLevel") != nullptr,
              granted);
    EXPECT_EQ(log.Count("[ADS] Ad reward granted"), granted ? 1 : 0);
    if (c.callbacks == Strings{"failed"}) {
        EXPECT_TRUE(log.ContainsError("[ADS] Rewarded ads failed! " + RewardedUnit() +
                                      ". code 204: No fill"));
    }

    // Later events of the SDK find no request: nothing more runs.
    Mediation().Fire(AdFormat::Rewarded, AdEventKind::Hidden, RewardedUnit());
    Mediation().Fire(AdFormat::Rewarded, AdEventKind::LoadFailed, RewardedUnit());
    engine.Step();
    if (!c.callbacks.empty()) {
        EXPECT_EQ(outcomes, c.callbacks);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Ads, RewardedOutcome,
    ::testing::Values(
        // Reward before hide, the usual order: onSuccess only.
        RewardedCase{"WatchedToTheEnd", Fill::Fills, Outcome::Watched, {"success"}, true},
        RewardedCase{"ClosedEarly", Fill::Fills, Outcome::ClosedEarly, {"hidden"}, false},
        // Not ready: a load is asked for and the show still goes to the SDK, which fails to
        // display; the reload fails and settles the request.
        RewardedCase{"NothingReadyAndNoFill", Fill::NoFill, Outcome::Watched, {"failed"}, false},
        // A display failure only reloads: the request waits for a reward, hide or load failure.
        RewardedCase{"FailsToDisplay", Fill::Fills, Outcome::FailsToDisplay, {}, false}),
    [](const ::testing::TestParamInfo<RewardedCase>& info) { return info.param.name; });

TEST_F(AdsTest, ASecondRequestReplacesTheCallbacksOfOneStillPending) {
    engine.Step();
    Mediation().showOutcome = Outcome::StaysOpen;
    RequestRewarded("SkipLevel", "first");
    RequestRewarded("GetGoldenTruckForLevel", "second");
    engine.Step();
    Mediation().Close(true);
    engine.Step();
    EXPECT_EQ(outcomes, (Strings{"second success"}));
    EXPECT_EQ(ads->LastRewardedPlacement(), "GetGoldenTruckForLevel");
    EXPECT_NE(sdk.FindEvent("game_analytics", "ad_rewarded_completed:GetGoldenTruckForLevel"),
              nullptr);
}

TEST_F(AdsTest, ACallbackThatAsksForAnotherAdvertKeepsThatRequest) {
    engine.Step();
    ads->ShowRewarded(
        "SkipLevel", [this] { RequestRewarded("Again", "inner"); }, nullptr, nullptr);
    engine.RunSeconds(2);  // the first is granted; the second loads, plays and is granted
    EXPECT_EQ(outcomes, (Strings{"inner success"}));
}

TEST_F(AdsTest, ALoadFailureWithNothingPendingOnlyLogs) {
    engine.Step();
    engine::LogCapture log;
    sdk.Clear();
    Mediation().Fire(AdFormat::Rewarded, AdEventKind::LoadFailed, RewardedUnit(), {},
                     {204, "No fill"});
    engine.Step();
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(
        log.ContainsError("[ADS] Rewarded ads failed! " + RewardedUnit() + ". code 204: No fill"));
    EXPECT_TRUE(sdk.Events("game_analytics").empty());
    EXPECT_FALSE(InterTimer::CooldownArmed());
}

TEST_F(AdsTest, EmptyCallbacksAreAllowedForEveryOutcome) {
    engine.Step();
    for (Outcome outcome : {Outcome::Watched, Outcome::ClosedEarly}) {
        Mediation().showOutcome = outcome;
        ads->ShowRewarded("RV_CashMultiplier", nullptr, nullptr, nullptr);
        engine.RunSeconds(1);
    }
    EXPECT_FALSE(ads->RewardedPending());
}

}  // namespace
