// The banner unit, the placeholder facade and its "REMOVE_ADS" flag.
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/log.h"
#include "engine/prefs/player_prefs.h"
#include "kit/ads/ad_manager.h"
#include "kit/ads/banner_ad.h"
#include "kit/kit_fixture.h"

namespace {

using engine::sdk::BannerPosition;
using Game::Scripts::Ads::AdManager;
using Game::Scripts::Ads::BannerAd;
using Strings = std::vector<std::string>;

// Covers the banner unit against the scripted advert SDK, and the static AdManager facade, which
// answers by itself. A banner issues its SDK calls while it is being constructed and hears the
// result on a later step, so a test can attach Listen() in between and collect the answers in
// loads. The constructor here initialises the adverts and then clears the journal, which leaves
// just the banner's own calls to compare.
class BannerTest : public kittest::KitTest {
  protected:
    BannerTest() {
        sdk.adverts->Initialize();
        sdk.Clear();
    }
    std::vector<bool> loads;
    void Listen(BannerAd& banner) {
        banner.OnLoad.AddListener([this](bool shown) { loads.push_back(shown); });
    }
};

TEST_F(BannerTest, ShowsAWhiteAutoRefreshedBannerAtItsPositionAndSaysWhenItIsUp) {
    engine::LogCapture log;
    BannerAd banner(*sdk.adverts, "banner-1", BannerPosition::TopCenter);
    Listen(banner);
    EXPECT_EQ(sdk.Calls("adverts"),
              (Strings{"SetBannerBackgroundColor", "StartBannerAutoRefresh", "CreateBanner",
                       "SetBannerExtraParameter", "ShowBanner"}));
    // The indexes below follow the call list above: 0 is the colour, 2 the creation, 3 the extra
    // parameter. Reordering the calls shifts them.
    const auto& calls = sdk.journal->records;
    EXPECT_EQ(calls[0].values["color"].dump(), "[1.0,1.0,1.0,1.0]");
    EXPECT_EQ(calls[2].values["position"], "TopCenter");
    EXPECT_EQ(calls[3].values["key"], "adaptive_banner");
    EXPECT_EQ(calls[3].values["value"], "false");
    // ShowBanner has been called, but the banner counts as shown only once the load is answered in
    // the next step.
    EXPECT_FALSE(banner.IsShown());
    engine.Step();
    EXPECT_EQ(loads, (std::vector<bool>{true}));
    EXPECT_TRUE(banner.IsShown());
    EXPECT_TRUE(log.Contains("[ADS] Banner loaded."));
    EXPECT_TRUE(sdk.adverts->BannerOf("banner-1").shown);

    sdk.Clear();
    // Stop tells listeners false at once, with no step in between, and ends the refresh before it
    // hides and destroys the banner.
    banner.Stop();
    EXPECT_EQ(sdk.Calls("adverts"),
              (Strings{"StopBannerAutoRefresh", "HideBanner", "DestroyBanner"}));
    EXPECT_EQ(loads, (std::vector<bool>{true, false}));
    EXPECT_FALSE(banner.IsShown());
    EXPECT_FALSE(sdk.adverts->BannerOf("banner-1").created);
}

TEST_F(BannerTest, AFailedLoadIsLoggedAndReportedOnlyToListeners) {
    sdk.adverts->bannerFill = engine::sdk::TestAdverts::Fill::NoFill;
    engine::LogCapture log;
    BannerAd unheard(*sdk.adverts, "banner-1", BannerPosition::BottomCenter);
    BannerAd heard(*sdk.adverts, "banner-2", BannerPosition::BottomCenter);
    Listen(heard);
    engine.Step();
    // Both banners log the failure, but loads gets one entry because only banner-2 has a listener.
    EXPECT_EQ(log.Count("[ADS] Banner fail to load. Message: No fill"), 2);
    EXPECT_EQ(loads, (std::vector<bool>{false}));

    // This load can fill, so the false below comes from the missing listener and not from another
    // failed load.
    sdk.adverts->bannerFill = engine::sdk::TestAdverts::Fill::Fills;
    unheard.ShowBanner(BannerPosition::TopLeft);
    engine.Step();
    EXPECT_FALSE(unheard.IsShown()) << "IsShown follows only when someone listens";
}

TEST_F(BannerTest, AGoneBannerHearsNothing) {
    {
        // Destroyed while its load is still unanswered. The listener writes to the test, which
        // outlives the banner, so a late answer would show up in loads.
        BannerAd banner(*sdk.adverts, "banner-1", BannerPosition::BottomCenter);
        Listen(banner);
    }
    engine.Step();
    EXPECT_TRUE(loads.empty());
}

// Has none of BannerTest's setup and never clears the journal, so the check for an empty one
// covers the whole test.
class AdManagerTest : public kittest::KitTest {};

TEST_F(AdManagerTest, AnswersAtOnceWithItsLogLinesAndAsksNoSdk) {
    engine::LogCapture log;
    int completed = 0;
    std::vector<bool> rewarded;
    AdManager::ShowBanner();
    AdManager::HideBanner();
    AdManager::ShowInterstitial("Home", [&] { ++completed; });
    AdManager::ShowInterstitial("Home", nullptr);
    AdManager::ShowRewardedVideo("RV", [&](bool granted) { rewarded.push_back(granted); });
    AdManager::ShowRewardedVideo("RV", nullptr);
    for (const char* line : {"[ADS] Showing Banner", "[ADS] Banner Hidden",
                             "[ADS] Showing Interstitial", "[ADS] Showing Rewarded"})
        EXPECT_TRUE(log.Contains(line)) << line;
    // One, not two: the second interstitial request passed no callback, which is accepted.
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(rewarded, (std::vector<bool>{true}));
    EXPECT_TRUE(AdManager::IsRewardedVideoAvailable());
    EXPECT_TRUE(sdk.journal->records.empty());
}

TEST_F(AdManagerTest, RemoveAdsIsItsOwnFlagNotTheAdvertFlowsEntitlement) {
    EXPECT_FALSE(AdManager::IsRemoveAdsPurchased());
    prefs.SetInt("REMOVE_ADS", 2);
    EXPECT_FALSE(AdManager::IsRemoveAdsPurchased()) << "only 1 counts";
    AdManager::PurchaseRemoveAds();
    EXPECT_TRUE(AdManager::IsRemoveAdsPurchased());
    EXPECT_EQ(prefs.GetInt("REMOVE_ADS", 0), 1);
    EXPECT_FALSE(prefs.HasKey("no_ads_purchased"));
}

}  // namespace
