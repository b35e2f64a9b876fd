// The interstitial unit: one load at construction, a reload after each hide or display failure.
#include "kit/ads/interstitial_ad.h"

namespace Game::Scripts::Ads {

InterstitialAd::InterstitialAd(engine::sdk::Adverts& mediation, std::string unitId)
    : UnitId(std::move(unitId)),
      _mediation(mediation),
      _reload(mediation.interstitial, UnitId, [this] { Load(); }) {
    // Loaded, load-failed, displayed and clicked need nothing of this unit.
    Load();
}

bool InterstitialAd::IsReady() const {
    return _mediation.IsInterstitialReady(UnitId);
}

void InterstitialAd::Load() {
    _mediation.LoadInterstitial(UnitId);
}

}  // namespace Game::Scripts::Ads
