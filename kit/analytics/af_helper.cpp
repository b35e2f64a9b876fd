// Attribution start-up, the kit's attribution events and the conversion-data callbacks.
#include "kit/analytics/af_helper.h"

#include "engine/core/engine.h"
#include "engine/core/type_of.h"
#include "engine/data/asset_name_check.h"
#include "engine/data/resources.h"
#include "engine/platform/sdk/sdk_services.h"
#include "kit/data/af_settings.h"
#include "kit/utils/custom_debug.h"
#include "kit/utils/number_text.h"

namespace Game::Scripts::Analytics {

using engine::sdk::EventValues;
using Kite::CustomDebug;

// Starts the attribution SDK from a settings asset and carries the kit's events, purchases and
// advert revenue to it. OnAwakened loads and checks the settings, starts the SDK and launches
// ConnectAdRevenue, which later subscribes to paid impressions. The event methods build a list of
// text values and go through Send, which finds the SDK anew on every call through Sdk. OnDestroy
// undoes the subscriptions and the listener registration, since the SDK lives longer than this
// component.
const EventValues AFHelper::_emptyDict;

// Returns a borrowed pointer, or null after logging an error that names the caller. Callers must
// test it, because a run may have no SDK module.
engine::sdk::Attribution* AFHelper::Sdk(std::string_view caller) const {
    auto* sdk = GetEngine().GetModule<engine::sdk::SdkServices>();
    if (sdk == nullptr) {
        CustomDebug::LogError(std::string(caller) +
                              ": the run has no outside SDKs (engine::sdk::SdkServices); "
                              "nothing is sent to attribution");
        return nullptr;
    }
    return &sdk->GetAttribution();
}

// Without an SDK the event is dropped, not queued; Sdk has already logged why.
void AFHelper::Send(std::string_view eventName, const EventValues& values) const {
    if (engine::sdk::Attribution* sdk = Sdk("AFHelper"))
        sdk->SendEvent(eventName, values);
}

// Looks only for an empty name. Whether the name leads to an asset of the right type is left to
// CheckSettingsName.
void AFHelper::Validate(const AFHelper& helper, engine::FieldProblems& problems) {
    if (helper._afSettings.empty())
        problems.Add("_afSettings",
                     "names no attribution settings asset; name one (\"AFSettings\")");
}

void AFHelper::CheckSettingsName(const AFHelper& helper, const engine::AssetNameCheck& names,
                                 engine::FieldProblems& problems) {
    std::string problem =
        names.DataAsset(helper._afSettings, engine::TypeOf<Data::AFSettings>().name);
    // An empty text means the name check found nothing wrong.
    if (!problem.empty())
        problems.Add("_afSettings", problem + "; attribution does not start without it");
}

// Any early return here leaves the SDK unstarted and the revenue connector unlaunched. Later
// events are still handed to the SDK whenever its module exists, because Send does not ask whether
// start-up succeeded.
void AFHelper::OnAwakened() {
    Singleton<AFHelper>::OnAwakened();
    engine::sdk::Attribution* sdk = Sdk("AFHelper start-up");
    if (sdk == nullptr)
        return;
    auto* settings = GetEngine().GetResources().Load<Data::AFSettings>(_afSettings);
    if (settings == nullptr) {
        CustomDebug::LogError("AFHelper: the attribution settings asset '" + _afSettings +
                              "' could not be loaded; the attribution SDK is not started");
        return;
    }
    // Every problem is logged before giving up, so a bad asset can be corrected in one go.
    if (std::vector<std::string> problems = settings->Problems(); !problems.empty()) {
        for (const std::string& problem : problems)
            CustomDebug::LogError("AFHelper: " + problem + "; the attribution SDK is not started");
        return;
    }
    // The debug switch comes before InitSdk so that it already applies during initialisation.
    // Passing this makes the helper the conversion-data listener, which OnDestroy has to take
    // back.
    sdk->SetIsDebug(settings->IsDebug());
    sdk->InitSdk(settings->DevKey(), settings->IphoneAppId(), this);

    // The purchase connector is configured, then built, then set observing, all before StartSdk.
    engine::sdk::PurchaseConnectorSettings connector;
    connector.sandbox = true;
    connector.autoLogSubscriptions = true;
    connector.autoLogInAppPurchases = true;
    connector.validationNotifications = true;
    sdk->ConfigurePurchaseConnector(connector);
    sdk->BuildPurchaseConnector();
    sdk->StartObservingTransactions();

    sdk->StartSdk();
    StartCoroutine(ConnectAdRevenue());
}

// Runs as a coroutine so that waking up does not wait for it. The module is looked up again after
// the pause instead of keeping a pointer across it.
engine::Routine AFHelper::ConnectAdRevenue() {
    co_await engine::Seconds{1};
    CustomDebug::Log("AFHelper: advert revenue connector started");
    auto* services = GetEngine().GetModule<engine::sdk::SdkServices>();
    if (services == nullptr)
        co_return;
    // Also serves as the connected mark: DisconnectAdRevenue and OnAdRevenuePaidEvent do nothing
    // while it is null.
    _adRevenueSource = &services->GetAdverts();
    auto forward = [this](const std::string& unit, const engine::sdk::AdInfo& info) {
        OnAdRevenuePaidEvent(unit, info);
    };
    // The same forwarder joins four separate events, so an impression of any format ends in
    // OnAdRevenuePaidEvent. The index order must match DisconnectAdRevenue.
    _adRevenueListeners[0] = _adRevenueSource->rewarded.revenuePaid.AddListener(forward);
    _adRevenueListeners[1] = _adRevenueSource->interstitial.revenuePaid.AddListener(forward);
    _adRevenueListeners[2] = _adRevenueSource->banner.revenuePaid.AddListener(forward);
    _adRevenueListeners[3] = _adRevenueSource->mrec.revenuePaid.AddListener(forward);
}

void AFHelper::DisconnectAdRevenue() {
    // Null when the helper goes before the one-second wait is over; there are no subscriptions to
    // remove then.
    if (_adRevenueSource == nullptr)
        return;
    _adRevenueSource->rewarded.revenuePaid.RemoveListener(_adRevenueListeners[0]);
    _adRevenueSource->interstitial.revenuePaid.RemoveListener(_adRevenueListeners[1]);
    _adRevenueSource->banner.revenuePaid.RemoveListener(_adRevenueListeners[2]);
    _adRevenueSource->mrec.revenuePaid.RemoveListener(_adRevenueListeners[3]);
    // Cleared so that a second call does not remove the same ids again.
    _adRevenueSource = nullptr;
}

// Splits an impression in two: the money and network names go into the revenue record, while
// country, unit, format and placement travel as extra values. An impression with revenue 0.02 is
// logged as the number 0.02 in USD, unscaled. The adUnitId argument appears only in the debug log;
// the value sent comes from adInfo.
void AFHelper::OnAdRevenuePaidEvent(const std::string& adUnitId,
                                    const engine::sdk::AdInfo& adInfo) {
    engine::sdk::Attribution* sdk = Sdk("AFHelper.OnAdRevenuePaidEvent");
    if (sdk == nullptr || _adRevenueSource == nullptr)
        return;
    EventValues parameters = {
        {"country", _adRevenueSource->CountryCode()},
        {"ad_unit", adInfo.adUnitIdentifier},
        {"ad_type", engine::sdk::NameOf(adInfo.adFormat)},
        {"placement", adInfo.placement},
    };
    engine::sdk::AdRevenueData revenue;
    revenue.monetizationNetwork = adInfo.networkName;
    revenue.mediationNetwork = std::string(engine::sdk::kMediationPlatformName);
    revenue.currencyIso4217Code = "USD";
    revenue.eventRevenue = adInfo.revenue;
    sdk->LogAdRevenue(revenue, parameters);
    CustomDebug::Log("AFHelper->AdRevenue: " + adInfo.networkName + " " +
                     Kite::DoubleText(adInfo.revenue) + " " + adUnitId + " " + adInfo.placement);
}

// The revenue listeners capture this, so they are removed first. The module is fetched directly
// rather than through Sdk, so a run without SDKs logs no error here. The listener is cleared only
// if it is still this helper, which leaves another object's registration alone.
void AFHelper::OnDestroy() {
    DisconnectAdRevenue();
    // The SDK outlives scene objects: it must not call back into a destroyed helper.
    if (auto* sdk = GetEngine().GetModule<engine::sdk::SdkServices>();
        sdk != nullptr && sdk->GetAttribution().Listener() == this)
        sdk->GetAttribution().SetListener(nullptr);
}

// The key itself becomes the event name, with no values attached.
void AFHelper::SendDesignEvent(std::string_view key) {
    CustomDebug::Log("AFHelper->Event: " + std::string(key));
    Send(key, _emptyDict);
}

// Revenue is the product's price and is not multiplied by the quantity: a price of 4.99 with a
// payout of 100 sends 4.99 as revenue and 100 as quantity.
void AFHelper::SendPurchaseEvent(const StoreProduct& product, bool /*isFirstBuy*/) {
    EventValues values = {
        {std::string(RevenueArg), Kite::DoubleText(product.localizedPrice)},
        {std::string(ContentIdArg), product.id},
        {std::string(CurrencyArg), product.isoCurrencyCode},
        {std::string(OrderIdArg), product.transactionId},
        {std::string(ReceiptIdArg), product.receipt},
    };
    // A product without a payout quantity sends no quantity at all, rather than a zero.
    if (product.payoutQuantity)
        values.emplace_back(std::string(QuantityArg), Kite::DoubleText(*product.payoutQuantity));
    Send(Purchase, values);
}

void AFHelper::SendCheckoutInitializedEvent(std::string_view contentId) {
    // An unset productLookup is treated like an unknown id: both give null, so an error is logged
    // and no event is sent. Calling an empty std::function would throw.
    const StoreProduct* product = productLookup ? productLookup(contentId) : nullptr;
    if (product == nullptr) {
        CustomDebug::LogError("Product '" + std::string(contentId) + "' not find.");
        return;
    }
    // The amount goes out as a price, not as revenue, so a checkout that is only begun is not
    // reported as income.
    EventValues values = {
        {std::string(PriceArg), Kite::DoubleText(product->localizedPrice)},
        {std::string(ContentIdArg), std::string(contentId)},
        {std::string(CurrencyArg), product->isoCurrencyCode},
    };
    if (product->payoutQuantity)
        values.emplace_back(std::string(QuantityArg), Kite::DoubleText(*product->payoutQuantity));
    Send(CheckoutInit, values);
}

void AFHelper::SendRegistrationCompleteEvent(std::string_view providerId) {
    Send(RegisterEvent, {{std::string(RegisterArg), std::string(providerId)}});
}

void AFHelper::SendLoginCompleteEvent() {
    Send(LoginEvent, _emptyDict);
}

// The key is the event name and the status its single value, so starting and finishing the same
// key differ only in that value.
void AFHelper::SendProgressionEvent(std::string_view key, engine::sdk::ProgressionStatus status) {
    Send(key, {{std::string(Status), engine::sdk::NameOf(status)}});
}

// The four conversion callbacks pass their text to the SDK's log under a callback name and keep
// nothing, so no other method here depends on when they arrive.
void AFHelper::onConversionDataSuccess(const std::string& conversionData) {
    if (auto* sdk = Sdk("AFHelper"))
        sdk->Log("didReceiveConversionData", conversionData);
}

void AFHelper::onConversionDataFail(const std::string& error) {
    if (auto* sdk = Sdk("AFHelper"))
        sdk->Log("didReceiveConversionDataWithError", error);
}

void AFHelper::onAppOpenAttribution(const std::string& attributionData) {
    if (auto* sdk = Sdk("AFHelper"))
        sdk->Log("onAppOpenAttribution", attributionData);
}

void AFHelper::onAppOpenAttributionFailure(const std::string& error) {
    if (auto* sdk = Sdk("AFHelper"))
        sdk->Log("onAppOpenAttributionFailure", error);
}

}  // namespace Game::Scripts::Analytics

CQ_REGISTER_COMPONENT(Game::Scripts::Analytics::AFHelper)
