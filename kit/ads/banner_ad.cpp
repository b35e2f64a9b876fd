// A banner: create, show, refresh, stop; its load result goes to OnLoad.
#include "kit/ads/banner_ad.h"

#include "engine/core/log.h"

namespace Game::Scripts::Ads {

using engine::sdk::AdErrorInfo;
using engine::sdk::AdInfo;

// Keeps one banner on screen through the mediation SDK and turns its load results into OnLoad
// calls. The constructor subscribes to the SDK's banner events first and calls ShowBanner last, so
// the result of that first load already finds its listeners. Loads and failures pass through
// Report, as does Stop, which hands over false. ShowBanner can be called again after Stop, because
// the subscriptions last until the destructor.
BannerAd::BannerAd(engine::sdk::Adverts& mediation, std::string unitId,
                   engine::sdk::BannerPosition bannerPosition)
    : _mediation(mediation), _bannerPosition(bannerPosition), _unitId(std::move(unitId)) {
    _mediation.SetBannerBackgroundColor(_unitId, 1, 1, 1, 1);
    engine::sdk::BannerAdEvents& events = _mediation.banner;
    // The SDK's banner events are not tied to one ad unit, so results for other units are dropped
    // by id.
    auto mine = [this](const std::string& unit) { return unit == _unitId; };
    _listeners[0] = events.loaded.AddListener([this, mine](const std::string& unit, const AdInfo&) {
        if (mine(unit))
            OnLoaded();
    });
    _listeners[1] = events.loadFailed.AddListener(
        [this, mine](const std::string& unit, const AdErrorInfo& error) {
            if (mine(unit))
                OnLoadFailed(error);
        });
    // Clicks, revenue, expanding and collapsing need nothing here.
    auto nothing = [](const std::string&, const AdInfo&) {};
    _listeners[2] = events.clicked.AddListener(nothing);
    _listeners[3] = events.revenuePaid.AddListener(nothing);
    _listeners[4] = events.expanded.AddListener(nothing);
    _listeners[5] = events.collapsed.AddListener(nothing);
    ShowBanner(bannerPosition);
}

// The listeners capture this and the mediation object outlives it, so they must go here. An id is
// valid only for the event that issued it, so the indexes must match the constructor's.
BannerAd::~BannerAd() {
    engine::sdk::BannerAdEvents& events = _mediation.banner;
    events.loaded.RemoveListener(_listeners[0]);
    events.loadFailed.RemoveListener(_listeners[1]);
    events.clicked.RemoveListener(_listeners[2]);
    events.revenuePaid.RemoveListener(_listeners[3]);
    events.expanded.RemoveListener(_listeners[4]);
    events.collapsed.RemoveListener(_listeners[5]);
}

void BannerAd::ShowBanner(engine::sdk::BannerPosition bannerPosition) {
    _bannerPosition = bannerPosition;
    _mediation.StartBannerAutoRefresh(_unitId);
    _mediation.CreateBanner(_unitId, _bannerPosition);
    _mediation.SetBannerExtraParameter(_unitId, "adaptive_banner", "false");
    _mediation.ShowBanner(_unitId);
}

// Refreshing ends before the banner is hidden and destroyed, so no refresh is left running for a
// banner that is gone.
void BannerAd::Stop() {
    _mediation.StopBannerAutoRefresh(_unitId);
    _mediation.HideBanner(_unitId);
    _mediation.DestroyBanner(_unitId);
    Report(false);
}

void BannerAd::OnLoaded() {
    Debug::Log("[ADS] Banner loaded.");
    Report(true);
}

void BannerAd::OnLoadFailed(const AdErrorInfo& error) {
    Debug::LogError("[ADS] Banner fail to load. Message: " + error.message);
    Report(false);
}

void BannerAd::Report(bool shown) {
    if (OnLoad.ListenerCount() == 0 && OnLoad.PersistentCount() == 0)
        return;
    // Set before Invoke, so a listener that reads IsShown() sees the new value.
    _isShown = shown;
    OnLoad.Invoke(shown);
}

}  // namespace Game::Scripts::Ads
