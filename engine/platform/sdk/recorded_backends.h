// The analytics-side SDK stand-ins: each turns the calls it gets into SdkRecords for a sink
// (the events file on the desktop, the journal in tests). Keys and identifiers given to
// them at start-up are kept in memory only, never put into a record.
#pragma once

#include <memory>
#include <string>

#include "engine/core/time.h"
#include "engine/platform/sdk/app_analytics.h"
#include "engine/platform/sdk/attribution.h"
#include "engine/platform/sdk/crash_reporter.h"
#include "engine/platform/sdk/game_analytics.h"
#include "engine/platform/sdk/push_notifications.h"
#include "engine/platform/sdk/rate_popup.h"
#include "engine/platform/sdk/sdk_record.h"

namespace engine::sdk {

// Shared by the stand-ins: the sink and the game clock that stamps each record.
class RecordWriter {
  public:
    RecordWriter(std::shared_ptr<SdkRecordSink> sink, const Time& time)
        : _sink(std::move(sink)), _time(time) {}
    void Event(std::string_view backend, std::string_view name, OrderedJson values) const;
    void Call(std::string_view backend, std::string_view name,
              OrderedJson values = OrderedJson::object()) const;

  private:
    void Write(RecordKind kind, std::string_view backend, std::string_view name,
               OrderedJson values) const;
    std::shared_ptr<SdkRecordSink> _sink;
    const Time& _time;
};

class RecordedGameAnalytics final : public GameAnalytics {
  public:
    explicit RecordedGameAnalytics(RecordWriter writer) : _writer(std::move(writer)) {}
    bool IsInitialized() const override { return _initialized; }
    void Initialize() override;
    void AddDesignEvent(std::string_view eventName) override;
    void AddBusinessEvent(std::string_view currency, int amount, std::string_view itemType,
                          std::string_view itemId, std::string_view cartType) override;
    void AddProgressionEvent(ProgressionStatus status, std::string_view progression01) override;
    void AddAdEvent(AdAction action, AdType type, std::string_view adSdkName,
                    std::string_view placement) override;
    void AddResourceEvent(ResourceFlowType flowType, std::string_view currency, float amount,
                          std::string_view itemType, std::string_view itemId) override;
    // Each paid impression becomes an "impression" event (format, network, unit, revenue).
    void SubscribeAdImpressions(Adverts& mediation) override;

  private:
    RecordWriter _writer;
    bool _initialized = false;
    Adverts* _impressionSource = nullptr;
};

class RecordedAttribution final : public Attribution {
  public:
    explicit RecordedAttribution(RecordWriter writer) : _writer(std::move(writer)) {}
    void SetIsDebug(bool isDebug) override;
    void InitSdk(const std::string& devKey, const std::string& appId,
                 ConversionDataListener* listener) override;
    void SetListener(ConversionDataListener* listener) override { _listener = listener; }
    ConversionDataListener* Listener() const override { return _listener; }
    void ConfigurePurchaseConnector(const PurchaseConnectorSettings& settings) override;
    void BuildPurchaseConnector() override;
    void StartObservingTransactions() override;
    // Starting reports an organic install to the listener, as the real SDK's first
    // conversion-data callback would.
    void StartSdk() override;
    void SendEvent(std::string_view eventName, const EventValues& values) override;
    // An "ad_revenue" event: the record's fields, then the additional parameters.
    void LogAdRevenue(const AdRevenueData& revenue,
                      const EventValues& additionalParameters) override;
    void Log(std::string_view label, std::string_view text) override;

    // What start-up gave it (for tests; never logged).
    bool IsDebug() const { return _isDebug; }
    const std::string& DevKey() const { return _devKey; }
    const std::string& AppId() const { return _appId; }
    const PurchaseConnectorSettings& ConnectorSettings() const { return _connector; }
    bool Started() const { return _started; }

  private:
    RecordWriter _writer;
    ConversionDataListener* _listener = nullptr;
    std::string _devKey, _appId;
    PurchaseConnectorSettings _connector;
    bool _isDebug = false;
    bool _started = false;
};

class RecordedAppAnalytics final : public AppAnalytics {
  public:
    explicit RecordedAppAnalytics(RecordWriter writer) : _writer(std::move(writer)) {}
    void LogEvent(std::string_view eventName, const OrderedJson& parameters) override;

  private:
    RecordWriter _writer;
};

class RecordedPushNotifications final : public PushNotifications {
  public:
    explicit RecordedPushNotifications(RecordWriter writer) : _writer(std::move(writer)) {}
    void Initialize(const std::string& appId) override;
    bool IsInitialized() const override { return !_appId.empty(); }
    const std::string& AppId() const { return _appId; }  // for tests; never logged

  private:
    RecordWriter _writer;
    std::string _appId;
};

class RecordedCrashReporter final : public CrashReporter {
  public:
    explicit RecordedCrashReporter(RecordWriter writer) : _writer(std::move(writer)) {}
    void SetExceptionCapture(bool enabled) override;
    bool ExceptionCapture() const override { return _capture; }

  private:
    RecordWriter _writer;
    bool _capture = true;  // on from launch, as the engine's reporter is
};

// Asks to be shown after eventsUntilPrompt counted moments, once per run (a person who saw
// it is not asked again in the same session).
class RecordedRatePopup final : public RatePopup {
  public:
    static constexpr int kDefaultEventsUntilPrompt = 3;

    explicit RecordedRatePopup(RecordWriter writer) : _writer(std::move(writer)) {}
    void CountCustomEvent() override;
    bool ShouldShow() const override;
    void Show() override;

    int eventsUntilPrompt = kDefaultEventsUntilPrompt;  // scriptable in tests
    int CountedEvents() const { return _counted; }
    int TimesShown() const { return _shown; }

  private:
    RecordWriter _writer;
    int _counted = 0;
    int _shown = 0;
};

}  // namespace engine::sdk
