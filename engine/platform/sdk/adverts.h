// The ad mediation SDK as the game sees it: one start-up, then per ad unit id a load, a
// readiness question and a show for the full-screen formats (interstitial, rewarded), and
// the banner calls. Everything the SDK has to say comes back as events, ad unit id first.
//
// Events never fire inside a call made to the SDK: the back-end queues them and they are
// delivered at the start of the next frame (SdkServices calls DeliverQueued), on the main
// loop, so a handler may call the SDK again (a reload after a hide) without re-entering the
// code that is still running. Events queued while others are delivered wait one frame more.
//
// Stand-ins: TestAdverts (scripted, test_adverts.h) and DesktopAdverts (an on-screen
// advert card, desktop_adverts.h), both built on SimulatedAdverts.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"

namespace engine {
class Engine;
}

namespace engine::sdk {

// The mediation platform's name for itself, as revenue reports name it.
inline constexpr std::string_view kMediationPlatformName = "Mediation";

enum class AdFormat { Interstitial, Rewarded, Banner, MRec };
// The format as the mediation reports it in ad info: "INTER", "REWARDED", "BANNER", "MREC".
const char* NameOf(AdFormat format);

enum class BannerPosition {
    TopLeft,
    TopCenter,
    TopRight,
    Centered,
    CenterLeft,
    CenterRight,
    BottomLeft,
    BottomCenter,
    BottomRight
};
const char* NameOf(BannerPosition position);

// What the SDK knows about one advert it loaded or showed.
struct AdInfo {
    std::string adUnitIdentifier;
    AdFormat adFormat = AdFormat::Interstitial;
    std::string networkName;  // the ad network that filled it
    std::string placement;    // as given to the show call; empty for loads
    double revenue = 0;       // of this impression, in US dollars
};

struct AdErrorInfo {
    int code = 0;
    std::string message;
    // "code 204: No fill", as logs show it.
    std::string ToString() const;
};

struct AdReward {
    std::string label;
    int amount = 0;
};

using UnitEvent = Event<const std::string&, const AdInfo&>;
using UnitErrorEvent = Event<const std::string&, const AdErrorInfo&>;

struct FullScreenAdEvents {
    UnitEvent loaded;
    UnitErrorEvent loadFailed;
    UnitEvent displayed;
    UnitEvent clicked;
    UnitEvent hidden;
    Event<const std::string&, const AdErrorInfo&, const AdInfo&> displayFailed;
    UnitEvent revenuePaid;
};

struct RewardedAdEvents : FullScreenAdEvents {
    Event<const std::string&, const AdReward&, const AdInfo&> receivedReward;
};

// Banners and medium rectangles.
struct BannerAdEvents {
    UnitEvent loaded;
    UnitErrorEvent loadFailed;
    UnitEvent clicked;
    UnitEvent revenuePaid;
    UnitEvent expanded;
    UnitEvent collapsed;
};

class Adverts {
  public:
    virtual ~Adverts() = default;

    FullScreenAdEvents interstitial;
    RewardedAdEvents rewarded;
    BannerAdEvents banner;
    BannerAdEvents mrec;

    // Starts the SDK with its own settings (key, consent); no ad unit ids are passed.
    virtual void Initialize() = 0;
    virtual bool IsInitialized() const = 0;
    // The country the SDK's configuration reports (two letters, upper case).
    virtual std::string CountryCode() const = 0;

    // PLACEMENT and CUSTOMDATA travel with the impression; empty when the game has none.
    virtual void LoadInterstitial(const std::string& adUnitId) = 0;
    virtual bool IsInterstitialReady(const std::string& adUnitId) const = 0;
    virtual void ShowInterstitial(const std::string& adUnitId, std::string_view placement,
                                  std::string_view customData) = 0;

    virtual void LoadRewardedAd(const std::string& adUnitId) = 0;
    virtual bool IsRewardedAdReady(const std::string& adUnitId) const = 0;
    virtual void ShowRewardedAd(const std::string& adUnitId, std::string_view placement,
                                std::string_view customData) = 0;

    virtual void CreateBanner(const std::string& adUnitId, BannerPosition position) = 0;
    virtual void SetBannerBackgroundColor(const std::string& adUnitId, float r, float g, float b,
                                          float a) = 0;
    virtual void SetBannerExtraParameter(const std::string& adUnitId, std::string_view key,
                                         std::string_view value) = 0;
    virtual void ShowBanner(const std::string& adUnitId) = 0;
    virtual void HideBanner(const std::string& adUnitId) = 0;
    virtual void DestroyBanner(const std::string& adUnitId) = 0;
    virtual void StartBannerAutoRefresh(const std::string& adUnitId) = 0;
    virtual void StopBannerAutoRefresh(const std::string& adUnitId) = 0;

    // Runs the back-end's own clock, then delivers what was queued before this call.
    // SdkServices calls it at the start of every frame.
    void DeliverQueued(Engine& engine);
    size_t QueuedCount() const { return _queue.size(); }

  protected:
    using Delivery = std::function<void(Engine&)>;
    // DELIVERY runs at the next DeliverQueued.
    void Queue(Delivery delivery) { _queue.push_back(std::move(delivery)); }
    // Once per frame, before the queue is delivered (load delays, an on-screen countdown).
    virtual void Tick(Engine& /*engine*/) {}

  private:
    std::vector<Delivery> _queue;
    std::vector<Delivery> _delivering;
};

}  // namespace engine::sdk
