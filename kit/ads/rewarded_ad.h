// RewardedAd: keeps one rewarded advert of its ad unit loaded (a load when made, again after
// every hide and every failure to display) and reports each fill to game analytics as
// "ad_rewarded_loaded:" + the placement the SDK gives. RewardedReady holds the readiness at
// construction (before the first load, so normally false) and nothing updates it later:
// callers that must know ask IsReady(). Plain class, owned by AdsController.
#pragma once

#include <string>

#include "engine/platform/sdk/adverts.h"
#include "kit/ads/reload_after_show.h"
#include "kit/data/reactive_property.h"

namespace Game::Scripts::Ads {

class RewardedAd {
  public:
    // MEDIATION must outlive this (the SDK module outlives every scene object).
    RewardedAd(engine::sdk::Adverts& mediation, std::string unitId);
    ~RewardedAd();
    RewardedAd(const RewardedAd&) = delete;
    RewardedAd& operator=(const RewardedAd&) = delete;

    const std::string UnitId;
    Data::ReactiveProperty<bool> RewardedReady;

    bool IsReady() const;
    void Load();

  private:
    engine::sdk::Adverts& _mediation;
    int _loaded = 0;
    ReloadAfterShow _reload;
};

}  // namespace Game::Scripts::Ads
