// The attribution SDK as the game sees it: start-up with the build's developer key and app
// id, named events with text values, advert revenue, its purchase connector and the conversion-data
// callbacks it makes to a listener. Stand-in: RecordedAttribution.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::sdk {

// Event values in the order they are sent.
using EventValues = std::vector<std::pair<std::string, std::string>>;

// Told what the SDK learnt about the install. Calls arrive on the main loop.
class ConversionDataListener {
  public:
    virtual ~ConversionDataListener() = default;
    virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
    virtual void onConversionDataFail(const std::string& error) = 0;
    virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
    virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

struct PurchaseConnectorSettings {
    bool sandbox = false;
    bool autoLogSubscriptions = false;  // auto-renewing subscriptions
    bool autoLogInAppPurchases = false;
    bool validationNotifications = false;  // revenue-validation results
};

// One paid advert impression, as the ad-revenue call takes it.
struct AdRevenueData {
    std::string monetizationNetwork;  // the ad network that filled the advert
    std::string mediationNetwork;     // the mediation platform in use
    std::string currencyIso4217Code;
    double eventRevenue = 0;
};

class Attribution {
  public:
    virtual ~Attribution() = default;

    virtual void SetIsDebug(bool isDebug) = 0;
    // LISTENER (may be null) gets the conversion-data callbacks until SetListener changes it.
    virtual void InitSdk(const std::string& devKey, const std::string& appId,
                         ConversionDataListener* listener) = 0;
    virtual void SetListener(ConversionDataListener* listener) = 0;
    virtual ConversionDataListener* Listener() const = 0;
    virtual void ConfigurePurchaseConnector(const PurchaseConnectorSettings& settings) = 0;
    virtual void BuildPurchaseConnector() = 0;
    virtual void StartObservingTransactions() = 0;
    virtual void StartSdk() = 0;

    virtual void SendEvent(std::string_view eventName, const EventValues& values) = 0;
    // Advert revenue with ADDITIONALPARAMETERS in order.
    virtual void LogAdRevenue(const AdRevenueData& revenue,
                              const EventValues& additionalParameters) = 0;
    // The SDK's own log, under one of its labels ("didReceiveConversionData", ...).
    virtual void Log(std::string_view label, std::string_view text) = 0;
};

}  // namespace engine::sdk
