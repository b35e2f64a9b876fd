// The rewarded unit: reloads after each hide or display failure; fills go to game analytics.
#include "kit/ads/rewarded_ad.h"

#include "kit/analytics/ga_helper.h"

namespace Game::Scripts::Ads {

using engine::sdk::AdInfo;

RewardedAd::RewardedAd(engine::sdk::Adverts& mediation, std::string unitId)
    : UnitId(std::move(unitId)),
      RewardedReady(mediation.IsRewardedAdReady(UnitId)),
      _mediation(mediation),
      _reload(mediation.rewarded, UnitId, [this] { Load(); }) {
    // Load-failed, displayed, clicked, revenue-paid and the reward need nothing of this
    // unit: AdsController settles the request on them.
    engine::sdk::RewardedAdEvents& events = _mediation.rewarded;
    _loaded = events.loaded.AddListener([this](const std::string& unit, const AdInfo& info) {
        if (unit != UnitId)
            return;
        Analytics::GAHelper::InitCheck();
        Analytics::GAHelper::SendDesignEvent("ad_rewarded_loaded:" + info.placement);
    });
    Load();
}

RewardedAd::~RewardedAd() {
    _mediation.rewarded.loaded.RemoveListener(_loaded);
}

bool RewardedAd::IsReady() const {
    return _mediation.IsRewardedAdReady(UnitId);
}

void RewardedAd::Load() {
    _mediation.LoadRewardedAd(UnitId);
}

}  // namespace Game::Scripts::Ads
