/*
 * Drives the billing sandbox from two sides: services.billing asks for operations as the game
 * does, and sandbox() prepares products, owned items and failures. Results come as events after a
 * delay in engine time, so a test asks, calls answer() to run past the delay and compares the
 * lines collected in heard. Billing has to be initialized with a well-formed key first, which
 * start() does. A bought product stays owned until it is consumed, and each completed purchase
 * takes the next order number.
 */
#include "ServiceFixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <set>

namespace velmora::test {
namespace {

// A base64 text of the length of a real app key.
std::string validKey() {
  // 388 + 4 gives 392 characters, 98 full groups of four, so the key needs no padding.
  std::string key(388, 'A');
  return key + "IDAQ";
}

class BillingSandboxTest : public ServiceFixture {
 protected:
  SandboxBillingPlugin& sandbox() { return sandboxes.billing(); }

  // Turns each of the eight billing events into one line of text, so a single comparison checks
  // which events came, with what and in what order. Calling it twice would double the lines, so a
  // test calls either this or start(), not both.
  void listen() {
    BillingPlugin& b = services.billing;
    tokens.push_back(b.billingSupported().subscribe([this] { heard.push_back("supported"); }));
    tokens.push_back(
        b.billingNotSupported().subscribe([this](const std::string& e) { heard.push_back("notSupported:" + e); }));
    tokens.push_back(b.purchaseSucceeded().subscribe([this](const Purchase& p) {
      purchases.push_back(p);
      heard.push_back("purchased:" + p.productId);
    }));
    tokens.push_back(b.purchaseFailed().subscribe([this](const std::string& e, int code) {
      heard.push_back("purchaseFailed:" + e + " " + std::to_string(code));
    }));
    tokens.push_back(b.queryInventorySucceeded().subscribe(
        [this](const std::vector<Purchase>& owned, const std::vector<ProductDetails>& products) {
          // Owned products come first, then the products with their prices, as in "inventory: owns
          // remove.ads pack.small=$0.99".
          std::string line = "inventory:";
          for (const Purchase& p : owned) line += " owns " + p.productId;
          for (const ProductDetails& d : products) line += " " + d.productId + "=" + d.price;
          heard.push_back(line);
        }));
    tokens.push_back(
        b.queryInventoryFailed().subscribe([this](const std::string& e) { heard.push_back("queryFailed:" + e); }));
    tokens.push_back(b.consumePurchaseSucceeded().subscribe([this](const Purchase& p) {
      consumed.push_back(p);
      heard.push_back("consumed:" + p.productId);
    }));
    tokens.push_back(
        b.consumePurchaseFailed().subscribe([this](const std::string& e) { heard.push_back("consumeFailed:" + e); }));
  }
  // Leaves billing ready and heard empty, so a test's expectations begin with its own operations.
  // It returns void because ASSERT_EQ requires that.
  void start() {
    listen();
    services.billing.init(validKey());
    answer();
    ASSERT_EQ(heard, std::vector<std::string>{"supported"});
    heard.clear();
  }
  // The extra 0.05 takes the clock past the moment the answer is due. Only the fixture's own
  // engine is run.
  void answer() { engine.runFor(sandboxes.settings().answerDelay + 0.05); }
  // Empties the list as it returns it, so the next comparison sees later events only.
  std::vector<std::string> take() { return std::exchange(heard, {}); }

