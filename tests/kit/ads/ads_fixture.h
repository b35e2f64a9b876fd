// The kit's managers as every run has them (kit/kite_managers, with the build's ad unit ids)
// on the scripted advert SDK, and what the callbacks of rewarded requests did.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "engine/data/scene_builder.h"
#include "kit/ads/ads_controller.h"
#include "kit/ads/inter_timer.h"
#include "kit/kit_fixture.h"

namespace adstest {

using engine::sdk::AdEventKind;
using engine::sdk::AdFormat;
using engine::sdk::TestAdverts;
using Game::Scripts::Ads::AdsController;
using Game::Scripts::Ads::InterTimer;
using Strings = std::vector<std::string>;

class AdsTest : public kittest::KitTest {
  protected:
    // Script() sets the SDK up before the managers start.
    void SetUp() override {
        Script();
        managers = engine::SceneBuilder::InstantiatePrefab(engine, "kit/kite_managers");
        ads = AdsController::Instance().Get();
        ASSERT_NE(ads, nullptr);
    }
    virtual void Script() {}

    TestAdverts& Mediation() { return *sdk.adverts; }
    const std::string& RewardedUnit() const { return ads->RewardedAd()->UnitId; }
    const std::string& InterstitialUnit() const { return ads->InterstitialAd()->UnitId; }

    // How many times the SDK was asked for CALL ("ShowInterstitial", "LoadRewardedAd", ...).
    long Calls(const char* call) const {
        Strings calls = sdk.Calls("adverts");
        return std::count(calls.begin(), calls.end(), call);
    }

    // A rewarded request whose callbacks write "<tag> success|hidden|failed" to outcomes.
    void RequestRewarded(const std::string& placement, const std::string& tag = "") {
        std::string prefix = tag.empty() ? "" : tag + " ";
        ads->ShowRewarded(
            placement, [this, prefix] { outcomes.push_back(prefix + "success"); },
            [this, prefix] { outcomes.push_back(prefix + "hidden"); },
            [this, prefix] { outcomes.push_back(prefix + "failed"); });
    }

    // Asks for an interstitial, lets the SDK answer, and says whether one was shown.
    bool InterstitialShows() {
        const long before = Calls("ShowInterstitial");
        ads->ShowInterstitial("Restart");
        engine.Step();
        return Calls("ShowInterstitial") > before;
    }

    engine::GameObject* managers = nullptr;
    AdsController* ads = nullptr;
    Strings outcomes;
};

}  // namespace adstest
