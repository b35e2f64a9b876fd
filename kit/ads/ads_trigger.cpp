// Advert buttons from scene data: a click asks for the advert and raises the outcome's list.
#include "kit/ads/ads_trigger.h"

#include "engine/core/engine.h"
#include "engine/core/format.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_of.h"
#include "engine/platform/sdk/sdk_services.h"
#include "kit/ads/ads_controller.h"

namespace Game::Scripts::Ads {

// Turns clicks on a button into advert requests and the outcomes into scene events. Awake hooks
// the click and, for a rewarded trigger, lets the unit's readiness switch the button on and off.
// OnClick passes the request to AdsController, whose callbacks later set the button and raise one
// event list. Since those callbacks and listeners can outlive the trigger, they hold a Ref and
// check it before use. OnDestroy removes what Awake added.
void AdsTrigger::Awake() {
    _adButton = GetComponent<engine::Button>();
    if (_adButton == nullptr) {
        Debug::LogError("[ADS] AdsTrigger on '" + std::string(gameObject->Name()) +
                        "' needs a Button on the same object; it does nothing without one");
        return;
    }
    engine::Ref<AdsTrigger> self(this);
    _clickListener = _adButton->onClick.AddListener([self] {
        if (AdsTrigger* trigger = self.Get())
            trigger->OnClick();
    });
    if (_triggerType != AdsTriggerType::Rewarded)
        return;
    AdsController* ads = AdsController::Instance().Get();
    if (ads == nullptr || ads->RewardedAd() == nullptr)
        return;
    _readyListener = ads->RewardedAd()->RewardedReady.ValueChanged.AddListener([self](bool ready) {
        if (AdsTrigger* trigger = self.Get())
            trigger->SetInteractable(ready);
    });
}

void AdsTrigger::OnDestroy() {
    if (engine::Button* button = _adButton.Get())
        button->onClick.RemoveListener(_clickListener);
    // Zero means Awake attached no readiness listener, as for an interstitial trigger.
    if (_readyListener == 0)
        return;
    // Only an Instance stored earlier is read here: no search while objects go.
    AdsController* ads = AdsController::Instance().Get();
    // The controller may be destroyed before this trigger, and it releases its units then, so both
    // are checked again.
    if (ads != nullptr && ads->RewardedAd() != nullptr)
        ads->RewardedAd()->RewardedReady.ValueChanged.RemoveListener(_readyListener);
}

void AdsTrigger::SetInteractable(bool value) {
    if (engine::Button* button = _adButton.Get())
        button->interactable = value;
}

bool AdsTrigger::Interactable() const {
    const engine::Button* button = _adButton.Get();
    return button != nullptr && button->interactable;
}

void AdsTrigger::OnClick() {
    auto* sdk = GetEngine().GetModule<engine::sdk::SdkServices>();
    // Clicks made before the advert SDK has finished starting are dropped silently.
    if (sdk == nullptr || !sdk->GetAdverts().IsInitialized())
        return;
    Debug::Log(engine::Format("[ADS] Recieved intent to show '{0}' ad on '{1}'.",
                              engine::EnumName(_triggerType), _placement));
    AdsController* ads = AdsController::Instance().Get();
    if (ads == nullptr) {
        Debug::LogError("[ADS] AdsTrigger on '" + std::string(gameObject->Name()) +
                        "': the run has no AdsController (kit/kite_managers); nothing is shown");
        return;
    }
    if (_triggerType == AdsTriggerType::Intersitional) {
        ads->ShowInterstitial(_placement);
        // Raised as soon as the call returns, even when the purchase or pacing check meant no
        // advert was shown, so what the list continues with never waits on an interstitial.
        _onSuccessfulWatch.Invoke();
        return;
    }
    // Switched off before the request: a second click while waiting would replace the pending
    // callbacks.
    SetInteractable(false);
    // The trigger may be gone when the outcome arrives.
    engine::Ref<AdsTrigger> self(this);
    ads->ShowRewarded(
        _placement,
        [self] {
            if (AdsTrigger* t = self.Get()) {
                // After a reward only _loop decides, even if the next advert became ready
                // meanwhile.
                t->SetInteractable(t->_loop);
                t->_onSuccessfulWatch.Invoke();
            }
        },
        [self] {
            if (AdsTrigger* t = self.Get()) {
                // The click switched the button off, so Interactable is true here only if
                // something, such as the readiness listener, switched it on since. With _loop
                // false, that state is kept: on stays on, off stays off.
                t->SetInteractable(t->_loop || t->Interactable());
                t->_onSkippedWatch.Invoke();
            }
        },
        [self] {
            if (AdsTrigger* t = self.Get()) {
                t->SetInteractable(t->_loop || t->Interactable());
                t->_onFailedToLoad.Invoke();
            }
        });
}

}  // namespace Game::Scripts::Ads

CQ_REGISTER_COMPONENT(Game::Scripts::Ads::AdsTrigger)
