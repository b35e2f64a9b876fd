// The run's outside SDKs, as one engine module: game analytics, attribution, app analytics,
// push notifications, the crash reporter, haptics, the rate-the-game pop-up and the ad
// mediation SDK (whose queued events it delivers at the start of every frame). The app installs
// the desktop stand-ins (desktop_sdk.h), tests the recording ones (test_sdk.h); game and kit code
// reach them through `engine.GetModule<engine::sdk::SdkServices>()` and talk to nothing else.
//
// It also holds the application-quit handlers that SDK code registers (the crash
// reporter's capture switch); they run when the application quits, after the behaviours
// have had their quit call.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/engine_module.h"
#include "engine/platform/sdk/adverts.h"
#include "engine/platform/sdk/app_analytics.h"
#include "engine/platform/sdk/attribution.h"
#include "engine/platform/sdk/crash_reporter.h"
#include "engine/platform/sdk/game_analytics.h"
#include "engine/platform/sdk/haptics.h"
#include "engine/platform/sdk/push_notifications.h"
#include "engine/platform/sdk/rate_popup.h"

namespace engine::sdk {

struct SdkBackends {
    std::unique_ptr<GameAnalytics> gameAnalytics;
    std::unique_ptr<Attribution> attribution;
    std::unique_ptr<AppAnalytics> appAnalytics;
    std::unique_ptr<PushNotifications> push;
    std::unique_ptr<CrashReporter> crashReporter;
    std::unique_ptr<Haptics> haptics;
    std::unique_ptr<RatePopup> ratePopup;
    std::unique_ptr<Adverts> adverts;
};

class SdkServices final : public EngineModule {
  public:
    // Every back-end must be given; a missing one throws std::invalid_argument (start-up).
    explicit SdkServices(SdkBackends backends);

    GameAnalytics& GetGameAnalytics() const { return *_backends.gameAnalytics; }
    Attribution& GetAttribution() const { return *_backends.attribution; }
    AppAnalytics& GetAppAnalytics() const { return *_backends.appAnalytics; }
    PushNotifications& GetPush() const { return *_backends.push; }
    CrashReporter& GetCrashReporter() const { return *_backends.crashReporter; }
    Haptics& GetHaptics() const { return *_backends.haptics; }
    RatePopup& GetRatePopup() const { return *_backends.ratePopup; }
    Adverts& GetAdverts() const { return *_backends.adverts; }

    // HANDLER runs once when the application quits; adding the same work twice runs it
    // twice, as the application-quit notice of the platforms does.
    void AddQuitHandler(std::function<void()> handler);
    size_t QuitHandlerCount() const { return _quitHandlers.size(); }

    void OnFrameStart() override;
    void OnApplicationQuit() override;

  private:
    SdkBackends _backends;
    std::vector<std::function<void()>> _quitHandlers;
};

}  // namespace engine::sdk
