// BannerAd: one banner of an ad unit, made and shown at a screen position with a white
// background and auto-refresh; OnLoad tells its listeners whether it is up. This game never
// makes one; the kit keeps it for games that do. Plain class; it leaves the SDK's events when
// it goes.
#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/platform/sdk/adverts.h"

namespace Game::Scripts::Ads {

class BannerAd {
  public:
    // MEDIATION must outlive this (the SDK module outlives every scene object).
    BannerAd(engine::sdk::Adverts& mediation, std::string unitId,
             engine::sdk::BannerPosition bannerPosition);
    ~BannerAd();
    BannerAd(const BannerAd&) = delete;
    BannerAd& operator=(const BannerAd&) = delete;

    void ShowBanner(engine::sdk::BannerPosition bannerPosition);
    void Stop();

    bool IsShown() const { return _isShown; }
    engine::Event<bool> OnLoad;

  private:
    void OnLoaded();
    void OnLoadFailed(const engine::sdk::AdErrorInfo& error);
    // Tells OnLoad's listeners, if it has any.
    void Report(bool shown);

    engine::sdk::Adverts& _mediation;
    engine::sdk::BannerPosition _bannerPosition;
    bool _isShown = false;
    std::string _unitId;
    int _listeners[6] = {0, 0, 0, 0, 0, 0};
};

}  // namespace Game::Scripts::Ads
