// The interstitial unit: one load at construction, a reload after each hide or display failure.
#include "kit/ads/interstitial_ad.h"

namespace Game::Scripts::Ads {

using engine::sdk::AdErrorInfo;
using engine::sdk::AdInfo;

InterstitialAd::InterstitialAd(engine::sdk::Adverts& mediation, std::string unitId)
    : UnitId(std::move(unitId)), _mediation(mediation) {
    // Loaded, load-failed, displayed and clicked need nothing of this unit.
    engine::sdk::FullScreenAdEvents& events = _mediation.interstitial;
    _displayFailed = events.displayFailed.AddListener(
        [this](const std::string& unit, const AdErrorInfo&, const AdInfo&) {
            if (unit == UnitId)
                Load();
        });
    _hidden = events.hidden.AddListener([this](const std::string& unit, const AdInfo&) {
        if (unit == UnitId)
            Load();
    });
    Load();
}

InterstitialAd::~InterstitialAd() {
    _mediation.interstitial.displayFailed.RemoveListener(_displayFailed);
    _mediation.interstitial.hidden.RemoveListener(_hidden);
}

bool InterstitialAd::IsReady() const {
    return _mediation.IsInterstitialReady(UnitId);
}

void InterstitialAd::Load() {
    _mediation.LoadInterstitial(UnitId);
}

}  // namespace Game::Scripts::Ads
