// Advert start-up from the kit's managers, the unit settings, and the revenue reports.
#include <gtest/gtest.h>

#include "ads_fixture.h"
#include "engine/core/log.h"

namespace {

using namespace adstest;

// The SDK journal is compared as whole ordered lists, so an extra, repeated or reordered start-up
// call fails here. The unit ids are only required to be non-empty and different from each other,
// which lets the settings change without touching this test.
TEST_F(AdsTest, StartUpInitialisesTheSdkAndLoadsBothUnitsFromTheSettings) {
    ASSERT_NE(ads, nullptr) << "kit/kite_managers carries the AdsController";
    ASSERT_NE(managers->transform->Find("Ads"), nullptr);
    EXPECT_NE(managers->transform->Find("Ads")->gameObject->GetComponent<InterTimer>(), nullptr);
    EXPECT_TRUE(Mediation().IsInitialized());
    EXPECT_EQ(sdk.Calls("adverts"), (Strings{"Initialize", "LoadInterstitial", "LoadRewardedAd"}));
    EXPECT_EQ(sdk.Calls("game_analytics"), (Strings{"SubscribeAdImpressions"}));
    ASSERT_NE(ads->InterstitialAd(), nullptr);
    ASSERT_NE(ads->RewardedAd(), nullptr);
    EXPECT_FALSE(InterstitialUnit().empty());
    EXPECT_NE(InterstitialUnit(), RewardedUnit());
    EXPECT_FALSE(ads->RewardedAd()->RewardedReady.Value()) << "read before the first load";

    engine.Step();
    EXPECT_TRUE(ads->RewardedAd()->IsReady());
    EXPECT_FALSE(ads->RewardedAd()->RewardedReady.Value()) << "no event updates it";
    EXPECT_NE(sdk.FindEvent("game_analytics", "ad_rewarded_loaded:"), nullptr);
}

// Built on KitTest and not AdsTest, so the test adds its own AdsController, whose unit ids are
// still empty.
class AdsSettingsTest : public kittest::KitTest {};

// An empty id leaves that unit's object null and makes no load call, but the SDK itself is still
// initialised.
TEST_F(AdsSettingsTest, EmptyUnitIdsAreRefusedNamingTheSettingToFill) {
    engine::LogCapture log;
    auto* ads = Make("Ads")->AddComponent<AdsController>();
    EXPECT_TRUE(log.Contains("[ADS] Initialization called."));
    EXPECT_TRUE(log.ContainsError("_intersitialIdAndroid"));
    EXPECT_TRUE(log.ContainsError("_rewardedIdAndroid"));
    EXPECT_EQ(ads->InterstitialAd(), nullptr);
    EXPECT_EQ(ads->RewardedAd(), nullptr);
    EXPECT_TRUE(sdk.Calls("adverts") == (Strings{"Initialize"})) << "no load of an empty unit";

    // Showing without a unit has to be harmless even with null callbacks: each call logs an error
    // under its own name, and the journal still holds the single Initialize after a frame.
    ads->ShowRewarded("SkipLevel", nullptr, nullptr, nullptr);
    ads->ShowInterstitial("Restart");
    engine.Step();
    EXPECT_TRUE(log.ContainsError("AdsController.ShowRewarded: no rewarded unit"));
    EXPECT_TRUE(log.ContainsError("AdsController.ShowInterstitial: no interstitial unit"));
    EXPECT_EQ(sdk.Calls("adverts"), (Strings{"Initialize"}));

    // Validate adds its findings to a list that the caller owns, so they can be counted without
    // reading the log.
    engine::FieldProblems problems;
    AdsController::Validate(*ads, problems);
    EXPECT_EQ(problems.All().size(), 4u);
}

// Pairs the format that is fired with the text both reports must carry, such as Interstitial with
// "INTER".
struct RevenueCase {
    AdFormat format;
    const char* adFormat;
};

class AdRevenue : public AdsTest, public ::testing::WithParamInterface<RevenueCase> {};

// The paid event is fired straight at the mediation double with no advert shown, so Banner and
// MRec are covered although start-up loads neither.
TEST_P(AdRevenue, EveryPaidImpressionGoesToAppAnalyticsAndGameAnalytics) {
    engine.Step();
    // Drops the start-up and load records, so that ad_impression must be the one app analytics
    // event left.
    sdk.Clear();
    engine::sdk::AdInfo info;
    info.adUnitIdentifier = "unit-7";
    info.networkName = "Some Network";
    info.revenue = 0.0375;
    Mediation().Fire(GetParam().format, AdEventKind::RevenuePaid, "unit-7", info);
    engine.Step();
    ASSERT_EQ(sdk.Events("app_analytics"), (Strings{"ad_impression"}));
    // Comparing the dumped text pins the order of the keys as well as their values.
    EXPECT_EQ(sdk.FindEvent("app_analytics", "ad_impression")->values.dump(),
              std::string(R"({"ad_platform":"Mediation","ad_source":"Some Network",)") +
                  R"("ad_unit_name":"unit-7","ad_format":")" + GetParam().adFormat +
                  R"(","value":0.0375,"currency":"USD"})");
    const engine::sdk::SdkRecord* impression = sdk.FindEvent("game_analytics", "impression");
    ASSERT_NE(impression, nullptr);
    EXPECT_EQ(impression->values["adFormat"], GetParam().adFormat);
    EXPECT_DOUBLE_EQ(impression->values["revenue"].get<double>(), 0.0375);
}

INSTANTIATE_TEST_SUITE_P(Ads, AdRevenue,
                         ::testing::Values(RevenueCase{AdFormat::Interstitial, "INTER"},
                                           RevenueCase{AdFormat::Rewarded, "REWARDED"},
                                           RevenueCase{AdFormat::Banner, "BANNER"},
                                           RevenueCase{AdFormat::MRec, "MREC"}));

TEST_F(AdsTest, AGoneControllerHearsNoMoreSdkEvents) {
    engine.Step();
    // Keeps the advert on screen, so the controller can be destroyed between the show and the
    // close.
    Mediation().showOutcome = TestAdverts::ShowOutcome::StaysOpen;
    RequestRewarded("SkipLevel");
    engine.Step();
    engine.Destroy(managers);
    engine.Step();
    // Cleared after the destruction has had its frame, so the checks below see just what the close
    // produces.
    sdk.Clear();
    Mediation().Close(true);
    engine.Step();
    // These two events prove that the close was really delivered. Without them the empty lists
    // below would also pass if nothing had happened.
    EXPECT_EQ(sdk.Events("adverts"), (Strings{"rewarded_received_reward", "rewarded_hidden"}));
    EXPECT_TRUE(outcomes.empty());
    EXPECT_TRUE(sdk.Events("app_analytics").empty());
}

}  // namespace
