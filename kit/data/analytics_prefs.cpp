// One-time analytics flags and purchase counts in the store.
#include "kit/data/analytics_prefs.h"

#include "engine/core/format.h"
#include "kit/data/prefs.h"

namespace Game::Scripts::Data {

bool AnalyticsPrefs::HasFirstLaunch() {
    return Prefs::GetInt(_keyFirstLaunch, 0) == 1;
}
void AnalyticsPrefs::SetHasFirstLaunch(bool value) {
    Prefs::SetInt(_keyFirstLaunch, value ? 1 : 0);
}
bool AnalyticsPrefs::HasFirstCheckout() {
    return Prefs::GetInt(_keyFirstCheckout, 0) == 1;
}
void AnalyticsPrefs::SetHasFirstCheckout(bool value) {
    Prefs::SetInt(_keyFirstCheckout, value ? 1 : 0);
}
bool AnalyticsPrefs::HasFirstPurchase() {
    return Prefs::GetInt(_keyFirstPurchase, 0) == 1;
}
void AnalyticsPrefs::SetHasFirstPurchase(bool value) {
    Prefs::SetInt(_keyFirstPurchase, value ? 1 : 0);
}

// The product id is an argument of the format, never part of the pattern.
int AnalyticsPrefs::GetPurchaseCount(std::string_view productId) {
    return Prefs::GetInt(engine::Format(_keyPurchaseCount, productId), 0);
}
void AnalyticsPrefs::SetPurchaseCount(std::string_view productId, int count) {
    Prefs::SetInt(engine::Format(_keyPurchaseCount, productId), count);
}

}  // namespace Game::Scripts::Data
