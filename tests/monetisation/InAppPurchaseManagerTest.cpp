/*
 * Plays in-app purchases against sandboxed billing and checks what ends up in the saved
 * preferences. Shop builds a whole App from a test configuration, lets the test seed it, adds the
 * manager and runs the engine until billing has answered. The tests then buy products, run the
 * engine further and read preferences, ownership and the trace. Answers arrive only as the engine
 * runs, so the length of each wait decides which step of purchase, inventory query and consumption
 * an expectation sees. Restarts are played by building a second Shop on the same store file.
 */
#include "monetisation/InAppPurchaseManager.h"

#include "core/DontDestroy.h"
#include "core/GameEnums.h"
#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Skus = InAppPurchaseManager;

constexpr std::string_view kPublicKey = "TUlJQklqQU5CZ2txaGtpRzl3MEJBUUVGQUFPQ0FROEFNSUlCQ2dLQ0FRRUE=";
// Made on first use: the product table is another file's static.
const std::map<std::string, std::string>& prices() {
  static const std::map<std::string, std::string> p{{Skus::allSkus[0], "$1.99"}, {Skus::allSkus[1], "$0.99"},
                                                    {Skus::allSkus[2], "$1.49"}, {Skus::allSkus[3], "$2.49"},
                                                    {Skus::allSkus[4], "$2.99"}, {Skus::allSkus[5], "$3.99"}};
  return p;
}

// Billing answers 0.2 s after each call; the manager queries the inventory 5 s after it
// starts, and each owned purchase is then consumed.
constexpr double kAnswer = 0.25;
constexpr double kInventoryDone = 5.7;

// Without the key, or with 0 as first order number, the setting is left out altogether instead of
// being set to an empty value. The prices go in under each product id, and the price test later
// expects the same text back from the preferences.
velmora::AppConfig shopConfig(const fs::path& prefsPath, bool withKey, int firstOrderNumber) {
  velmora::AppConfig c;
  c.prefsPath = prefsPath;
  if (withKey) c.settings.set("billing.publicKey", std::string(kPublicKey));
  if (firstOrderNumber > 0) c.settings.set("billing.sandbox.firstOrderNumber", std::to_string(firstOrderNumber));
  for (const auto& [id, price] : prices()) c.settings.set("billing.sandbox.price." + id, price);
  return c;
}

// The purchase manager on an object of its own, kept across scene loads, as the first
// scene of a launch holds it.
velmora::SceneObject& addPurchaseManager(velmora::Engine& engine) {
  velmora::SceneObject& object = engine.createObject("InAppPurchaseManager");
  object.addComponent<DontDestroy>();
  object.addComponent<InAppPurchaseManager>();
  return object;
}

// The game with its purchase manager started and billing ready.
struct Shop {
  velmora::App app;

  explicit Shop(const std::function<void(velmora::App&)>& beforeStart = {}, const fs::path& prefsPath = {},
                bool withKey = true, int firstOrderNumber = 0)
      : app(shopConfig(prefsPath, withKey, firstOrderNumber)) {
    // The order matters: the trace is kept before the manager exists, so messages from its start
    // can be counted, and beforeStart runs before it too, so that seeded purchases and balances
    // are in place when it starts. The closing run lets the first billing answer arrive.
    app.engine().trace().keepInMemory(true);
    if (beforeStart) beforeStart(app);
    addPurchaseManager(app.engine());
    app.engine().runFor(kAnswer);
  }

