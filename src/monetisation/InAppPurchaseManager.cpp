/*
 * Runs in-app billing from start to payout. start claims the single live instance, subscribes to
 * the billing plugin's events and schedules an inventory query. Each purchase that query lists is
 * consumed, and the event for a finished consume leads to grant, as does the event for a
 * successful purchase. Because one purchase can arrive by both roads, grant keeps a list of paid
 * purchases in the preference store and rewards only those not on it. Rewards are written to that
 * same store.
 */
#include "monetisation/InAppPurchaseManager.h"

#include "core/CoinBalance.h"
#include "core/GameEnums.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/BillingPlugin.h"
#include "platform/services/Services.h"

#include <algorithm>

// The order is part of the logic: skuIndex returns a position in this table, and reward and
// kPackCoins are keyed by that number. Moving an entry would pay out the wrong product.
const std::array<std::string, 6> InAppPurchaseManager::allSkus = {
    "com.orvane.herdrush.noads",     "com.orvane.herdrush.100kcoins",      "com.orvane.herdrush.200kcoins",
    "com.orvane.herdrush.400kcoins", "com.orvane.herdrush.unlockallbulls", "com.orvane.loopride.unlockalllevels",
};

velmora::Ref<InAppPurchaseManager> InAppPurchaseManager::instance;

// The engine runs the static resets when it is built and when it is destroyed, so a new App does
// not find the previous one's manager here and stand down.
VELMORA_STATIC_RESET(InAppPurchaseManager) { InAppPurchaseManager::instance = nullptr; }

const velmora::MethodTable& InAppPurchaseManager::callableMethods() {
  // start schedules its query by this text, so the name here and the one passed to invoke must
  // stay equal.
  static const velmora::MethodTable t{
      "InAppPurchaseManager", {velmora::method("initQueryInventory", &InAppPurchaseManager::initQueryInventory)}};
  return t;
}

namespace {

constexpr std::string_view kTotalMoney = "totalMoney";
constexpr std::string_view kUnlockLevels = "unlockLevels";
// Indexed by the product's position in allSkus, so 200kcoins at index 2 gives 200000. Entry 0 only
// fills the place of the no-ads product, which pays no coins.
constexpr int kPackCoins[] = {0, 100000, 200000, 400000};

// Order ids and purchase tokens are unique per purchase; a record needs both to match,
// so neither a reused order number nor a reused token alone can hide a new purchase.
std::string purchaseIdentity(const velmora::Purchase& p) { return p.orderId + "|" + p.purchaseToken; }

}  // namespace

void InAppPurchaseManager::start() {
  if (instance && instance.get() != this) {
    engine().log().warn("billing: a purchase manager is already running; this one stands down");
    // destroy only queues the component, which lives on until the end of the frame; the return is
    // what keeps it from subscribing and handling each event a second time.
    engine().destroy(*this);
    return;
  }
  instance = this;

  velmora::PrefsStore& prefs = app().prefs();
  const std::string prices[] = {"1", "2", "3"};
  prefs.setStringArray(pricesArrayKey, prices);

  velmora::BillingPlugin& billing = app().services().billing;
  // A setting that is absent comes back as an empty text. That only logs a warning; init and the
  // rest of start still run.
  const std::string publicKey = app().settings().get("billing.publicKey");
  if (publicKey.empty()) engine().log().warn("billing: no public key is set (billing.publicKey)");
  billing.init(publicKey);

  billing.billingSupported().subscribe(this, [this] { billingSupportedEvent(); });
  billing.billingNotSupported().subscribe(this, [this](const std::string& e) { billingNotSupportedEvent(e); });
  billing.purchaseSucceeded().subscribe(this, [this](const velmora::Purchase& p) { purchaseSucceededEvent(p); });
  billing.purchaseFailed().subscribe(this, [this](const std::string& e, int r) { purchaseFailedEvent(e, r); });
  billing.queryInventorySucceeded().subscribe(
      this, [this](const std::vector<velmora::Purchase>& owned, const std::vector<velmora::ProductDetails>& skus) {
        queryInventorySucceededEvent(owned, skus);
      });
  billing.queryInventoryFailed().subscribe(this, [this](const std::string& e) { queryInventoryFailedEvent(e); });
  billing.consumePurchaseSucceeded().subscribe(
      this, [this](const velmora::Purchase& p) { consumePurchaseSucceededEvent(p); });
  billing.consumePurchaseFailed().subscribe(this, [this](const std::string& e) { consumePurchaseFailedEvent(e); });

  // The query is delayed, and by then every handler above is subscribed to receive its answer.
  invoke("initQueryInventory", 5);
}

void InAppPurchaseManager::initQueryInventory() {
  const std::vector<std::string> ids(allSkus.begin(), allSkus.end());
  app().services().billing.queryInventory(ids);
}

// ---- events ----------------------------------------------------------------------------------

void InAppPurchaseManager::billingSupportedEvent() { engine().log().info("billingSupportedEvent"); }

void InAppPurchaseManager::billingNotSupportedEvent(const std::string& error) {
  engine().log().info("billingNotSupportedEvent: {}", error);
}

