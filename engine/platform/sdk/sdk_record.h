// What the outside-SDK stand-ins hand on: one record per call, either an event that would
// leave the device (written to the events file, kept by the test journal) or a lifecycle
// call such as an initialisation (logged, kept by the test journal). Records never carry
// the build's SDK keys or identifiers: the back-ends keep those to themselves.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace engine::sdk {

// Values keep the order they were given in, as the SDKs send them.
using OrderedJson = nlohmann::ordered_json;

enum class RecordKind { Event, Call };

struct SdkRecord {
    RecordKind kind = RecordKind::Event;
    std::string backend;  // "game_analytics", "attribution", "app_analytics", "push", ...
    std::string name;     // the event name, or the call for lifecycle records
    OrderedJson values = OrderedJson::object();
    double time = 0;  // game time (seconds) when it was sent
};

// Where records go: the events file on the desktop, a journal in tests.
class SdkRecordSink {
  public:
    virtual ~SdkRecordSink() = default;
    virtual void Write(const SdkRecord& record) = 0;
};

// Back-end names as they appear in records.
namespace backend {
inline constexpr std::string_view kGameAnalytics = "game_analytics";
inline constexpr std::string_view kAttribution = "attribution";
inline constexpr std::string_view kAppAnalytics = "app_analytics";
inline constexpr std::string_view kPush = "push";
inline constexpr std::string_view kCrashReporter = "crash_reporter";
inline constexpr std::string_view kRatePopup = "rate_popup";
inline constexpr std::string_view kAdverts = "adverts";
}  // namespace backend

}  // namespace engine::sdk
