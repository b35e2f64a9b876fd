// AdsController: the game's way to adverts (a Singleton, reached as AdsController::Instance()).
// When it wakes it starts the mediation SDK, hands the SDK's paid impressions to game
// analytics, makes the interstitial and rewarded units from its settings (the ad unit ids of
// the build platform; an empty one is refused with a log line naming the setting) and
// listens for the rewarded outcomes and the revenue of every format.
//
//   if (auto* ads = AdsController::Instance().Get())
//       ads->ShowRewarded("SkipLevel", [] { ... }, [] { ... }, [] { ... });
//
// Interstitials follow the pacing of InterTimer and the remove-ads entitlement
// (AdsPrefs::NoAdsPurchased); rewarded adverts follow neither. Of the callbacks given to the
// latest ShowRewarded at most one runs, normally exactly one, when the SDK reports a reward
// (onSuccess), a hide without reward (onHidden) or a rewarded load failure (onFailed); a new
// request replaces the callbacks of one still pending. Callbacks run at a frame start, never
// inside ShowRewarded; whatever a reward does later (a delay before it is applied) is the
// caller's.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/platform/sdk/adverts.h"
#include "kit/ads/interstitial_ad.h"
#include "kit/ads/rewarded_ad.h"
#include "kit/utils/singleton.h"

template <>
struct engine::EnumNames<engine::sdk::BannerPosition> {
    static constexpr std::pair<engine::sdk::BannerPosition, const char*> values[] = {
        {engine::sdk::BannerPosition::TopLeft, "TopLeft"},
        {engine::sdk::BannerPosition::TopCenter, "TopCenter"},
        {engine::sdk::BannerPosition::TopRight, "TopRight"},
        {engine::sdk::BannerPosition::Centered, "Centered"},
        {engine::sdk::BannerPosition::CenterLeft, "CenterLeft"},
        {engine::sdk::BannerPosition::CenterRight, "CenterRight"},
        {engine::sdk::BannerPosition::BottomLeft, "BottomLeft"},
        {engine::sdk::BannerPosition::BottomCenter, "BottomCenter"},
        {engine::sdk::BannerPosition::BottomRight, "BottomRight"},
    };
};

namespace Game::Scripts::Ads {

class AdsController : public Utils::Singleton<AdsController> {
  public:
    using Callback = std::function<void()>;

    // PLACEMENT is accepted and not used; there is no completion callback.
    void ShowInterstitial(std::string_view placement);
    void ShowRewarded(std::string_view placement, Callback onSuccess, Callback onHidden,
                      Callback onFailed);

    // Made at start-up; null before, or when the setting for its ad unit id is empty.
    Ads::InterstitialAd* InterstitialAd() const { return _interstitialAd.get(); }
    Ads::RewardedAd* RewardedAd() const { return _rewardedAd.get(); }

    const std::string& LastRewardedPlacement() const { return _lastRewardedPlacement; }
    // A rewarded request waits for its outcome.
    bool RewardedPending() const {
        return _onSuccessRewardedAds || _onHiddenRewardedAds || _onFailRewardedAds;
    }

    void OnDestroy() override;

    static void Reflect(engine::Reflector<AdsController>& r) {
        r.Field("_bannerIdAndroid", &AdsController::_bannerIdAndroid)
            .Field("_bannerIdIOS", &AdsController::_bannerIdIOS)
            .Field("_bannerPosition", &AdsController::_bannerPosition)
            .Field("_intersitialIdAndroid", &AdsController::_intersitialIdAndroid)
            .Field("_intersitialIdIOS", &AdsController::_intersitialIdIOS)
            .Field("_rewardedIdAndroid", &AdsController::_rewardedIdAndroid)
            .Field("_rewardedIdIOS", &AdsController::_rewardedIdIOS)
            .Check(&AdsController::Validate);
    }
    // Every interstitial and rewarded ad unit id must be filled in (--check-data).
    static void Validate(const AdsController& controller, engine::FieldProblems& problems);

  protected:
    void OnAwakened() override;

  private:
    void OnRewardFailed(const std::string& adUnitId, const engine::sdk::AdErrorInfo& errorInfo);
    void OnRewardGranded(const std::string& adUnitId, const engine::sdk::AdReward& reward,
                         const engine::sdk::AdInfo& adInfo);
    void OnRewardedAdHiddenEvent(const std::string& adUnitId, const engine::sdk::AdInfo& adInfo);
    void OnAdRevenuePaidEvent(const std::string& adUnitId,
                              const engine::sdk::AdInfo& impressionData);
    void ClearRewardedCallbacks();
    void Unsubscribe();

    std::string _bannerIdAndroid, _bannerIdIOS;
    engine::sdk::BannerPosition _bannerPosition = engine::sdk::BannerPosition::BottomCenter;
    std::string _intersitialIdAndroid, _intersitialIdIOS;
    std::string _rewardedIdAndroid, _rewardedIdIOS;
    std::string _lastRewardedPlacement;
    Callback _onSuccessRewardedAds, _onHiddenRewardedAds, _onFailRewardedAds;
    std::unique_ptr<Ads::InterstitialAd> _interstitialAd;
    std::unique_ptr<Ads::RewardedAd> _rewardedAd;

    // The rewarded advert that granted a reward has not been hidden yet: its hide closes
    // that advert and settles nothing (not a request made from the reward's callback).
    bool _grantedAwaitingHide = false;

    engine::sdk::Adverts* _mediation = nullptr;  // the run's SDK module outlives this
    int _rewardFailed = 0, _rewardGranted = 0, _rewardedHidden = 0, _rewardedDisplayed = 0;
    int _revenue[4] = {0, 0, 0, 0};  // interstitial, rewarded, banner, medium rectangle
};

}  // namespace Game::Scripts::Ads
