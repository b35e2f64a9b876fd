// What the attribution events need to know of a store product: the purchase layer fills
// one from the store purchasing library's product (and its transaction, for purchases).
#pragma once

#include <optional>
#include <string>

namespace Game::Scripts::Analytics {

struct StoreProduct {
    std::string id;             // the store product identifier
    double localizedPrice = 0;  // in the store's currency
    std::string localizedTitle;
    std::string isoCurrencyCode;           // of the localised price
    std::string transactionId;             // purchases only
    std::string receipt;                   // purchases only
    std::optional<double> payoutQuantity;  // when the product definition has a payout
};

}  // namespace Game::Scripts::Analytics
