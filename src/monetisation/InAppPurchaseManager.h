#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/services/BillingTypes.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

// In-app billing: the product table, the store's price texts, purchases and their
// grants. Screens only ask billing to buy a product id; the grant lands in the
// preference store, where the screens find it the next time they look.
class InAppPurchaseManager : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  static const std::array<std::string, 6> allSkus;
  static constexpr std::string_view pricesArrayKey = "pricesArrayKey";
  // Purchases already granted, by order id and purchase token, kept between launches
  // so that no purchase is ever paid out twice.
  static constexpr std::string_view grantedPurchasesKey = "grantedPurchases";
  // The live manager; a second one (its scene loaded again) stands down, so each billing
  // event is handled once.
  static velmora::Ref<InAppPurchaseManager> instance;

  // The product records of the last successful inventory query.
  std::vector<velmora::ProductDetails> storeProducts;

  void start() override;

  void initQueryInventory();

  void billingSupportedEvent();
  void billingNotSupportedEvent(const std::string& error);
  void purchaseSucceededEvent(const velmora::Purchase& purchase);
  void purchaseFailedEvent(const std::string& error, int response);
  void queryInventorySucceededEvent(const std::vector<velmora::Purchase>& purchases,
                                    const std::vector<velmora::ProductDetails>& skus);
  void queryInventoryFailedEvent(const std::string& error);
  void consumePurchaseSucceededEvent(const velmora::Purchase& purchase);
  void consumePurchaseFailedEvent(const std::string& error);

  // The product's index in allSkus, or -1 for an id outside the table.
  static int skuIndex(std::string_view productId);
  bool granted(const velmora::Purchase& purchase) const;

 private:
  // Pays out a product of the table unless that very purchase was paid out before.
  // False for an id outside the table.
  bool grant(const velmora::Purchase& purchase);
  void reward(int sku);
};
