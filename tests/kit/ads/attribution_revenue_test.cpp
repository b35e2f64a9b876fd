// Advert revenue forwarded to attribution by AFHelper, one game second after it starts.
#include <gtest/gtest.h>

#include "ads_fixture.h"

namespace {

using namespace adstest;

// Fires paid-impression notices at the scripted mediation and checks what is passed on. One sent
// before the connector starts must leave no ad_revenue event; after 1.1 seconds, a notice for each
// of four formats must give one event to attribution and one to app analytics.
TEST_F(AdsTest, AttributionGetsEveryPaidImpressionOnceItsConnectorStarted) {
    engine::sdk::AdInfo info;
    info.networkName = "Some Network";
    info.placement = "SkipLevel";
    info.revenue = 0.05;
    Mediation().Fire(AdFormat::Rewarded, AdEventKind::RevenuePaid, "unit-r", info);
    engine.Step();
    EXPECT_EQ(sdk.FindEvent("attribution", "ad_revenue"), nullptr) << "not connected yet";

    engine.RunSeconds(1.1f);
    for (AdFormat format :
         {AdFormat::Rewarded, AdFormat::Interstitial, AdFormat::Banner, AdFormat::MRec}) {
        // Emptied for each format, so the one-entry lists below cannot include an earlier round's
        // event.
        sdk.Clear();
        Mediation().Fire(format, AdEventKind::RevenuePaid, "unit-r", info);
        engine.Step();
        ASSERT_EQ(sdk.Events("attribution"), (Strings{"ad_revenue"})) << NameOf(format);
        // Compares the dumped text, so key order and number formatting count too.
        EXPECT_EQ(sdk.FindEvent("attribution", "ad_revenue")->values.dump(),
                  std::string(R"({"monetizationNetwork":"Some Network",)") +
                      R"("mediationNetwork":"Mediation","currency":"USD","revenue":0.05,)" +
                      R"("country":"US","ad_unit":"unit-r","ad_type":")" + NameOf(format) +
                      R"(","placement":"SkipLevel"})");
        EXPECT_EQ(sdk.Events("app_analytics"), (Strings{"ad_impression"})) << "and app analytics";
    }
}

}  // namespace