  velmora::SandboxBillingPlugin& billing() { return app.sandboxes().billing(); }
  velmora::PrefsStore& prefs() { return app.prefs(); }
  int coins() { return prefs().getInt(GameEnums::totalCoinsNSR); }
  // Asks the billing service directly, so a grant shows that the manager reacted to the service's
  // answer. On return that answer has arrived, but a consumption requested in response to it would
  // still be under way.
  void buy(const std::string& id) {
    app.services().billing.purchase(id);
    app.engine().runFor(kAnswer);
  }
  // Past the inventory query and the consumptions it asks for.
  void untilInventoryDone() { app.engine().runFor(kInventoryDone); }
  // Compares the whole text and counts from the start of the Shop, so an expected 1 also rules out
  // a repeated message.
  size_t logged(std::string_view text) {
    size_t n = 0;
    for (const auto& e : app.engine().trace().eventsOf("log"))
      if (e["text"] == text) ++n;
    return n;
  }
  size_t billingCalls(std::string_view call) {
    size_t n = 0;
    for (const auto& e : app.engine().trace().eventsOf("billing"))
      if (e.contains("call") && e["call"] == call) ++n;
    return n;
  }
};

// A store file of its own for a test that restarts the game.
struct StoreFile {
  // Declared ahead of the Shops in a test, so the folder outlives each App that works on the file.
  velmora::test::TempDir dir;
  fs::path path() const { return dir / "prefs.db"; }
};

TEST(InAppPurchaseManager, EachProductGrantsItsRewardAtThePurchaseAndNotAgainAtItsConsumption) {
  using Check = std::function<void(velmora::PrefsStore&)>;
  struct Case {
    size_t sku;
    Check granted;
  };
  // A coin pack must raise both the spendable balance and the tally of coins bought, by the same
  // amount.
  auto coinsAre = [](int n) {
    return [n](velmora::PrefsStore& p) {
      EXPECT_EQ(p.getInt(GameEnums::totalCoinsNSR), n);
      EXPECT_EQ(p.getInt("totalMoney"), n);
    };
  };
  const Case cases[] = {
      {0, [](velmora::PrefsStore& p) { EXPECT_EQ(p.getString(GameEnums::NoAdsDone), "true"); }},
      {1, coinsAre(100000)},
      {2, coinsAre(200000)},
      {3, coinsAre(400000)},
      {4,
       [](velmora::PrefsStore& p) {
         for (int horse = 2; horse <= 7; ++horse)
           EXPECT_EQ(p.getString(GameEnums::charUnlocked(horse)), "true") << horse;
         // The horse bundle must not touch the balance at all: the key is still absent, not merely
         // 0.
         EXPECT_FALSE(p.hasKey(GameEnums::totalCoinsNSR));
       }},
      {5, [](velmora::PrefsStore& p) { EXPECT_EQ(p.getInt("unlockLevels"), 15); }},
  };
  for (const Case& c : cases) {
    const std::string& id = Skus::allSkus[c.sku];
    SCOPED_TRACE(id);
    Shop shop;
    // Each case has a Shop of its own, so the amounts don't add up: the second coin pack is
    // checked against 200000, not 300000.
    shop.buy(id);
    c.granted(shop.prefs());
    EXPECT_TRUE(shop.billing().owns(id)) << "a product of the table stays owned until the inventory query";
    shop.untilInventoryDone();
    EXPECT_FALSE(shop.billing().owns(id));
    // The same check again after the consumption. A second grant would show here, for example as
    // 200000 coins where the first pack gives 100000.
    c.granted(shop.prefs());
  }
}

