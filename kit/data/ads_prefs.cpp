// The remove-ads flag and the timed remove-ads period in the store.
#include "kit/data/ads_prefs.h"

#include "kit/data/prefs.h"

namespace Game::Scripts::Data {

// Two independent entries are kept through Prefs: a purchased flag and the end of a timed period.
// Neither affects the other, so code deciding whether adverts are off has to ask both
// NoAdsPurchased and TimedNoAdsIsValid. A passed end time stays stored until it is extended or
// removed.
bool AdsPrefs::NoAdsPurchased() {
    return Prefs::GetInt(_keyNoAdsPurchased, 0) == 1;
}

void AdsPrefs::SetNoAdsPurchased(bool value) {
    Prefs::SetInt(_keyNoAdsPurchased, value ? 1 : 0);
}

bool AdsPrefs::HasTimedNoAds() {
    return Prefs::HasKey(_keyTempNoAdsExpires);
}

Kite::LocalDateTime AdsPrefs::GetTimedNoAdsExpiresIn() {
    return Prefs::GetDateTime(_keyTempNoAdsExpires, Prefs::TimeTemplate, Kite::Services::Now());
}

bool AdsPrefs::TimedNoAdsIsValid() {
    // One clock reading serves as both default and comparison, so an absent or unreadable expiry
    // equals now and counts as not valid.
    Kite::LocalDateTime now = Kite::Services::Now();
    return Prefs::GetDateTime(_keyTempNoAdsExpires, Prefs::TimeTemplate, now) > now;
}

void AdsPrefs::ExpandTimedNoAds(TimeSpan timeSpan) {
    Kite::LocalDateTime now = Kite::Services::Now();
    Kite::LocalDateTime expiry = Prefs::GetDateTime(_keyTempNoAdsExpires, Prefs::TimeTemplate, now);
    // With two hours left, adding one hour ends the period three hours from now. An end already
    // passed is ignored, so the same call then gives one full hour.
    Kite::LocalDateTime start = expiry > now ? expiry : now;
    Prefs::SetDateTime(_keyTempNoAdsExpires, Prefs::TimeTemplate, start + timeSpan);
}

void AdsPrefs::RemoveTimedNoAdsInfo() {
    Prefs::DeleteKey(_keyTempNoAdsExpires);
}

}  // namespace Game::Scripts::Data
