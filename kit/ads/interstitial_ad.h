// InterstitialAd: keeps one interstitial of its ad unit loaded. It loads when made, and
// again after every hide and every failure to display, so a fresh one waits after each.
// Plain class, owned by AdsController; it leaves the SDK's events when it goes.
#pragma once

#include <string>

#include "engine/platform/sdk/adverts.h"
#include "kit/ads/reload_after_show.h"

namespace Game::Scripts::Ads {

class InterstitialAd {
  public:
    // MEDIATION must outlive this (the SDK module outlives every scene object).
    InterstitialAd(engine::sdk::Adverts& mediation, std::string unitId);
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    const std::string UnitId;

    bool IsReady() const;
    void Load();

  private:
    engine::sdk::Adverts& _mediation;
    ReloadAfterShow _reload;
};

}  // namespace Game::Scripts::Ads
