#pragma once

#include "platform/services/BillingPlugin.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {

class Log;
class ServiceQueue;
class Trace;
struct ServiceSettings;

// Billing in test mode: a store catalogue with price texts, purchases that stay owned
// until consumed, and every answer after the answer delay. Like the store it refuses a
// product it does not sell, a product already owned, and a second purchase while one is
// open. A public key that is not base64 makes billing unsupported; a valid key other than
// the configured one makes every purchase fail its signature check.
class SandboxBillingPlugin final : public BillingPlugin {
 public:
  struct Failure {
    std::string error;
    int response = billingResponse::kError;
  };

  SandboxBillingPlugin(Trace& trace, Log& log, ServiceQueue& queue, const ServiceSettings& settings);

  void init(const std::string& publicKey) override;
  void queryInventory(const std::vector<std::string>& productIds) override;
  void purchase(const std::string& productId) override;
  void consume(const std::string& productId) override;
  void consume(const Purchase& purchase) override;

  Event<>& billingSupported() override { return supported_; }
  Event<const std::string&>& billingNotSupported() override { return notSupported_; }
  Event<const Purchase&>& purchaseSucceeded() override { return purchaseSucceeded_; }
  Event<const std::string&, int>& purchaseFailed() override { return purchaseFailed_; }
  Event<const std::vector<Purchase>&, const std::vector<ProductDetails>&>& queryInventorySucceeded() override {
    return querySucceeded_;
  }
  Event<const std::string&>& queryInventoryFailed() override { return queryFailed_; }
  Event<const Purchase&>& consumePurchaseSucceeded() override { return consumeSucceeded_; }
  Event<const std::string&>& consumePurchaseFailed() override { return consumeFailed_; }

  // Steering. The "next" settings apply to one operation each.
  void setCatalogue(std::vector<ProductDetails> products) { catalogue_ = std::move(products); }
  void setProduct(ProductDetails product);  // adds it, or changes its price and title
  void setBillingAvailableOnDevice(bool available) { deviceSupports_ = available; }
  void failNextPurchase(std::string error = "User canceled.", int response = billingResponse::kUserCanceled);
  // The next purchase goes through again (takes back a failNextPurchase not yet used).
  void succeedNextPurchase() { nextPurchaseFailure_.reset(); }
  void failNextInventoryQuery(std::string error = "Error refreshing inventory (querying owned items).");
  void failNextConsume(std::string error = "Error consuming purchase.");
  // An owned purchase as left by an earlier run of the game (it was never consumed).
  Purchase addOwned(const std::string& productId);
  // The same, for a purchase whose order id and token were kept from an earlier run: it
  // comes back as it was, and uses no order number of this run.
  void restoreOwned(Purchase purchase) { owned_.push_back(std::move(purchase)); }
  // Where order numbers go on from (an account carried over from an earlier run).
  void setNextOrderNumber(int next) { nextOrder_ = next; }

  // A store's server records a purchase, a consumption and the order number before the
  // app hears of them. The keeper is that record: it is called with the account as it
  // now stands (accountOwned(), nextOrderNumber()) before each purchase or consumption is
  // answered, and a purchase it cannot record fails instead of being delivered.
  using Keeper = std::function<bool(std::string& error)>;
  void setKeeper(Keeper keeper) { keeper_ = std::move(keeper); }
  // What the account owns: the purchases not consumed, and those whose consumption is
  // asked for but not yet answered (until then a restart would still find them owned).
  std::vector<Purchase> accountOwned() const;
  // The number in an order id this sandbox made ("GPA.SANDBOX-00042" is 42), or nothing.
  static std::optional<int> orderNumberOf(std::string_view orderId);

  // Queries.
  bool ready() const { return ready_; }
  const std::vector<ProductDetails>& catalogue() const { return catalogue_; }
  const std::vector<Purchase>& ownedPurchases() const { return owned_; }
  bool owns(std::string_view productId) const;
  // Every purchase completed here, consumed or not, in order.
  const std::vector<Purchase>& completedPurchases() const { return completed_; }
  // The number the next order id gets; an App that keeps the game's store between runs
  // carries it over (ServiceSettings::billingFirstOrderNumber), so order ids stay unique.
  // At kOrderNumbersUsedUp the account can make no more purchases.
  int nextOrderNumber() const { return nextOrder_; }
  static constexpr int kOrderNumbersUsedUp = 2147483647;

  static bool isBase64(std::string_view text);

 private:
  const ProductDetails* product(std::string_view productId) const;
  Purchase newPurchase(const std::string& productId);
  void consumeOwned(std::vector<Purchase>::iterator it, const std::string& label);
  bool keep(std::string& error);
  void traceBilling(std::string_view field, std::string_view what, std::string_view product,
                    std::string_view detail = {});

  Trace& trace_;
  Log& log_;
  ServiceQueue& queue_;
  double delay_;
  std::string configuredKey_;
  std::vector<ProductDetails> catalogue_;
  std::vector<Purchase> owned_;
  std::vector<Purchase> completed_;
  std::vector<Purchase> consuming_;  // consumed, the answer not yet given
  Keeper keeper_;
  std::optional<Failure> nextPurchaseFailure_;
  std::optional<std::string> nextQueryFailure_;
  std::optional<std::string> nextConsumeFailure_;
  int nextOrder_;
  bool deviceSupports_ = true;
  bool ready_ = false;
  bool keyMatches_ = true;
  bool purchaseOpen_ = false;
  EventSource<> supported_;
  EventSource<const std::string&> notSupported_;
  EventSource<const Purchase&> purchaseSucceeded_;
  EventSource<const std::string&, int> purchaseFailed_;
  EventSource<const std::vector<Purchase>&, const std::vector<ProductDetails>&> querySucceeded_;
  EventSource<const std::string&> queryFailed_;
  EventSource<const Purchase&> consumeSucceeded_;
  EventSource<const std::string&> consumeFailed_;
};

}  // namespace velmora
