// AnalyticsPrefs: the stored one-time analytics flags (1/0 integers) and the per-product
// purchase counts.
#pragma once

#include <string_view>

namespace Game::Scripts::Data {

// Static accessors over stored integers, where a flag is true only if the value is exactly 1 and
// an absent key reads as false or as a count of 0. Counts are set whole: to add a purchase, the
// caller reads the count and writes back one more.
class AnalyticsPrefs {
  public:
    static bool HasFirstLaunch();
    static void SetHasFirstLaunch(bool value);
    static bool HasFirstCheckout();
    static void SetHasFirstCheckout(bool value);
    static bool HasFirstPurchase();
    static void SetHasFirstPurchase(bool value);

    static int GetPurchaseCount(std::string_view productId);
    static void SetPurchaseCount(std::string_view productId, int count);

  private:
    static constexpr std::string_view _keyFirstLaunch = "analytics_first_launch";
    static constexpr std::string_view _keyFirstCheckout = "analytics_first_checkout";
    static constexpr std::string_view _keyFirstPurchase = "analytics_first_purchase";
    // The product id fills {0}, so "coins" is counted under "analytics_purchase_count_coins".
    // Changing the pattern would leave existing counts behind under their old keys.
    static constexpr std::string_view _keyPurchaseCount = "analytics_purchase_count_{0}";
};

}  // namespace Game::Scripts::Data
