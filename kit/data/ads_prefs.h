// AdsPrefs: the stored remove-ads entitlement ("no_ads_purchased", 1/0) and the end of a
// timed remove-ads period ("no_ads_expires", local time as "yyyy.MM.dd HH.mm.ss").
#pragma once

#include <string_view>

#include "kit/utils/kite_services.h"

namespace Game::Scripts::Data {

class AdsPrefs {
  public:
    using TimeSpan = Kite::LocalDateTime::duration;

    static bool NoAdsPurchased();
    static void SetNoAdsPurchased(bool value);

    // Whether an expiry is stored at all, passed or not.
    static bool HasTimedNoAds();
    // The stored expiry moment; now when absent or unreadable.
    static Kite::LocalDateTime GetTimedNoAdsExpiresIn();
    // The stored expiry is strictly later than now.
    static bool TimedNoAdsIsValid();
    // Extends a running period by TIMESPAN, or starts one from now when none runs.
    static void ExpandTimedNoAds(TimeSpan timeSpan);
    static void RemoveTimedNoAdsInfo();

  private:
    static constexpr std::string_view _keyNoAdsPurchased = "no_ads_purchased";
    static constexpr std::string_view _keyTempNoAdsExpires = "no_ads_expires";
};

}  // namespace Game::Scripts::Data
