// The scriptable stand-ins for tests: every SDK call is kept in a journal (events and
// lifecycle calls, in order) and haptic requests in a list; the attribution back-end can be
// made to deliver conversion-data callbacks through its listener; the advert SDK is scripted
// (test_adverts.h).
//
//   engine::sdk::TestSdk sdk;
//   sdk.Install(engine);                       // adds the SdkServices module
//   ... play ...
//   EXPECT_EQ(sdk.Events("game_analytics"), (std::vector<std::string>{"level_1_started"}));
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/sdk/recorded_backends.h"
#include "engine/platform/sdk/sdk_services.h"
#include "engine/platform/sdk/test_adverts.h"

namespace engine {
class Engine;
}

namespace engine::sdk {

class SdkJournal final : public SdkRecordSink {
  public:
    void Write(const SdkRecord& record) override { records.push_back(record); }
    std::vector<SdkRecord> records;
};

struct HapticRequest {
    enum class Kind { Pulse, Continuous, Stop };
    Kind kind = Kind::Pulse;
    HapticPreset preset = HapticPreset::SoftImpact;  // pulses
    ContinuousHaptic pattern;                        // continuous
};

class TestHaptics final : public Haptics {
  public:
    void Play(HapticPreset preset) override {
        requests.push_back({HapticRequest::Kind::Pulse, preset, {}});
    }
    void PlayContinuous(const ContinuousHaptic& pattern) override {
        requests.push_back({HapticRequest::Kind::Continuous, pattern.fallback, pattern});
    }
    void StopContinuous() override { requests.push_back({HapticRequest::Kind::Stop, {}, {}}); }
    std::vector<HapticRequest> requests;
};

class TestSdk {
  public:
    TestSdk() : journal(std::make_shared<SdkJournal>()) {}

    // Adds the SdkServices module with these stand-ins to ENGINE (once).
    SdkServices& Install(Engine& engine);

    // Names of the events sent to BACKEND ("game_analytics", "attribution", ...), in order.
    std::vector<std::string> Events(std::string_view backend) const;
    // Names of the lifecycle calls made on BACKEND, in order.
    std::vector<std::string> Calls(std::string_view backend) const;
    // The last event named NAME sent to BACKEND, or null.
    const SdkRecord* FindEvent(std::string_view backend, std::string_view name) const;
    void Clear() { journal->records.clear(); }

    std::shared_ptr<SdkJournal> journal;
    // Set by Install; owned by the module.
    RecordedGameAnalytics* gameAnalytics = nullptr;
    RecordedAttribution* attribution = nullptr;
    RecordedAppAnalytics* appAnalytics = nullptr;
    RecordedPushNotifications* push = nullptr;
    RecordedCrashReporter* crashReporter = nullptr;
    TestHaptics* haptics = nullptr;
    RecordedRatePopup* ratePopup = nullptr;
    TestAdverts* adverts = nullptr;
};

}  // namespace engine::sdk
