// Advert start-up, the interstitial gate, the rewarded request and its outcome, and the
// advert revenue report.
#include "kit/ads/ads_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/platform/sdk/sdk_services.h"
#include "kit/ads/inter_timer.h"
#include "kit/analytics/ga_helper.h"
#include "kit/data/ads_prefs.h"
#include "kit/utils/utils.h"

namespace Game::Scripts::Ads {

using engine::sdk::AdErrorInfo;
using engine::sdk::AdInfo;
using engine::sdk::AdReward;

namespace {
// The ad unit id of the build platform, or empty with an error naming the settings to fill.
std::string UnitIdFor(const char* what, const std::string& android, const std::string& ios,
                      const char* androidField, const char* iosField) {
    // An empty id is logged here and still returned; OnAwakened takes it as the sign to make no
    // unit, so one blank setting stops one advert format and not the whole start-up.
    std::string id = Utils::Utils::PlatformDefinedValue(android, ios, std::string());
    if (id.empty())
        Debug::LogError(std::string("[ADS] AdsController: the ") + what +
                        " ad unit id of this build platform is empty; fill " + androidField +
                        " (Android) and " + iosField +
                        " (iOS) on the AdsController of kit/kite_managers. No " + what +
                        " adverts in this run.");
    return id;
}
}  // namespace

// Checks the ids of both platforms whatever the build, while UnitIdFor looks only at the id picked
// for the running one. With just the two Android ids filled in, this adds two problems, one for
// each iOS field. The banner ids are not checked.
void AdsController::Validate(const AdsController& controller, engine::FieldProblems& problems) {
    auto need = [&](const std::string& value, const char* field, const char* what) {
        if (value.empty())
            problems.Add(
                field, std::string("is empty; give the ") + what + " ad unit id of that platform");
    };
    need(controller._intersitialIdAndroid, "_intersitialIdAndroid", "interstitial");
    need(controller._intersitialIdIOS, "_intersitialIdIOS", "interstitial");
    need(controller._rewardedIdAndroid, "_rewardedIdAndroid", "rewarded");
    need(controller._rewardedIdIOS, "_rewardedIdIOS", "rewarded");
}

// Order matters here: the mediation pointer comes first, since the units and the listeners are
// built on it. Leaving early without SDK services keeps that pointer null, which later makes both
// show methods log and return, and Unsubscribe do nothing.
void AdsController::OnAwakened() {
    Singleton<AdsController>::OnAwakened();
    Debug::Log("[ADS] Initialization called.");
    auto* sdk = GetEngine().GetModule<engine::sdk::SdkServices>();
    if (sdk == nullptr) {
        Debug::LogError(
            "[ADS] AdsController: the run has no outside SDKs (engine::sdk::SdkServices); "
            "no adverts in this run");
        return;
    }
    _mediation = &sdk->GetAdverts();
    _mediation->Initialize();
    sdk->GetGameAnalytics().SubscribeAdImpressions(*_mediation);

    std::string interstitialId = UnitIdFor("interstitial", _intersitialIdAndroid, _intersitialIdIOS,
                                           "_intersitialIdAndroid", "_intersitialIdIOS");
    // The two units are independent: without an interstitial id the pointer stays null and
    // ShowInterstitial refuses, while the rewarded unit below is still made.
    if (!interstitialId.empty())
        _interstitialAd = std::make_unique<Ads::InterstitialAd>(*_mediation, interstitialId);
    std::string rewardedId = UnitIdFor("rewarded", _rewardedIdAndroid, _rewardedIdIOS,
                                       "_rewardedIdAndroid", "_rewardedIdIOS");
    if (!rewardedId.empty())
        _rewardedAd = std::make_unique<Ads::RewardedAd>(*_mediation, rewardedId);

    engine::sdk::Adverts& m = *_mediation;
    // Each AddListener result is kept because Unsubscribe needs it to remove that same listener.
    // The lambdas hold a bare this, so none of them may stay registered once the controller is
    // gone.
    _rewardFailed = m.rewarded.loadFailed.AddListener(
        [this](const std::string& unit, const AdErrorInfo& error) { OnRewardFailed(unit, error); });
    _rewardGranted = m.rewarded.receivedReward.AddListener(
        [this](const std::string& unit, const AdReward& reward, const AdInfo& info) {
            OnRewardGranded(unit, reward, info);
        });
    _rewardedHidden =
        m.rewarded.hidden.AddListener([this](const std::string& unit, const AdInfo& info) {
            OnRewardedAdHiddenEvent(unit, info);
        });
    // A new advert on screen: the granted one was closed, whether or not its hide came.
    _rewardedDisplayed = m.rewarded.displayed.AddListener(
        [this](const std::string&, const AdInfo&) { _grantedAwaitingHide = false; });
    // One handler serves all four formats, banner and medium rectangle included, although this
    // class makes no unit for those two. The index used for each signal below must match the one
    // Unsubscribe removes it with.
    auto revenue = [this](const std::string& unit, const AdInfo& info) {
        OnAdRevenuePaidEvent(unit, info);
    };
    _revenue[0] = m.interstitial.revenuePaid.AddListener(revenue);
    _revenue[1] = m.rewarded.revenuePaid.AddListener(revenue);
    _revenue[2] = m.banner.revenuePaid.AddListener(revenue);
    _revenue[3] = m.mrec.revenuePaid.AddListener(revenue);
}

// Listeners go first, so no SDK event can reach the controller while its units are being released.
void AdsController::OnDestroy() {
    Unsubscribe();
    _interstitialAd.reset();
    _rewardedAd.reset();
}

// Clearing the pointer at the end makes a second call return at once, and also sends any later
// show request down the logged refusal path. A listener added in OnAwakened needs its matching
// removal here.
void AdsController::Unsubscribe() {
    if (_mediation == nullptr)
        return;
    engine::sdk::Adverts& m = *_mediation;
    m.rewarded.loadFailed.RemoveListener(_rewardFailed);
    m.rewarded.receivedReward.RemoveListener(_rewardGranted);
    m.rewarded.hidden.RemoveListener(_rewardedHidden);
    m.rewarded.displayed.RemoveListener(_rewardedDisplayed);
    m.interstitial.revenuePaid.RemoveListener(_revenue[0]);
    m.rewarded.revenuePaid.RemoveListener(_revenue[1]);
    m.banner.revenuePaid.RemoveListener(_revenue[2]);
    m.mrec.revenuePaid.RemoveListener(_revenue[3]);
    _mediation = nullptr;
}

void AdsController::ShowInterstitial(std::string_view /*placement*/) {
    // A purchase or the pacing timer turns the request away without a log line, as this is normal
    // play and not an error. The timer is asked only when remove-ads is not owned.
    if (Data::AdsPrefs::NoAdsPurchased() || !InterTimer::ShowInter())
        return;
    if (_mediation == nullptr || _interstitialAd == nullptr) {
        Debug::LogError(
            "[ADS] AdsController.ShowInterstitial: no interstitial unit in this run (see the "
            "start-up error); nothing is shown");
        return;
    }
    if (!_interstitialAd->IsReady())
        _interstitialAd->Load();
    // Reached only when a show request really follows, so a call turned away above does not start
    // this cooldown. A granted reward makes the same call in OnRewardGranded.
    InterTimer::ActivateCooldownAfterReward();
    _mediation->ShowInterstitial(_interstitialAd->UnitId, {}, {});
}

void AdsController::ShowRewarded(std::string_view placement, Callback onSuccess, Callback onHidden,
                                 Callback onFailed) {
    // Storing the new callbacks drops those of a request still pending without running them. All
    // three are replaced together, so outcomes of two requests never mix.
    _onSuccessRewardedAds = std::move(onSuccess);
    _onHiddenRewardedAds = std::move(onHidden);
    _onFailRewardedAds = std::move(onFailed);
    if (_mediation == nullptr || _rewardedAd == nullptr) {
        Debug::LogError(
            "[ADS] AdsController.ShowRewarded: no rewarded unit in this run (see the start-up "
            "error); the request for '" +
            std::string(placement) + "' can get no answer");
        return;
    }
    // A unit that is not ready is asked to load first; if that load fails, the answer comes
    // through OnRewardFailed and not from this call.
    if (!_rewardedAd->IsReady())
        _rewardedAd->Load();
    Analytics::GAHelper::InitCheck();
    Analytics::GAHelper::SendDesignEvent("ad_rewarded_shown:" + std::string(placement));
    // The view is copied into a string, as the caller's text need not live until the reward event,
    // which carries no placement of its own. For "SkipLevel" the event sent above is
    // "ad_rewarded_shown:SkipLevel".
    _lastRewardedPlacement = std::string(placement);
    _mediation->ShowRewardedAd(_rewardedAd->UnitId, {}, {});
}

// Emptying all three at once is what keeps an advert to a single outcome: after one has been
// taken, the others find nothing to run. It also turns RewardedPending false.
void AdsController::ClearRewardedCallbacks() {
    _onSuccessRewardedAds = nullptr;
    _onHiddenRewardedAds = nullptr;
    _onFailRewardedAds = nullptr;
}

// Each outcome takes the callbacks out before running one, so a callback that asks for a new
// advert keeps that request's callbacks, and the hide of the advert that was just granted
// does not settle that new request.

void AdsController::OnRewardGranded(const std::string& /*adUnitId*/, const AdReward& /*reward*/,
                                    const AdInfo& /*adInfo*/) {
    // A moved-from std::function is left in an unspecified state, so the clear that follows is
    // needed even for the one just taken.
    Callback onSuccess = std::move(_onSuccessRewardedAds);
    ClearRewardedCallbacks();
    // Set before the callback runs, so that whatever the callback starts already sees the granted
    // advert as waiting for its hide.
    _grantedAwaitingHide = true;
    if (onSuccess)
        onSuccess();
    Analytics::GAHelper::InitCheck();
    Analytics::GAHelper::SendDesignEvent("ad_rewarded_completed:" + _lastRewardedPlacement);
    Debug::Log("[ADS] Ad reward granted");
    InterTimer::ActivateCooldownAfterReward();
}

void AdsController::OnRewardedAdHiddenEvent(const std::string& /*adUnitId*/,
                                            const AdInfo& /*adInfo*/) {
    // Reward then hide: the flag is true, so this hide only resets it and onHidden stays silent.
    // Hide without a reward: the flag is false and onHidden runs. If the hide of a granted advert
    // never comes, the displayed listener resets the flag when the next advert appears, so that
    // one's hide counts again.
    if (_grantedAwaitingHide) {
        _grantedAwaitingHide = false;
        return;
    }
    Callback onHidden = std::move(_onHiddenRewardedAds);
    ClearRewardedCallbacks();
    if (onHidden)
        onHidden();
}

// Listens to every rewarded load failure the SDK reports, so it can run with no request pending;
// then no callback is called, but the error is still logged. The hide flag is left alone, since a
// failed load closes no advert.
void AdsController::OnRewardFailed(const std::string& adUnitId, const AdErrorInfo& errorInfo) {
    Callback onFailed = std::move(_onFailRewardedAds);
    ClearRewardedCallbacks();
    if (onFailed)
        onFailed();
    Debug::LogError("[ADS] Rewarded ads failed! " + adUnitId + ". " + errorInfo.ToString());
}

void AdsController::OnAdRevenuePaidEvent(const std::string& /*adUnitId*/,
                                         const AdInfo& impressionData) {
    // App analytics belongs to the services module and not to the mediation object kept in
    // _mediation, so the module is looked up for each impression.
    auto* sdk = GetEngine().GetModule<engine::sdk::SdkServices>();
    if (sdk == nullptr)
        return;
    engine::sdk::OrderedJson parameters = engine::sdk::OrderedJson::object();
    parameters["ad_platform"] = engine::sdk::kMediationPlatformName;
    parameters["ad_source"] = impressionData.networkName;
    parameters["ad_unit_name"] = impressionData.adUnitIdentifier;
    parameters["ad_format"] = engine::sdk::NameOf(impressionData.adFormat);
    parameters["value"] = impressionData.revenue;
    parameters["currency"] = "USD";
    sdk->GetAppAnalytics().LogEvent("ad_impression", parameters);
}

}  // namespace Game::Scripts::Ads

CQ_REGISTER_COMPONENT(Game::Scripts::Ads::AdsController)
