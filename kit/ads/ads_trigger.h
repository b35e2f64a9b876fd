// AdsTrigger: an advert button set up in scene data. A click (once the mediation SDK has
// started) asks for an interstitial, and says it was watched at once whether or not one was
// shown, or for a rewarded advert: the button waits switched off for the outcome, then raises
// its list for a watched, skipped or failed advert and comes back on if _loop (a watched one
// leaves it off otherwise).
//
//   {"type": "AdsTrigger", "_placement": "RV_Shop", "_triggerType": "Rewarded", "_loop": false,
//    "_onSuccessfulWatch": [{"target": "shop", "component": "Shop", "method": "GiveCoins"}]}
#pragma once

#include <string>
#include <utility>

#include "engine/core/behaviour.h"
#include "engine/core/event.h"
#include "engine/core/reflection.h"
#include "engine/ui/button.h"

namespace Game::Scripts::Ads {

enum class AdsTriggerType { Intersitional = 0, Rewarded = 1 };

}  // namespace Game::Scripts::Ads

template <>
struct engine::EnumNames<Game::Scripts::Ads::AdsTriggerType> {
    static constexpr std::pair<Game::Scripts::Ads::AdsTriggerType, const char*> values[] = {
        {Game::Scripts::Ads::AdsTriggerType::Intersitional, "Intersitional"},
        {Game::Scripts::Ads::AdsTriggerType::Rewarded, "Rewarded"},
    };
};

namespace Game::Scripts::Ads {

class AdsTrigger : public engine::Behaviour {
  public:
    engine::Event<>& OnSuccessfulWatch() { return _onSuccessfulWatch; }
    AdsTriggerType TriggerType() const { return _triggerType; }

    void Awake() override;
    void OnDestroy() override;

    static void Reflect(engine::Reflector<AdsTrigger>& r) {
        r.Field("_placement", &AdsTrigger::_placement)
            .Field("_triggerType", &AdsTrigger::_triggerType)
            .Field("_onSuccessfulWatch", &AdsTrigger::_onSuccessfulWatch)
            .Field("_loop", &AdsTrigger::_loop)
            .Field("_onSkippedWatch", &AdsTrigger::_onSkippedWatch)
            .Field("_onFailedToLoad", &AdsTrigger::_onFailedToLoad);
    }

  private:
    void OnClick();
    void SetInteractable(bool value);
    bool Interactable() const;

    std::string _placement;
    AdsTriggerType _triggerType = AdsTriggerType::Intersitional;
    engine::Event<> _onSuccessfulWatch;
    bool _loop = true;
    engine::Event<> _onSkippedWatch;
    engine::Event<> _onFailedToLoad;
    engine::Ref<engine::Button> _adButton;
    int _clickListener = 0;
    int _readyListener = 0;
};

}  // namespace Game::Scripts::Ads
