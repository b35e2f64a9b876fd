// The game analytics SDK as the game sees it: design, business, progression, advert and
// resource events, and its impression-level advert revenue listener. Stand-ins:
// RecordedGameAnalytics (desktop events file, test journal).
#pragma once

#include <string_view>

namespace engine::sdk {

class Adverts;

enum class ProgressionStatus { Undefined, Start, Complete, Fail };
enum class AdAction { Undefined, Clicked, Show, FailedShow, RewardReceived, Request, Loaded };
enum class AdType { Undefined, Video, RewardedVideo, Playable, Interstitial, OfferWall, Banner };
enum class ResourceFlowType { Undefined, Source, Sink };

// "Undefined", "Start", "Complete", "Fail" (and the like for the other enumerations).
const char* NameOf(ProgressionStatus status);
const char* NameOf(AdAction action);
const char* NameOf(AdType type);
const char* NameOf(ResourceFlowType type);

class GameAnalytics {
  public:
    virtual ~GameAnalytics() = default;

    virtual bool IsInitialized() const = 0;
    // Starts the SDK with its own settings; a second call does nothing.
    virtual void Initialize() = 0;

    virtual void AddDesignEvent(std::string_view eventName) = 0;
    virtual void AddBusinessEvent(std::string_view currency, int amount, std::string_view itemType,
                                  std::string_view itemId, std::string_view cartType) = 0;
    virtual void AddProgressionEvent(ProgressionStatus status, std::string_view progression01) = 0;
    virtual void AddAdEvent(AdAction action, AdType type, std::string_view adSdkName,
                            std::string_view placement) = 0;
    virtual void AddResourceEvent(ResourceFlowType flowType, std::string_view currency,
                                  float amount, std::string_view itemType,
                                  std::string_view itemId) = 0;

    // Listens to MEDIATION's paid impressions of every format from now on and reports each
    // one's revenue itself; a second call for the same mediation SDK changes nothing.
    virtual void SubscribeAdImpressions(Adverts& mediation) = 0;
};

}  // namespace engine::sdk
