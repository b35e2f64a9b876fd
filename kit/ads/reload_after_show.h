// ReloadAfterShow: what keeps a full-screen ad unit loaded: after each hide and each failure
// to display of UNIT, RELOAD runs, so a fresh advert waits after every show. It leaves the
// SDK's events when it goes.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/sdk/adverts.h"

namespace Game::Scripts::Ads {

class ReloadAfterShow {
  public:
    // EVENTS must outlive this (the SDK module outlives every scene object).
    ReloadAfterShow(engine::sdk::FullScreenAdEvents& events, const std::string& unit,
                    std::function<void()> reload);
    ~ReloadAfterShow();
    ReloadAfterShow(const ReloadAfterShow&) = delete;
    ReloadAfterShow& operator=(const ReloadAfterShow&) = delete;

  private:
    engine::sdk::FullScreenAdEvents& _events;
    int _displayFailed = 0, _hidden = 0;
};

}  // namespace Game::Scripts::Ads
