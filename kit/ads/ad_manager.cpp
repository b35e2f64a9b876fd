// The placeholder advert facade: log lines, immediate answers, the "REMOVE_ADS" flag.
#include "kit/ads/ad_manager.h"

#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "kit/data/prefs.h"

namespace Game::Scripts::Ads {

// Stands in for an advert provider by logging each request and running the given callback before
// the call returns, while a stored flag keeps the remove-ads purchase; the show methods do not
// consult that flag.
void AdManager::ShowBanner() {
    Debug::Log("[ADS] Showing Banner");
}

void AdManager::HideBanner() {
    Debug::Log("[ADS] Banner Hidden");
}

void AdManager::ShowInterstitial(std::string_view /*placement*/,
                                 const std::function<void()>& onComplete) {
    Debug::Log("[ADS] Showing Interstitial");
    // Calling an empty std::function throws, so a caller may pass none.
    if (onComplete)
        onComplete();
}

void AdManager::ShowRewardedVideo(std::string_view /*placement*/,
                                  const std::function<void(bool)>& rewardedAction) {
    Debug::Log("[ADS] Showing Rewarded");
    if (rewardedAction)
        rewardedAction(true);
}

bool AdManager::IsRemoveAdsPurchased() {
    // A key never written reads as 0, not purchased; only exactly 1 counts.
    return Data::Prefs::GetInt(_keyRemoveAds, 0) == 1;
}

void AdManager::PurchaseRemoveAds() {
    Data::Prefs::SetInt(_keyRemoveAds, 1);
}

}  // namespace Game::Scripts::Ads

CQ_REGISTER_COMPONENT(Game::Scripts::Ads::AdManager)