  std::vector<std::string> heard;
  std::vector<Purchase> purchases;
  std::vector<Purchase> consumed;
  // Keeps the subscriptions for the fixture's lifetime. Declared last, they are destroyed before
  // the lists their handlers write to.
  std::vector<Subscription> tokens;
};

TEST_F(BillingSandboxTest, InitChecksThatTheKeyIsBase64) {
  // The refused keys are empty, not a multiple of four long, padded before the end, outside the
  // alphabet ('-') or padded with three '='. A single '=' at the end is accepted.
  const std::pair<std::string, bool> cases[] = {
      {validKey(), true}, {"QUJD", true},  {"QUI=", true},  {"", false},
      {"QUJ", false},     {"QU=D", false}, {"QUJ-", false}, {"Q===", false},
  };
  listen();
  for (const auto& [key, supported] : cases) {
    SCOPED_TRACE("key '" + key.substr(0, 8) + "'");
    services.billing.init(key);
    answer();
    EXPECT_EQ(take(),
              std::vector<std::string>{supported ? "supported" : "notSupported:The public key is not a base64 text."});
    // The same sandbox is initialized again and again, so ready() has to follow the latest key: it
    // is true after "QUI=" and false again after "".
    EXPECT_EQ(sandbox().ready(), supported);
  }
  // The key is masked wherever it is written down.
  for (const Json& e : trace("billing")) EXPECT_EQ(e["detail"].get<std::string>().find(validKey()), std::string::npos);
}

TEST_F(BillingSandboxTest, PurchaseSucceedsOrFailsAsTold) {
  start();
  services.billing.purchase("pack.small");
  answer();
  EXPECT_EQ(take(), std::vector<std::string>{"purchased:pack.small"});
  // Without arguments the failure is a cancelled purchase with code 1.
  sandbox().failNextPurchase();
  services.billing.purchase("pack.large");
  answer();
  EXPECT_EQ(take(), std::vector<std::string>{"purchaseFailed:User canceled. 1"});
  sandbox().failNextPurchase("Server error", billingResponse::kError);
  services.billing.purchase("pack.large");
  answer();
  EXPECT_EQ(take(), std::vector<std::string>{"purchaseFailed:Server error 6"});
  // The two failures left pack.large unowned; otherwise this purchase would be refused as already
  // owned.
  services.billing.purchase("pack.large");
  answer();
  EXPECT_EQ(take(), std::vector<std::string>{"purchased:pack.large"}) << "a told failure is for one purchase";
}

TEST_F(BillingSandboxTest, StoreRefusesWhatItCannotSell) {
  start();
  services.billing.purchase("not.in.store");
  answer();
  services.billing.purchase("pack.small");
  services.billing.purchase("pack.large");  // while the first is open
  answer();
  services.billing.purchase("pack.small");  // owned, not consumed
  answer();
  EXPECT_EQ(take(), (std::vector<std::string>{"purchaseFailed:Item unavailable. 4", "purchased:pack.small",
                                              "purchaseFailed:Another purchase is in progress. 5",
                                              "purchaseFailed:Item already owned. 7"}));
}

TEST_F(BillingSandboxTest, OwnedPurchaseIsListedByTheInventoryUntilConsumed) {
  start();
  services.billing.purchase("remove.ads");
  answer();
  // unknown.product is not in the catalogue; the query leaves it out and still succeeds.
  const std::vector<std::string> ids{"pack.small", "remove.ads", "unknown.product"};
  services.billing.queryInventory(ids);
  answer();
  services.billing.consume("remove.ads");
  answer();
  services.billing.queryInventory(ids);
  answer();
  services.billing.consume("remove.ads");
  answer();
  EXPECT_EQ(take(), (std::vector<std::string>{"purchased:remove.ads",
                                              "inventory: owns remove.ads pack.small=$0.99 remove.ads=$1.99",
                                              "consumed:remove.ads", "inventory: pack.small=$0.99 remove.ads=$1.99",
                                              "consumeFailed:Item not owned: remove.ads."}));
  ASSERT_EQ(consumed.size(), 1u);
  // consume() was given only the product id, yet the event hands back the purchase itself, with
  // the order id it was bought under.
  EXPECT_EQ(consumed[0].orderId, purchases[0].orderId);
}

TEST_F(BillingSandboxTest, PurchasesHaveUniqueOrderIdsAndTokens) {
  start();
  std::set<std::string> orders, tokensSeen;
  for (int i = 0; i < 3; ++i) {
    services.billing.purchase("pack.small");
    answer();
    // Needed in each round, because a product that is still owned cannot be bought again.
    services.billing.consume(purchases.back());
    answer();
  }
  sandbox().addOwned("pack.large");
  for (const Purchase& p : sandbox().completedPurchases()) {
    orders.insert(p.orderId);
    tokensSeen.insert(p.purchaseToken);
  }
  orders.insert(sandbox().ownedPurchases().back().orderId);
  tokensSeen.insert(sandbox().ownedPurchases().back().purchaseToken);
  // Sets drop duplicates, so 4 entries from three purchases and one added product mean that no two
  // share an id or a token.
  EXPECT_EQ(orders.size(), 4u);
  EXPECT_EQ(tokensSeen.size(), 4u);
}

TEST_F(BillingSandboxTest, OrderIdsContinueFromTheCarriedOverNumber) {
  ServiceSettings settings = testSettings();
  settings.billingFirstOrderNumber = 42;
  Engine other;
  ServiceSandboxes next(other, settings);
  // The number is padded to five digits. An added product uses up an order number just as a bought
  // one does, and it needs no init().
  EXPECT_EQ(next.billing().addOwned("pack.small").orderId, "GPA.SANDBOX-00042");
  EXPECT_EQ(next.billing().nextOrderNumber(), 43);
}

TEST_F(BillingSandboxTest, PurchaseOwnedAtTheStartIsListedAndConsumable) {
  const Purchase seeded = sandbox().addOwned("pack.large");
  start();
  services.billing.queryInventory({"pack.large"});
  answer();
  services.billing.consume(seeded);
  answer();
  EXPECT_EQ(take(), (std::vector<std::string>{"inventory: owns pack.large pack.large=$4.99", "consumed:pack.large"}));
  EXPECT_FALSE(sandbox().owns("pack.large"));
}

TEST_F(BillingSandboxTest, OperationsBeforeBillingIsSetUpFail) {
  listen();
  // Owned beforehand, so the consume below can fail only because billing is not set up; the last
  // check shows that the product is kept.
  sandbox().addOwned("pack.small");
  services.billing.queryInventory({"pack.small"});
  services.billing.purchase("pack.small");
  services.billing.consume("pack.small");
  answer();
  EXPECT_EQ(take(),
            (std::vector<std::string>{"queryFailed:Billing is not set up.", "purchaseFailed:Billing is not set up. 3",
                                      "consumeFailed:Billing is not set up."}));
  EXPECT_TRUE(sandbox().owns("pack.small"));
}

TEST_F(BillingSandboxTest, DeviceWithoutBillingIsNotSupported) {
  listen();
  sandbox().setBillingAvailableOnDevice(false);
  // The key is valid, so the cause can only be the missing service.
  services.billing.init(validKey());
  answer();
  EXPECT_EQ(take(), std::vector<std::string>{"notSupported:Billing service unavailable on device."});
}

TEST_F(BillingSandboxTest, ToldQueryAndConsumeFailuresAreForOneOperation) {
  start();
  sandbox().addOwned("pack.small");
  sandbox().failNextInventoryQuery("Network error");
  services.billing.queryInventory({"pack.small"});
  answer();
  sandbox().failNextConsume("Consume error");
  services.billing.consume("pack.small");
  answer();
  // The failed consume left pack.small owned, so the same request now succeeds.
  services.billing.consume("pack.small");
  answer();
  EXPECT_EQ(take(), (std::vector<std::string>{"queryFailed:Network error", "consumeFailed:Consume error",
                                              "consumed:pack.small"}));
}

TEST_F(BillingSandboxTest, KeyOtherThanTheConfiguredOneFailsPurchaseVerification) {
  ServiceSettings settings = testSettings();
  settings.billingPublicKey = validKey();
  Engine other;
  other.trace().keepInMemory(true);
  ServiceSandboxes sb(other, settings);
  std::vector<std::string> results;
  Subscription ok = sb.billing().purchaseSucceeded().subscribe([&](const Purchase&) { results.push_back("ok"); });
  Subscription failed = sb.billing().purchaseFailed().subscribe(
      [&](const std::string& e, int code) { results.push_back(e + " " + std::to_string(code)); });
  // "QUJD" is well-formed base64, so init() takes it; the mismatch with the configured key shows
  // only when a purchase is verified.
  sb.services().billing.init("QUJD");
  // answer() would run the fixture's engine, but this sandbox belongs to the other one.
  other.runFor(0.3);
  sb.services().billing.purchase("pack.small");
  other.runFor(0.3);
  EXPECT_EQ(results, std::vector<std::string>{"Signature verification failed for pack.small. -1003"});
  EXPECT_FALSE(sb.billing().owns("pack.small"));
}

TEST_F(BillingSandboxTest, CatalogueIsSettable) {
  start();
  // An id already in the catalogue is overwritten, so $0.99 becomes 0,89 €, and a new id is added.
  // Prices are text and are passed on as given.
  sandbox().setProduct({"pack.small", "0,89 €", "Small pack"});
  sandbox().setProduct({"pack.huge", "9,99 €", "Huge pack"});
  services.billing.queryInventory({"pack.huge", "pack.small"});
  answer();
  EXPECT_EQ(take(), std::vector<std::string>{"inventory: pack.huge=9,99 € pack.small=0,89 €"});
}

}  // namespace
}  // namespace velmora::test