// grant returns true both for a purchase paid now and for one paid earlier, so only an id outside
// the table is consumed at this point, without a reward.
void InAppPurchaseManager::purchaseSucceededEvent(const velmora::Purchase& purchase) {
  engine().log().info("purchaseSucceededEvent: {}", purchase.productId);
  // A product of the table stays owned here; the next inventory query consumes it.
  if (!grant(purchase)) app().services().billing.consume(purchase);
}

void InAppPurchaseManager::purchaseFailedEvent(const std::string& error, int response) {
  engine().log().info("purchaseFailedEvent: {}, response: {}", error, response);
  // Asking for the inventory again after a failure also picks up purchases the store still lists
  // as owned, which are then consumed and, if unpaid, granted.
  initQueryInventory();
}

void InAppPurchaseManager::queryInventorySucceededEvent(const std::vector<velmora::Purchase>& purchases,
                                                        const std::vector<velmora::ProductDetails>& skus) {
  storeProducts = skus;
  velmora::BillingPlugin& billing = app().services().billing;
  // Nothing is paid in this loop. The payout of an ungranted purchase waits for
  // consumePurchaseSucceededEvent, so a consume that fails grants nothing.
  for (const velmora::Purchase& p : purchases) {
    engine().log().info("queryInventorySucceededEvent: consuming {}", p.productId);
    billing.consume(p);
  }
  velmora::PrefsStore& prefs = app().prefs();
  for (const velmora::ProductDetails& product : skus) {
    // The product id itself is the preference key of its price text. A product absent from this
    // answer keeps the price saved earlier.
    prefs.setString(product.productId, product.price);
    engine().log().info("-- Found items prices {} {}", prefs.getString(product.productId), product.productId);
  }
}

// A failed query leaves storeProducts and the saved prices as the last successful one set them.
void InAppPurchaseManager::queryInventoryFailedEvent(const std::string&) {}

void InAppPurchaseManager::consumePurchaseSucceededEvent(const velmora::Purchase& purchase) {
  // Usually granted at its purchase already; this pays out one that was bought but never
  // granted (the game stopped in between).
  if (!grant(purchase)) app().services().billing.consume(purchase);
}

void InAppPurchaseManager::consumePurchaseFailedEvent(const std::string& error) {
  engine().log().info("consumePurchaseFailedEvent: {}", error);
}

// ---- grants ----------------------------------------------------------------------------------

int InAppPurchaseManager::skuIndex(std::string_view productId) {
  for (size_t i = 0; i < allSkus.size(); ++i)
    if (allSkus[i] == productId) return static_cast<int>(i);
  return -1;
}

// Compares order id and token joined, such as "7|t" for order 7 with token t. A purchase lacking
// both would be looked up as "|", which grant never records, so it is not found here.
bool InAppPurchaseManager::granted(const velmora::Purchase& purchase) const {
  const std::vector<std::string> done = app().prefs().getStringArray(grantedPurchasesKey);
  return std::find(done.begin(), done.end(), purchaseIdentity(purchase)) != done.end();
}

bool InAppPurchaseManager::grant(const velmora::Purchase& purchase) {
  const int sku = skuIndex(purchase.productId);
  if (sku < 0) return false;
  // This check must come before the reward: coin packs add to a balance, so a repeated payout
  // would count twice. True tells the caller that the product is known, not that anything was paid
  // just now.
  if (granted(purchase)) {
    engine().log().info("billing: {} ({}) was granted before", purchase.productId, purchase.orderId);
    return true;
  }
  velmora::PrefsStore& prefs = app().prefs();
  // The reward and the record that it was paid go to the file together: a game stopped
  // between them would pay the purchase again at the next start.
  velmora::PrefsStore::Batch together(prefs);
  // reward fetches the same store through app(), so its writes fall within the batch opened above.
  reward(sku);
  // A record without order id and token cannot be told apart from the next one.
  if (purchase.orderId.empty() && purchase.purchaseToken.empty()) return true;
  // The whole list is read, extended by one and written back; nothing here shortens it. One of the
  // two ids is enough for a record, so an empty order id with token t is kept as "|t".
  std::vector<std::string> done = prefs.getStringArray(grantedPurchasesKey);
  done.push_back(purchaseIdentity(purchase));
  prefs.setStringArray(grantedPurchasesKey, done);
  return true;
}

// Expects an index from skuIndex that is not -1, since the log line at the end uses it on allSkus
// unchecked. A product added to the table needs its own case: the default pays nothing, yet grant
// would still record the purchase as paid.
void InAppPurchaseManager::reward(int sku) {
  velmora::PrefsStore& prefs = app().prefs();
  switch (sku) {
    case 0:
      prefs.setString(GameEnums::NoAdsDone, "true");
      break;
    case 1:
    case 2:
    case 3: {
      // The balance the menu shows and spends; "totalMoney" keeps the tally of coins bought.
      const int coins = kPackCoins[sku];
      CoinBalance::add(prefs, coins);
      Balance::add(prefs, kTotalMoney, coins);
      break;
    }
    case 4:
      // Writes six flags, for 2 through 7; number 1 is not touched. Setting them again changes
      // nothing.
      for (int horse = 2; horse <= 7; ++horse) prefs.setString(GameEnums::charUnlocked(horse), "true");
      break;
    case 5:
      prefs.setInt(kUnlockLevels, 15);
      break;
    default:
      break;
  }
  engine().log().info("billing: granted {}", allSkus[static_cast<size_t>(sku)]);
}
