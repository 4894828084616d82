#pragma once

#include <string>

namespace velmora {

// An owned purchase. The order id and the purchase token are unique per purchase, so a
// purchase can be granted exactly once by its order id.
struct Purchase {
  std::string productId;
  std::string orderId;
  std::string purchaseToken;
};

// A product of the store's catalogue with its price as the store shows it to this player.
struct ProductDetails {
  std::string productId;
  std::string price;  // localised, with its currency sign: "$0.99", "0,99 €"
  std::string title;
};

// Response codes of failed billing operations, as the billing library numbers them.
namespace billingResponse {
inline constexpr int kUserCanceled = 1;
inline constexpr int kBillingUnavailable = 3;
inline constexpr int kItemUnavailable = 4;
inline constexpr int kDeveloperError = 5;
inline constexpr int kError = 6;
inline constexpr int kItemAlreadyOwned = 7;
inline constexpr int kItemNotOwned = 8;
inline constexpr int kVerificationFailed = -1003;
}  // namespace billingResponse

}  // namespace velmora
