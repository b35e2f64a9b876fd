// AdManager: the kit's placeholder advert facade (static; answers at once, asks no SDK) and
// the "REMOVE_ADS" entitlement it keeps. The real advert flow is AdsController, and its
// remove-ads entitlement is AdsPrefs::NoAdsPurchased.
#pragma once

#include <functional>
#include <string_view>

#include "engine/core/behaviour.h"
#include "engine/core/reflection.h"

namespace Game::Scripts::Ads {

class AdManager : public engine::Behaviour {
  public:
    static void ShowBanner();
    static void HideBanner();
    // Runs ONCOMPLETE at once, if given.
    static void ShowInterstitial(std::string_view placement,
                                 const std::function<void()>& onComplete);
    // Runs REWARDEDACTION(true) at once, if given.
    static void ShowRewardedVideo(std::string_view placement,
                                  const std::function<void(bool)>& rewardedAction);
    static bool IsRewardedVideoAvailable() { return true; }
    static bool IsRemoveAdsPurchased();
    static void PurchaseRemoveAds();

    static void Reflect(engine::Reflector<AdManager>&) {}

  private:
    static constexpr std::string_view _keyRemoveAds = "REMOVE_ADS";
};

}  // namespace Game::Scripts::Ads
