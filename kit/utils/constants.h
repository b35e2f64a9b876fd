// The kit's configuration names and enumerations. This build is fixed to one advert
// mediation back-end, the game analytics and app analytics back-ends and one attribution
// back-end; no code reads these, they name the kit's options for other games.
#pragma once

#include <string_view>

namespace Kite {

struct Constants {
    // Build switches, one per optional back-end; each value is its own name.
    static constexpr std::string_view APP_ANALYTICS = "APP_ANALYTICS";
    static constexpr std::string_view APP_ANALYTICS_REMOTE_CONFIG = "APP_ANALYTICS_REMOTE_CONFIG";
    static constexpr std::string_view APP_ANALYTICS_ANALYTICS = "APP_ANALYTICS_ANALYTICS";
    static constexpr std::string_view APP_ANALYTICS_CRASHLYTICS = "APP_ANALYTICS_CRASHLYTICS";
    static constexpr std::string_view ADS_MEDIATION_A = "ADS_MEDIATION_A";
    static constexpr std::string_view ADS_MEDIATION_B = "ADS_MEDIATION_B";
    static constexpr std::string_view PURCHASES = "PURCHASES";
    static constexpr std::string_view GAME_ANALYTICS = "GAME_ANALYTICS";
    static constexpr std::string_view ATTRIBUTION = "ATTRIBUTION";
    static constexpr std::string_view ATTRIBUTION_SECOND = "ATTRIBUTION_SECOND";
    static constexpr std::string_view REMOVE_ADS = "REMOVE_ADS";
    static constexpr std::string_view REMOVE_BANNER_ADS = "REMOVE_BANNER_ADS";

    static constexpr std::string_view RemoteCompleteAds = "RemoteCompleteAds";
    static constexpr std::string_view RemoteAppOpen = "RemoteAppOpen";
};

enum class Mediation { None, MediationA, MediationB };

enum class AnalyticsSDK {
    None,
    AppAnalytics,
    GameAnalytics,
    ThirdAnalytics,
    AppAndGameAnalytics,
    AppAndThirdAnalytics,
    GameAndThirdAnalytics,
    All,
};

enum class MMPSDK { None, AttributionA, AttributionB, AttributionC, AttributionD };

enum class Options { Yes, No };

enum class RemoteDataStatus { LoadedAndReady, RetrievalNotFinished, Unsuccessful };

}  // namespace Kite
