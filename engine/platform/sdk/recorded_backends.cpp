// The stand-ins' calls turned into records.
#include "engine/platform/sdk/recorded_backends.h"

#include "engine/core/log.h"
#include "engine/platform/sdk/adverts.h"

namespace engine::sdk {

// Turns SDK calls into SdkRecords and hands them to one sink. The back-ends build an ordered JSON
// object of values and pass it to their RecordWriter as an Event, for data the game reports, or as
// a Call, for start-ups and switches; both meet in Write, which adds the game time. Little state
// is kept besides: flags that stop repeated starts, the attribution listener, and the pop-up's
// counters. For attribution, the listener has to be set before StartSdk, which calls it back at
// once.
void RecordWriter::Event(std::string_view backend, std::string_view name,
                         OrderedJson values) const {
    Write(RecordKind::Event, backend, name, std::move(values));
}

void RecordWriter::Call(std::string_view backend, std::string_view name, OrderedJson values) const {
    Write(RecordKind::Call, backend, name, std::move(values));
}

// Copies the names into strings the record owns, so the caller's views need to last only for this
// call. The time is read here, at the moment of writing, not when the writer was made.
void RecordWriter::Write(RecordKind kind, std::string_view backend, std::string_view name,
                         OrderedJson values) const {
    SdkRecord record;
    record.kind = kind;
    record.backend = std::string(backend);
    record.name = std::string(name);
    record.values = std::move(values);
    record.time = _time.time;
    _sink->Write(record);
}

// ---------------------------------------------------------------------------------------

void RecordedGameAnalytics::Initialize() {
    if (_initialized)
        return;
    _initialized = true;
    _writer.Call(backend::kGameAnalytics, "Initialize");
}

void RecordedGameAnalytics::AddDesignEvent(std::string_view eventName) {
    // The caller's text becomes the event name itself, unlike the fixed "business" or "resource"
    // below; the explicit empty object makes the line show {} rather than null.
    _writer.Event(backend::kGameAnalytics, eventName, OrderedJson::object());
}

void RecordedGameAnalytics::AddBusinessEvent(std::string_view currency, int amount,
                                             std::string_view itemType, std::string_view itemId,
                                             std::string_view cartType) {
    // A braced list made up of pairs that start with a string becomes a JSON object, not an array,
    // and its keys keep the order written here.
    OrderedJson values = {{"currency", currency},
                          {"amount", amount},
                          {"itemType", itemType},
                          {"itemId", itemId},
                          {"cartType", cartType}};
    _writer.Event(backend::kGameAnalytics, "business", std::move(values));
}

void RecordedGameAnalytics::AddProgressionEvent(ProgressionStatus status,
                                                std::string_view progression01) {
    OrderedJson values = {{"status", NameOf(status)}, {"progression01", progression01}};
    _writer.Event(backend::kGameAnalytics, "progression", std::move(values));
}

void RecordedGameAnalytics::AddAdEvent(AdAction action, AdType type, std::string_view adSdkName,
                                       std::string_view placement) {
    OrderedJson values = {{"action", NameOf(action)},
                          {"type", NameOf(type)},
                          {"adSdkName", adSdkName},
                          {"placement", placement}};
    _writer.Event(backend::kGameAnalytics, "ad", std::move(values));
}

void RecordedGameAnalytics::AddResourceEvent(ResourceFlowType flowType, std::string_view currency,
                                             float amount, std::string_view itemType,
                                             std::string_view itemId) {
    // The amount is recorded as passed: no sign is applied for Sink, so a reader needs flowType to
    // tell spending from earning.
    OrderedJson values = {{"flowType", NameOf(flowType)},
                          {"currency", currency},
                          {"amount", amount},
                          {"itemType", itemType},
                          {"itemId", itemId}};
    _writer.Event(backend::kGameAnalytics, "resource", std::move(values));
}

void RecordedGameAnalytics::SubscribeAdImpressions(Adverts& mediation) {
    // Without this check a repeated call would add the listeners again and record each impression
    // twice.
    if (_impressionSource == &mediation)
        return;
    _impressionSource = &mediation;
    _writer.Call(backend::kGameAnalytics, "SubscribeAdImpressions");
    // The listener captures this, so the object must still be alive whenever the mediation reports
    // a paid impression.
    auto record = [this](const std::string& adUnitId, const AdInfo& info) {
        OrderedJson values = {{"adFormat", NameOf(info.adFormat)},
                              {"network", info.networkName},
                              {"adUnitId", adUnitId},
                              {"revenue", info.revenue}};
        _writer.Event(backend::kGameAnalytics, "impression", std::move(values));
    };
    // One listener serves all four sources; the adFormat value tells their records apart.
    mediation.interstitial.revenuePaid.AddListener(record);
    mediation.rewarded.revenuePaid.AddListener(record);
    mediation.banner.revenuePaid.AddListener(record);
    mediation.mrec.revenuePaid.AddListener(record);
}

// ---------------------------------------------------------------------------------------

void RecordedAttribution::SetIsDebug(bool isDebug) {
    _isDebug = isDebug;
    _writer.Call(backend::kAttribution, "SetIsDebug");
}

void RecordedAttribution::InitSdk(const std::string& devKey, const std::string& appId,
                                  ConversionDataListener* listener) {
    _devKey = devKey;
    _appId = appId;
    // A plain pointer, used later by StartSdk, so the listener must live until then; null is
    // allowed and means no callback.
    _listener = listener;
    _writer.Call(backend::kAttribution, "InitSdk");
}

void RecordedAttribution::ConfigurePurchaseConnector(const PurchaseConnectorSettings& settings) {
    _connector = settings;
    OrderedJson values = {{"sandbox", settings.sandbox},
                          {"autoLogSubscriptions", settings.autoLogSubscriptions},
                          {"autoLogInAppPurchases", settings.autoLogInAppPurchases},
                          {"validationNotifications", settings.validationNotifications}};
    _writer.Call(backend::kAttribution, "ConfigurePurchaseConnector", std::move(values));
}

void RecordedAttribution::BuildPurchaseConnector() {
    _writer.Call(backend::kAttribution, "BuildPurchaseConnector");
}

void RecordedAttribution::StartObservingTransactions() {
    _writer.Call(backend::kAttribution, "StartObservingTransactions");
}

void RecordedAttribution::StartSdk() {
    if (_started)
        return;
    // Set before the callback below, so a listener that calls StartSdk again returns at the check
    // instead of recursing.
    _started = true;
    _writer.Call(backend::kAttribution, "StartSdk");
    // Runs inside StartSdk, after its record is written. A listener set later gets no report,
    // since a second start returns early.
    if (_listener != nullptr)
        _listener->onConversionDataSuccess(R"({"af_status":"Organic"})");
}

void RecordedAttribution::SendEvent(std::string_view eventName, const EventValues& values) {
    // Starting from an object keeps "values" an object even when there are no values to copy.
    OrderedJson object = OrderedJson::object();
    for (const auto& [name, value] : values)
        object[name] = value;
    _writer.Event(backend::kAttribution, eventName, std::move(object));
}

void RecordedAttribution::LogAdRevenue(const AdRevenueData& revenue,
                                       const EventValues& additionalParameters) {
    OrderedJson object = {{"monetizationNetwork", revenue.monetizationNetwork},
                          {"mediationNetwork", revenue.mediationNetwork},
                          {"currency", revenue.currencyIso4217Code},
                          {"revenue", revenue.eventRevenue}};
    // Assigning by name means an additional parameter called "revenue" replaces the value set
    // above and does not add a second key.
    for (const auto& [name, value] : additionalParameters)
        object[name] = value;
    _writer.Event(backend::kAttribution, "ad_revenue", std::move(object));
}

void RecordedAttribution::Log(std::string_view label, std::string_view text) {
    Debug::Log("[Attribution] " + std::string(label) + ": " + std::string(text));
}

// ---------------------------------------------------------------------------------------

void RecordedAppAnalytics::LogEvent(std::string_view eventName, const OrderedJson& parameters) {
    // Anything but an object, such as null or an array, is replaced by {}, so the parameters are
    // dropped but the event is still recorded.
    _writer.Event(backend::kAppAnalytics, eventName,
                  parameters.is_object() ? parameters : OrderedJson::object());
}

void RecordedPushNotifications::Initialize(const std::string& appId) {
    // IsInitialized tests this string, so an empty id is recorded as a call yet leaves it false.
    _appId = appId;
    _writer.Call(backend::kPush, "Initialize");
}

void RecordedRatePopup::CountCustomEvent() {
    // Raised before the record is made, so the first call writes a count of 1.
    ++_counted;
    _writer.Call(backend::kRatePopup, "CountCustomEvent", {{"count", _counted}});
}

bool RecordedRatePopup::ShouldShow() const {
    // With the default of 3, the first two counts give false and the third gives true; after Show
    // it stays false, however many more are counted.
    return _shown == 0 && _counted >= eventsUntilPrompt;
}

// Does not check ShouldShow: the caller asks first, and each call here is counted and recorded.
void RecordedRatePopup::Show() {
    ++_shown;
    Debug::Log("[RatePopup] shown: the desktop build has no store page to rate");
    _writer.Call(backend::kRatePopup, "Show");
}

void RecordedCrashReporter::SetExceptionCapture(bool enabled) {
    _capture = enabled;
    Debug::Log(enabled ? "[CrashReporter] exception capture switched on"
                       : "[CrashReporter] exception capture switched off");
    // EventsFile sends Call records to the log as well, so with that sink one switch gives two log
    // lines.
    _writer.Call(backend::kCrashReporter, "SetExceptionCapture", {{"enabled", enabled}});
}

}  // namespace engine::sdk