namespace velmora::test {
namespace {

// The last order number is used; the one after it would pass the int range, so the
// account refuses further purchases with a clear failure instead of wrapping round.
TEST_F(BillingSandboxTest, OrderNumbersStopAtTheIntegerMaximum) {
  start();
  // Leaves one number, 2147483646. The first purchase takes it and moves the counter to
  // 2147483647, which means that none are left.
  sandbox().setNextOrderNumber(SandboxBillingPlugin::kOrderNumbersUsedUp - 1);
  services.billing.purchase("pack.small");
  answer();
  ASSERT_EQ(purchases.size(), 1u);
  EXPECT_EQ(SandboxBillingPlugin::orderNumberOf(purchases[0].orderId), 2147483646);
  EXPECT_EQ(sandbox().nextOrderNumber(), SandboxBillingPlugin::kOrderNumbersUsedUp);
  // pack.large is for sale and not owned, so the refusal comes from the counter, which then stays
  // where it is.
  services.billing.purchase("pack.large");
  answer();
  EXPECT_EQ(take(), (std::vector<std::string>{"purchased:pack.small",
                                              "purchaseFailed:The account has no order numbers left. 6"}));
  EXPECT_EQ(sandbox().nextOrderNumber(), SandboxBillingPlugin::kOrderNumbersUsedUp);
  EXPECT_EQ(purchases.size(), 1u);
}

TEST_F(BillingSandboxTest, OrderNumbersAreReadBackFromOrderIds) {
  // Leading zeros are dropped and the largest int is still read. One above it gives nullopt,
  // written {}, instead of wrapping; so do missing digits, trailing characters, another prefix and
  // a minus sign.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {"GPA.SANDBOX-00042", 42},      {"GPA.SANDBOX-2147483647", 2147483647},
      {"GPA.SANDBOX-2147483648", {}}, {"GPA.SANDBOX-", {}},
      {"GPA.SANDBOX-12x", {}},        {"GPA.1234-5678", {}},
      {"GPA.SANDBOX--1", {}},
  };
  for (const auto& [id, number] : cases) EXPECT_EQ(SandboxBillingPlugin::orderNumberOf(id), number) << id;
}

// The keeper sees the account with the purchase in it before the game hears of it; a
// purchase it cannot record is a failure, owned by nobody, and its order id is never
// given again.
TEST_F(BillingSandboxTest, APurchaseIsRecordedBeforeItIsDelivered) {
  start();
  std::vector<std::vector<std::string>> records;
  bool refuse = false;
  // Each call takes a snapshot: the order ids the account owns, then the next order number.
  // Returning false refuses the record, and the text in error becomes part of the purchase
  // failure.
  sandbox().setKeeper([&](std::string& error) {
    std::vector<std::string> owned;
    for (const Purchase& p : sandbox().accountOwned()) owned.push_back(p.orderId);
    owned.push_back("next " + std::to_string(sandbox().nextOrderNumber()));
    records.push_back(owned);
    if (refuse) error = "disk full";
    return !refuse;
  });
  // Checks from inside the delivery that the keeper has already run once. The refused purchase
  // further down does not reach this handler.
  tokens.push_back(services.billing.purchaseSucceeded().subscribe(
      [&](const Purchase&) { EXPECT_EQ(records.size(), 1u) << "recorded before delivery"; }));
  services.billing.purchase("pack.small");
  answer();
  ASSERT_EQ(purchases.size(), 1u);
  // "next 2" shows that order number 1 was taken before the keeper was called, so the record never
  // offers a used number again.
  EXPECT_EQ(records.back(), (std::vector<std::string>{purchases[0].orderId, "next 2"}));

  // pack.large takes number 2. The refusal undoes the ownership but not the count, which goes on
  // to 3.
  refuse = true;
  services.billing.purchase("pack.large");
  answer();
  EXPECT_EQ(take(), (std::vector<std::string>{"purchased:pack.small",
                                              "purchaseFailed:The purchase could not be recorded (disk full). 6"}));
  EXPECT_FALSE(sandbox().owns("pack.large"));
  EXPECT_EQ(sandbox().nextOrderNumber(), 3) << "the number of the unrecorded purchase stays used";

  // A consumption asked for is still owned in the record until it is answered.
  refuse = false;
  services.billing.consume(purchases[0]);
  // While a consumption is pending, accountOwned() still lists the product but owns() already says
  // no.
  EXPECT_EQ(sandbox().accountOwned().size(), 1u);
  EXPECT_FALSE(sandbox().owns("pack.small"));
  answer();
  // The answered consumption is recorded too: no order id is left, only the unchanged counter.
  EXPECT_EQ(records.back(), (std::vector<std::string>{"next 3"}));
  EXPECT_EQ(take(), std::vector<std::string>{"consumed:pack.small"});
}

}  // namespace
}  // namespace velmora::test
