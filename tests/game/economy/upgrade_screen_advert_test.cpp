// The rewarded level when the cash is short: granted once, 0.5 s after the reward, without
// taking cash, however the advert ends and whatever is tapped meanwhile; and the extra cash
// offered after an advert closed early.
#include <gtest/gtest.h>

#include <string>

#include "engine/platform/sdk/simulated_adverts.h"
#include "kit/ads/ads_controller.h"
#include "upgrade_screen_fixture.h"

namespace {

using engine::sdk::TestAdverts;
using upgradetest::UpgradeScreenTest;

class RewardedLevel : public UpgradeScreenTest {
  public:
    void SetUp() override {
        UpgradeScreenTest::SetUp();
        prefs.SetInt("UpgradeMaxLevels", 5);
        SetCash(40);
        Open();
        speed = Button(upgradetest::kSpeed);
        ASSERT_NE(speed, nullptr);
    }

    void TapSpeed() { ASSERT_TRUE(player.Tap(upgradetest::ButtonPath(upgradetest::kSpeed))); }

    game::ButtonInfoUpgrade* speed = nullptr;
};

TEST_F(RewardedLevel, AWatchedAdvertGivesOneLevelHalfASecondLaterForNoCash) {
    sdk.adverts->showOutcome = TestAdverts::ShowOutcome::StaysOpen;
    TapSpeed();
    engine.RunSeconds(0.1f);
    ASSERT_EQ(RewardedShows(), 1);
    EXPECT_EQ(Game::Scripts::Ads::AdsController::Instance()->LastRewardedPlacement(), "RV_Speed");

    sdk.adverts->Close(true);
    engine.Step();
    engine.Step();  // the reward reaches the button at a frame start
    EXPECT_EQ(speed->LevelNo(), 0) << "the level waits for the reward's delay";
    engine.RunSeconds(0.3f);
    EXPECT_EQ(speed->LevelNo(), 0);
    engine.RunSeconds(0.3f);
    EXPECT_EQ(speed->LevelNo(), 1);
    EXPECT_EQ(TruckLevel(upgradetest::kSpeed, "Truck1"), 1);
    EXPECT_EQ(Cash(), 40);
    EXPECT_EQ(CostText(upgradetest::kSpeed), "150$");
    EXPECT_TRUE(speed->processHalt) << "the cool-down follows the rewarded level too";
}

TEST_F(RewardedLevel, ARewardReportedTwiceAndTapsDuringTheDelayGiveOneLevel) {
    sdk.adverts->showOutcome = TestAdverts::ShowOutcome::StaysOpen;
    TapSpeed();
    engine.RunSeconds(0.1f);
    const std::string unit = sdk.adverts->Showing()->adUnitIdentifier;
    sdk.adverts->GrantReward();
    sdk.adverts->Fire(engine::sdk::AdFormat::Rewarded, engine::sdk::AdEventKind::ReceivedReward,
                      unit);
    sdk.adverts->Close(false);
    engine.RunSeconds(0.2f);
    // Tapped again while the level is on its way: no second advert, no second level.
    TapSpeed();
    TapSpeed();
    engine.RunSeconds(0.6f);
    EXPECT_EQ(RewardedShows(), 1);
    EXPECT_EQ(speed->LevelNo(), 1);
    EXPECT_EQ(TruckLevel(upgradetest::kSpeed, "Truck1"), 1);
    engine.RunSeconds(3);
    EXPECT_EQ(speed->LevelNo(), 1);
}

TEST_F(RewardedLevel, AnAdvertClosedEarlyGivesNothingAndOffersExtraCash) {
    sdk.adverts->showOutcome = TestAdverts::ShowOutcome::ClosedEarly;
    engine::GameObject* extra = At(upgradetest::kExtraCash);
    ASSERT_NE(extra, nullptr);
    EXPECT_FALSE(extra->ActiveSelf());
    TapSpeed();
    engine.RunSeconds(1);
    EXPECT_EQ(RewardedShows(), 1);
    EXPECT_EQ(speed->LevelNo(), 0);
    EXPECT_EQ(Cash(), 40);
    EXPECT_TRUE(extra->ActiveSelf());
    EXPECT_NE(At(std::string(upgradetest::kPanel) + "/NotEnoughCashAlert(Clone)"), nullptr)
        << "the alert's copy shows";
    engine.RunSeconds(3);
    EXPECT_EQ(At(std::string(upgradetest::kPanel) + "/NotEnoughCashAlert(Clone)"), nullptr)
        << "and goes after 3 s";

    // The extra cash: a watched advert flies 100 to the counter, and the button goes.
    sdk.adverts->showOutcome = TestAdverts::ShowOutcome::Watched;
    ASSERT_TRUE(player.Tap(upgradetest::kExtraCash));
    ASSERT_TRUE(player.RunUntil([&] { return Cash() == 140 && !anim->IsAnimating(); }, 6,
                                "the extra cash lands"));
    EXPECT_FALSE(extra->ActiveSelf());
    EXPECT_EQ(BalanceText(), "140");
    EXPECT_EQ(Game::Scripts::Ads::AdsController::Instance()->LastRewardedPlacement(),
              "OnExtraCashOnRV");
    // 140 covers the first level: the badge turned back into the price.
    EXPECT_TRUE(Part(upgradetest::kSpeed, "CashThings")->ActiveSelf());
}

TEST_F(RewardedLevel, AnAdvertThatFailsToDisplayGivesNothingAndTheNextTapAsksAgain) {
    sdk.adverts->showOutcome = TestAdverts::ShowOutcome::FailsToDisplay;
    TapSpeed();
    engine.RunSeconds(1);
    EXPECT_EQ(speed->LevelNo(), 0);
    EXPECT_EQ(Cash(), 40);
    // The SDK reloads after a failed display and answers nothing: the next tap asks again,
    // and a watched advert then gives one level.
    sdk.adverts->showOutcome = TestAdverts::ShowOutcome::Watched;
    TapSpeed();
    engine.RunSeconds(1);
    EXPECT_EQ(RewardedShows(), 2);
    EXPECT_EQ(speed->LevelNo(), 1);
}

TEST_F(RewardedLevel, WithNoAdvertLoadedTheTapSaysSoAndLoadsOneForTheNext) {
    sdk.adverts->rewardedFill = TestAdverts::Fill::NoFill;
    // Use up the advert loaded at start: watched for a level, then none fills again.
    TapSpeed();
    engine.RunSeconds(1);
    ASSERT_EQ(speed->LevelNo(), 1);
    engine.RunSeconds(game::ButtonInfoUpgrade::kCoolDownSeconds);
    const size_t loadsBefore = sdk.Calls("adverts").size();

    engine::LogCapture log;
    TapSpeed();
    engine.RunSeconds(1);
    EXPECT_EQ(RewardedShows(), 1) << "nothing to show, so nothing is shown";
    EXPECT_EQ(speed->LevelNo(), 1);
    EXPECT_EQ(Cash(), 40);
    EXPECT_FALSE(speed->AdvertPending()) << "the button is free for the next tap";
    bool loadAsked = false;
    const std::vector<std::string> calls = sdk.Calls("adverts");
    for (size_t i = loadsBefore; i < calls.size(); ++i)
        loadAsked = loadAsked || calls[i] == "LoadRewardedAd";
    EXPECT_TRUE(loadAsked);
}

}  // namespace
