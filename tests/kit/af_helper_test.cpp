// The attribution helper: its start-up sequence with the build's settings (never logged),
// the events it sends and the conversion-data callbacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/data/resources.h"
#include "kit/analytics/af_helper.h"
#include "kit/data/af_settings.h"
#include "kit_fixture.h"

namespace {

using Game::Scripts::Analytics::AFHelper;
using Game::Scripts::Analytics::StoreProduct;
using Game::Scripts::Data::AFSettings;
using Strings = std::vector<std::string>;

class AFHelperTest : public kittest::KitTest {
  protected:
    // The helper starts the SDK while it is being added, so the start-up calls are already in the
    // journal when this returns.
    AFHelper* Wake() { return Make("Kite")->AddComponent<AFHelper>(); }
    // Returns a marker when the event was not sent, so a missing event shows up as a readable text
    // mismatch and not as a null dereference. If an event was sent more than once, the latest
    // record is used.
    std::string ValuesOf(const char* event) const {
        const engine::sdk::SdkRecord* record = sdk.FindEvent("attribution", event);
        return record != nullptr ? record->values.dump() : "(not sent)";
    }
};

TEST_F(AFHelperTest, StartsTheSdkWithTheBuildSettingsInOrderAndLogsNoneOfThem) {
    // Created before the helper wakes, because the search for leaked settings must cover the
    // start-up lines.
    engine::LogCapture log;
    AFHelper* helper = Wake();
    EXPECT_EQ(sdk.Calls("attribution"),
              (Strings{"SetIsDebug", "InitSdk", "ConfigurePurchaseConnector",
                       "BuildPurchaseConnector", "StartObservingTransactions", "StartSdk"}));
    // The expected values come from the same settings resource that the helper uses, so neither
    // the key nor the app id has to be written in the test.
    const AFSettings* settings = engine.GetResources().Load<AFSettings>("AFSettings");
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(sdk.attribution->DevKey(), settings->DevKey());
    EXPECT_EQ(sdk.attribution->AppId(), settings->IphoneAppId());
    EXPECT_EQ(sdk.attribution->IsDebug(), settings->IsDebug());
    EXPECT_EQ(sdk.attribution->Listener(), helper);
    const engine::sdk::PurchaseConnectorSettings& connector = sdk.attribution->ConnectorSettings();
    EXPECT_TRUE(connector.sandbox && connector.autoLogSubscriptions &&
                connector.autoLogInAppPurchases && connector.validationNotifications);

    // Nothing written anywhere carries the key or the app id.
    for (const engine::LogLine& line : log.lines) {
        EXPECT_EQ(line.text.find(settings->DevKey()), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(settings->IphoneAppId()), std::string::npos) << line.text;
    }
    // The journal is searched as well as the log, since an event's name or values could carry the
    // key too.
    for (const engine::sdk::SdkRecord& record : sdk.journal->records) {
        std::string text = record.name + record.values.dump();
        EXPECT_EQ(text.find(settings->DevKey()), std::string::npos) << text;
    }
    // The stand-in's first conversion data reaches the SDK's log through the helper.
    EXPECT_TRUE(log.Contains("[Attribution] didReceiveConversionData: "));
}

// The callbacks are called directly on the registered listener, as the SDK would do it.
TEST_F(AFHelperTest, ConversionCallbacksGoToTheSdkLogUnderTheirLabels) {
    Wake();
    // Starts after Wake, so the conversion data delivered during start-up is not among these
    // lines.
    engine::LogCapture log;
    engine::sdk::ConversionDataListener* listener = sdk.attribution->Listener();
    listener->onConversionDataFail("timeout");
    listener->onAppOpenAttribution("{\"link\":\"x\"}");
    listener->onAppOpenAttributionFailure("no link");
    EXPECT_TRUE(log.Contains("[Attribution] didReceiveConversionDataWithError: timeout"));
    EXPECT_TRUE(log.Contains("[Attribution] onAppOpenAttribution: {\"link\":\"x\"}"));
    EXPECT_TRUE(log.Contains("[Attribution] onAppOpenAttributionFailure: no link"));
    // The callbacks are for diagnosis: they write to the log and send no event of their own.
    EXPECT_TRUE(sdk.Events("attribution").empty());
}

// Numbers travel as text, so 4.99 is sent as "4.99" and a quantity of 5000 as "5000". The dumps
// also fix the order of the keys.
TEST_F(AFHelperTest, EventsCarryTheirValuesInOrder) {
    AFHelper* helper = Wake();
    StoreProduct product{"cash_pack", 4.99, "Cash Pack", "EUR", "T-17", "receipt-text", 5000};
    helper->SendPurchaseEvent(product, true);
    helper->SendRegistrationCompleteEvent("guest");
    helper->SendLoginCompleteEvent();
    helper->SendProgressionEvent("tutorial", engine::sdk::ProgressionStatus::Complete);
    EXPECT_EQ(ValuesOf("af_purchase"),
              R"({"af_revenue":"4.99","af_content_id":"cash_pack","af_currency":"EUR",)"
              R"("af_order_id":"T-17","af_receipt_id":"receipt-text","af_quantity":"5000"})");
    EXPECT_EQ(ValuesOf("af_complete_registration"), R"({"af_registration_method":"guest"})");
    EXPECT_EQ(ValuesOf("af_login"), "{}");
    EXPECT_EQ(ValuesOf("tutorial"), R"({"status":"Complete"})");

    // Without a payout quantity the key is left out altogether, not sent as empty or zero. The
    // lookup below sees this second purchase because it reads the latest record.
    product.payoutQuantity.reset();
    helper->SendPurchaseEvent(product, false);
    EXPECT_EQ(ValuesOf("af_purchase").find("af_quantity"), std::string::npos);
}

TEST_F(AFHelperTest, CheckoutLooksTheProductUpAndRefusesAMissingOne) {
    AFHelper* helper = Wake();
    StoreProduct noAds{"no_ads", 2.5, "No Ads", "USD", "", "", std::nullopt};
    // The lookup hands back a pointer to a product that the caller owns, or null for an unknown
    // id. It captures by reference, so noAds has to outlive the calls below.
    helper->productLookup = [&](std::string_view id) { return id == "no_ads" ? &noAds : nullptr; };
    engine::LogCapture log;
    helper->SendCheckoutInitializedEvent("no_ads");
    helper->SendCheckoutInitializedEvent("golden_truck");
    EXPECT_EQ(ValuesOf("af_initiated_checkout"),
              R"({"af_price":"2.5","af_content_id":"no_ads","af_currency":"USD"})");
    // Two checkouts were requested and one event is listed, so the unknown product sent nothing,
    // not even an event with empty fields.
    EXPECT_EQ(sdk.Events("attribution"), (Strings{"af_initiated_checkout"}));
    EXPECT_TRUE(log.ContainsError("Product 'golden_truck' not find."));
}

// The SDK keeps a plain pointer to its listener. A helper that stayed registered after its
// destruction would leave the next conversion callback calling a dead object.
TEST_F(AFHelperTest, ADestroyedHelperIsNoLongerTheListener) {
    AFHelper* helper = Wake();
    engine.Destroy(helper->gameObject);
    engine.Step();
    EXPECT_EQ(sdk.attribution->Listener(), nullptr);
}

TEST_F(AFHelperTest, ASecondHelperDoesNotStartTheSdkAgain) {
    Wake();
    Make("Another")->AddComponent<AFHelper>();
    // Six is the length of one start-up sequence, as listed in the first test. A second start
    // would make the list longer.
    EXPECT_EQ(sdk.Calls("attribution").size(), 6u);
}

}  // namespace