TEST(InAppPurchaseManager, TheInventoryQueryStoresEachPriceUnderItsProductId) {
  Shop shop;
  // These three entries are there as soon as the manager has started, before any price has been
  // fetched.
  EXPECT_EQ(shop.prefs().getStringArray(Skus::pricesArrayKey), (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(shop.logged("billingSupportedEvent"), 1u);
  for (const auto& [id, price] : prices()) EXPECT_FALSE(shop.prefs().hasKey(id));
  // With the 0.25 s of the constructor this makes 4.75 s, just short of the query. The next 0.6 s
  // leads to 5.35 s, past both the query at 5 s and its answer at 5.2 s.
  shop.app.engine().runFor(4.5);
  EXPECT_EQ(shop.billingCalls("queryInventory"), 0u);
  shop.app.engine().runFor(0.6);
  EXPECT_EQ(shop.billingCalls("queryInventory"), 1u);
  auto* manager = Skus::instance.get();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->storeProducts.size(), 6u);
  for (const auto& [id, price] : prices()) EXPECT_EQ(shop.prefs().getString(id), price) << id;
  EXPECT_EQ(shop.logged("-- Found items prices $0.99 " + Skus::allSkus[1]), 1u);
}

TEST(InAppPurchaseManager, AProductOutsideTheTableIsConsumedAndGrantsNothing) {
  const std::string stray = "com.orvane.herdrush.goldhorseshoe";
  // The sandbox has to know the product for the purchase to succeed; the manager's own table does
  // not contain it.
  Shop shop([&](velmora::App& app) { app.sandboxes().billing().setProduct({stray, "$0.49", "Gold horseshoe"}); });
  shop.buy(stray);
  // Time for two consumption answers of 0.2 s each, yet still far from the inventory query at 5 s,
  // so the consumption must come from the purchase itself.
  shop.app.engine().runFor(3 * kAnswer);
  EXPECT_FALSE(shop.billing().owns(stray));
  EXPECT_EQ(shop.logged("consumePurchaseFailedEvent: Item not owned: " + stray + "."), 1u)
      << "its consumption asks once more, which the store refuses";
  // Not even the record of granted purchases may be started for such a product.
  for (std::string_view key : {GameEnums::totalCoinsNSR, GameEnums::NoAdsDone, GameEnums::Char2Unlocked,
                               std::string_view("unlockLevels"), Skus::grantedPurchasesKey})
    EXPECT_FALSE(shop.prefs().hasKey(key)) << key;
}

TEST(InAppPurchaseManager, AFailedPurchaseQueriesTheInventoryAndPaysOutWhatWasLeftOwned) {
  // A coin pack bought in an earlier run that stopped before granting it.
  Shop shop([](velmora::App& app) { app.sandboxes().billing().addOwned(Skus::allSkus[3]); });
  shop.billing().failNextPurchase();
  shop.buy(Skus::allSkus[2]);
  EXPECT_EQ(shop.logged("purchaseFailedEvent: User canceled., response: 1"), 1u);
  // Only about 0.5 s have passed since the start, so this query was caused by the failure and not
  // by the 5 s timer.
  EXPECT_EQ(shop.billingCalls("queryInventory"), 1u);
  shop.app.engine().runFor(2 * kAnswer);
  EXPECT_FALSE(shop.billing().owns(Skus::allSkus[3]));
  // Exactly the pack that was left owned; the canceled one would have added another 200000.
  EXPECT_EQ(shop.coins(), 400000);
  // Runs past the regular query as well, which must not pay the same pack a second time.
  shop.untilInventoryDone();
  EXPECT_EQ(shop.coins(), 400000);
}

TEST(InAppPurchaseManager, ACoinPackIsGrantedOnceAcrossPurchaseConsumptionAndARestart) {
  for (const bool consumedBeforeRestart : {true, false}) {
    SCOPED_TRACE(consumedBeforeRestart);
    StoreFile store;
    // Kept outside the inner block because the purchase is compared after the first game has
    // ended.
    velmora::Purchase bought;
    {
      Shop shop({}, store.path());
      shop.buy(Skus::allSkus[1]);
      // In the second round the game ends right after this grant, with the pack still owned, as
      // when a player quits before the consumption.
      EXPECT_EQ(shop.coins(), 100000);
      bought = shop.billing().ownedPurchases().at(0);
      if (consumedBeforeRestart) {
        shop.untilInventoryDone();
        EXPECT_FALSE(shop.billing().owns(Skus::allSkus[1]));
        EXPECT_EQ(shop.coins(), 100000);
      }
    }
    // The next launch finds the same purchase owned (the store's numbers start again at 1
    // in a new game, so the seeded purchase is that very one).
    Shop again(
        [&](velmora::App& app) {
          const velmora::Purchase seeded = app.sandboxes().billing().addOwned(Skus::allSkus[1]);
          EXPECT_EQ(seeded.orderId, bought.orderId);
          EXPECT_EQ(seeded.purchaseToken, bought.purchaseToken);
        },
        store.path());
    // The balance comes from the store file. The query that follows finds the pack owned again and
    // must consume it without paying, whether or not the first run had consumed it.
    EXPECT_EQ(again.coins(), 100000);
    again.untilInventoryDone();
    EXPECT_FALSE(again.billing().owns(Skus::allSkus[1]));
    EXPECT_EQ(again.coins(), 100000);
    EXPECT_EQ(again.prefs().getInt("totalMoney"), 100000);
  }
}

TEST(InAppPurchaseManager, ACoinPackNearTheLargestBalanceFillsItUpInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  struct Case {
    int before;  // in the balance, and in the tally of coins bought
    int after;
  };
  // The pack adds 100000. Starting from the maximum less 100001 it ends one below the maximum,
  // from the maximum less 100000 it lands exactly on it, and from one coin more the plain sum
  // would overflow an int, so the result stays at the maximum.
  for (const Case& c :
       {Case{kMax - 100001, kMax - 1}, Case{kMax - 100000, kMax}, Case{kMax - 99999, kMax}, Case{kMax, kMax}}) {
    SCOPED_TRACE(c.before);
    Shop shop([&](velmora::App& app) {
      app.prefs().setInt(GameEnums::totalCoinsNSR, c.before);
      app.prefs().setInt("totalMoney", c.before);
    });
    shop.buy(Skus::allSkus[1]);
    EXPECT_EQ(shop.coins(), c.after);
    EXPECT_EQ(shop.prefs().getInt("totalMoney"), c.after);
  }
}

TEST(InAppPurchaseManager, ANewPurchaseAfterARestartIsGrantedLikeAnyOther) {
  StoreFile store;
  {
    Shop shop({}, store.path());
    shop.buy(Skus::allSkus[1]);
    shop.untilInventoryDone();
    // The one purchase used number 1. The second launch is therefore started at 2; starting at 1
    // again would produce the identity of a purchase already paid.
    EXPECT_EQ(shop.billing().nextOrderNumber(), 2);
  }
  // The next launch carries the store's order numbers on, as the real store never reuses one.
  Shop again({}, store.path(), true, 2);
  again.buy(Skus::allSkus[1]);
  // The saved 100000 plus 100000 for the new order, although the product is the same.
  EXPECT_EQ(again.coins(), 200000);
  again.untilInventoryDone();
  EXPECT_EQ(again.coins(), 200000);
}

TEST(InAppPurchaseManager, ASecondManagerStandsDownAndADestroyedOneIsNeverCalledBack) {
  // The manager added here comes first, and the one from the Shop constructor is the second. If
  // both reacted, the purchase below would pay 200000.
  Shop shop([](velmora::App& app) { addPurchaseManager(app.engine()); });
  shop.buy(Skus::allSkus[1]);
  EXPECT_EQ(shop.coins(), 100000);

  shop.app.engine().destroy(Skus::instance->sceneObject());
  shop.app.engine().step();
  // Billing still answers this purchase with the manager gone. An unchanged balance also shows
  // that the second manager did not take over, which would have made it 300000.
  shop.buy(Skus::allSkus[2]);
  EXPECT_EQ(shop.coins(), 100000);
}

TEST(InAppPurchaseManager, WithoutAPublicKeyBillingIsNotSupported) {
  Shop shop({}, {}, false);
  EXPECT_EQ(shop.logged("billingNotSupportedEvent: The public key is not a base64 text."), 1u);
  shop.buy(Skus::allSkus[1]);
  // The key was never written, and an absent number reads as 0.
  EXPECT_EQ(shop.coins(), 0);
}

}  // namespace
