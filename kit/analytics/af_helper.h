// AFHelper: the kit's side of the attribution SDK, a scene manager (Singleton). When it
// wakes it starts the SDK with the build's AFSettings asset: debug switch, developer key and
// app id, itself as conversion-data listener, the purchase connector (sandbox, automatic
// revenue logging of subscriptions and in-app purchases, validation notices), then start.
// It sends the kit's attribution events; conversion data is only passed to the SDK's log.
// One game second after start-up it joins the advert revenue connector: every paid
// impression of the mediation SDK (rewarded, interstitial, banner, medium rectangle) is
// forwarded as attribution ad revenue.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/platform/sdk/adverts.h"
#include "engine/platform/sdk/attribution.h"
#include "engine/platform/sdk/game_analytics.h"
#include "kit/analytics/store_product.h"
#include "kit/utils/singleton.h"

namespace Game::Scripts::Analytics {

class AFHelper : public Utils::Singleton<AFHelper>, public engine::sdk::ConversionDataListener {
  public:
    static constexpr std::string_view RegisterEvent = "af_complete_registration";
    static constexpr std::string_view LoginEvent = "af_login";
    static constexpr std::string_view RegisterArg = "af_registration_method";
    static constexpr std::string_view Status = "status";
    static constexpr std::string_view CheckoutInit = "af_initiated_checkout";
    static constexpr std::string_view Purchase = "af_purchase";
    static constexpr std::string_view FirstPurchase = "first_purchase";
    static constexpr std::string_view Details = "af_content_view";
    static constexpr std::string_view RevenueArg = "af_revenue";
    static constexpr std::string_view PriceArg = "af_price";
    static constexpr std::string_view ContentArg = "af_content";
    static constexpr std::string_view ContentIdArg = "af_content_id";
    static constexpr std::string_view ContentTypeArg = "af_content_type";
    static constexpr std::string_view CurrencyArg = "af_currency";
    static constexpr std::string_view QuantityArg = "af_quantity";
    static constexpr std::string_view OrderIdArg = "af_order_id";
    static constexpr std::string_view ReceiptIdArg = "af_receipt_id";
    static constexpr std::string_view Search = "af_search";
    static constexpr std::string_view ListView = "af_list_view";
    static constexpr std::string_view AddToWishlist = "af_add_to_wishlist";
    static constexpr std::string_view AddToCart = "af_add_to_cart";
    static constexpr std::string_view RemoveFromCart = "remove_from_cart";

    // The store's product list, set by the purchase layer: the product with that id, or
    // null when the store has none.
    std::function<const StoreProduct*(std::string_view productId)> productLookup;

    void SendDesignEvent(std::string_view key);
    void SendPurchaseEvent(const StoreProduct& product, bool isFirstBuy);
    void SendCheckoutInitializedEvent(std::string_view contentId);
    void SendRegistrationCompleteEvent(std::string_view providerId);
    void SendLoginCompleteEvent();
    void SendProgressionEvent(std::string_view key, engine::sdk::ProgressionStatus status);

    // Forwards one paid advert impression to the attribution SDK.
    void OnAdRevenuePaidEvent(const std::string& adUnitId, const engine::sdk::AdInfo& adInfo);

    void onConversionDataSuccess(const std::string& conversionData) override;
    void onConversionDataFail(const std::string& error) override;
    void onAppOpenAttribution(const std::string& attributionData) override;
    void onAppOpenAttributionFailure(const std::string& error) override;

    void OnDestroy() override;

    static void Reflect(engine::Reflector<AFHelper>& r) {
        r.Field("_afSettings", &AFHelper::_afSettings)
            .Check(&AFHelper::Validate)
            .CheckNames(&AFHelper::CheckSettingsName);
    }
    // The settings asset must be named, and (--check-data) be an AFSettings asset: without
    // it attribution does not start.
    static void Validate(const AFHelper& helper, engine::FieldProblems& problems);
    static void CheckSettingsName(const AFHelper& helper, const engine::AssetNameCheck& names,
                                  engine::FieldProblems& problems);

  protected:
    void OnAwakened() override;

  private:
    static const engine::sdk::EventValues _emptyDict;
    // The data asset holding the attribution settings (scene data may name another).
    std::string _afSettings = "AFSettings";

    engine::sdk::Attribution* Sdk(std::string_view caller) const;
    engine::Routine ConnectAdRevenue();
    void DisconnectAdRevenue();

    engine::sdk::Adverts* _adRevenueSource = nullptr;  // the run's SDK module outlives this
    int _adRevenueListeners[4] = {0, 0, 0, 0};         // rewarded, interstitial, banner, mrec
    void Send(std::string_view eventName, const engine::sdk::EventValues& values) const;
};

}  // namespace Game::Scripts::Analytics
