#pragma once

#include "platform/services/BillingTypes.h"
#include "platform/services/Event.h"

#include <string>
#include <vector>

namespace velmora {

// The in-app billing plug-in. Every operation is answered later by one of the events
// (never synchronously), on the main thread during a frame.
//
// Trace: every call and every event is one `billing` event
//   {"call": <operation>, "product", "detail"}   operations: "init", "queryInventory",
//       "purchase", "consume"
//   {"event": <event>, "product", "detail"}      events: "billingSupported",
//       "billingNotSupported", "purchaseSucceeded", "purchaseFailed",
//       "queryInventorySucceeded", "queryInventoryFailed", "consumePurchaseSucceeded",
//       "consumePurchaseFailed"
// "product" is the product id ("" when none; the queried ids joined by "," for a query),
// "detail" the error text with its response code, the order id, or a count of records.
// The public key appears masked.
class BillingPlugin {
 public:
  virtual ~BillingPlugin() = default;

  // Answered by billingSupported or billingNotSupported.
  virtual void init(const std::string& publicKey) = 0;
  // Answered by queryInventorySucceeded(owned purchases, product records of the ids the
  // store knows) or queryInventoryFailed.
  virtual void queryInventory(const std::vector<std::string>& productIds) = 0;
  // Answered by purchaseSucceeded or purchaseFailed.
  virtual void purchase(const std::string& productId) = 0;
  // Consumes the owned purchase of a product (or that very purchase). Answered by
  // consumePurchaseSucceeded or consumePurchaseFailed.
  virtual void consume(const std::string& productId) = 0;
  virtual void consume(const Purchase& purchase) = 0;

  virtual Event<>& billingSupported() = 0;
  virtual Event<const std::string&>& billingNotSupported() = 0;
  virtual Event<const Purchase&>& purchaseSucceeded() = 0;
  virtual Event<const std::string&, int>& purchaseFailed() = 0;  // error, response code
  virtual Event<const std::vector<Purchase>&, const std::vector<ProductDetails>&>& queryInventorySucceeded() = 0;
  virtual Event<const std::string&>& queryInventoryFailed() = 0;
  virtual Event<const Purchase&>& consumePurchaseSucceeded() = 0;
  virtual Event<const std::string&>& consumePurchaseFailed() = 0;
};

}  // namespace velmora
