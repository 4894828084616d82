/*
 * Runs a table of service calls and compares the fields of each trace event they cause with a
 * fixed list per kind. Each row gets its own engine and sandboxes, acts on them and then has its
 * whole in-memory trace walked. A kind outside the list fails unless it is log or web, and the
 * operation named by the row must turn up among the recorded calls. Fields are compared as exact
 * sets, so a missing field fails just as an extra one does.
 */
#include "ServiceFixture.h"

#include "platform/services/PlusOneButton.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

namespace velmora::test {
namespace {

// The fields of one trace kind besides "t", "frame" and "ev"; "call" stands for "call"
// or "event".
const std::map<std::string, std::set<std::string>, std::less<>> kShapes{
    {"ads", {"call", "kind", "unit", "detail"}},
    {"firebase", {"call", "name", "detail", "params"}},
    {"games", {"call", "id", "value", "detail"}},
    {"billing", {"call", "product", "detail"}},
    {"push", {"call", "key", "value", "detail"}},
    {"social", {"call", "detail"}},
    {"plugin", {"class", "method", "args", "result"}},
    {"toast", {"text"}},
    {"pluginAnswer", {"object", "method", "text", "result"}},
    {"url", {"address"}},
    {"device", {"call", "detail"}},
    {"analytics", {"hit", "params"}},
};

// One row of the table. At least one event of the row's kind must be in the trace. An empty call
// skips the search for a named operation, which suits kinds such as toast and url that have no
// call field. act gets the row's own sandboxes, services and engine, so nothing carries over
// between rows.
struct ShapeCase {
  std::string what;
  std::string kind;
  std::string call;  // the operation that must be on record
  std::function<void(ServiceSandboxes&, Services&, Engine&)> act;
};

class TraceShapeTest : public ServiceFixture {
 protected:
  // Loads a rewarded ad without showing it. The 0.6 s outlast the 0.5 s load delay of
  // testSettings(), so the load's answer is due before the caller goes on.
  static void load(Services& s, Engine& e) {
    s.ads.loadRewarded("unit-r", AdRequest{}, [](auto, const auto&) {});
    e.runFor(0.6);
  }
};

TEST_F(TraceShapeTest, EveryCallIsTracedWithItsDocumentedFields) {
  using SB = ServiceSandboxes;
  // Shows the ad from inside its load callback, if there is one. The 2.0 s cover the 0.5 s load
  // and the 1.0 s show with 0.5 s to spare, so the trace also holds what follows the show.
  const auto loadAndShow = [](SB&, Services& s, Engine& e) {
    s.ads.loadRewarded("unit-r", AdRequest{}, [](auto ad, const auto&) {
      if (ad) ad->show();
    });
    e.runFor(2.0);
  };
  const std::vector<ShapeCase> cases = {
      {"ads option", "ads", "setRaiseEventsOnMainThread",
       [](SB&, Services& s, Engine&) { s.ads.setRaiseEventsOnMainThread(true); }},
      {"ads init", "ads", "initialize",
       [](SB&, Services& s, Engine& e) {
         s.ads.initialize([] {});
         e.step();
       }},
      {"ads inspector", "ads", "openAdInspector",
       [](SB&, Services& s, Engine& e) {
         s.ads.openAdInspector([](const auto&) {});
         e.step();
       }},
      {"ads banner", "ads", "create",
       [](SB&, Services& s, Engine& e) {
         auto b = s.ads.createBanner("unit-b", AdSize::banner(), AdPosition::Top);
         b->loadAd(AdRequest{});
         // Longer than the 0.5 s load delay, so the calls below come after the load.
         e.runFor(0.6);
         b->hide();
         b->show();
         b->destroy();
       }},
      {"ads load interstitial", "ads", "load",
       [](SB&, Services& s, Engine& e) {
         s.ads.loadInterstitial("unit-i", AdRequest{}, [](auto, const auto&) {});
         e.runFor(0.6);
       }},
      {"ads load rewarded interstitial", "ads", "load",
       [](SB&, Services& s, Engine& e) {
         s.ads.loadRewardedInterstitial("unit-ri", AdRequest{}, [](auto ad, const auto&) {
           if (ad) ad->show();
         });
         e.runFor(2.0);
       }},
      {"ads load app open", "ads", "load",
       [](SB&, Services& s, Engine& e) {
         s.ads.loadAppOpen("unit-a", AdRequest{}, [](auto ad, const auto&) {
           if (ad) ad->destroy();
         });
         e.runFor(0.6);
       }},
      {"ads show", "ads", "show", loadAndShow},
      {"ads paid", "ads", "load",
       [](SB& sb, Services& s, Engine& e) {
         load(s, e);
         sb.ads().raisePaid(AdKind::Rewarded, AdValue{"USD", 5});
         e.step();
       }},
      {"firebase check", "firebase", "checkAndFixDependencies",
       [](SB&, Services& s, Engine& e) {
         s.firebase.checkAndFixDependencies([](auto) {});
         e.step();
       }},
      {"firebase switch", "firebase", "setAnalyticsCollectionEnabled",
       [](SB&, Services& s, Engine&) { s.firebase.setAnalyticsCollectionEnabled(true); }},
      {"firebase event", "firebase", "logEvent",
       [](SB&, Services& s, Engine&) { s.firebase.logEvent("App_First_Install"); }},
      {"games sign-in", "games", "authenticate",
       [](SB&, Services& s, Engine& e) {
         s.games.authenticate();
         e.runFor(0.3);
       }},
      {"games sign-in failed", "games", "authenticate",
       [](SB& sb, Services& s, Engine& e) {
         // Set before authenticate(), so that this sign-in fails and the events of a failure go
         // through the shape check too.
         sb.games().setSignInResult(false);
         s.games.authenticate();
         e.runFor(0.3);
       }},
      {"games signed in", "games", "signOut",
       [](SB& sb, Services& s, Engine& e) {
         // Signing in directly saves the wait for authenticate(), so the calls below are made
         // signed in. signOut() has to stay last for the same reason, and the 0.3 s at the end
         // outlast the 0.2 s answer delay.
         sb.games().setSignedIn(true);
         s.games.showAchievements();
         s.games.showLeaderboard("lb");
         s.games.submitScore("lb", 3, "");
         s.games.unlockAchievement("a1", true);
         s.games.showSavedGames("t", 5, false, false, [](const auto&) {});
         s.games.saveGame({"n", true, {'1'}, "d", SavedGameConflictPolicy::MostRecentlyModified});
         s.games.loadSavedGame("n", [](const auto&) {});
         s.games.signOut();
         e.runFor(0.3);
       }},
      {"games plus-one", "games", "plusOne.hide",
       [](SB&, Services&, Engine& e) {
         auto& b = e.createObject("PlusOne").addComponent<PlusOneButton>();
         b.createButtons();
         b.show();
         b.hide();
       }},
      {"billing", "billing", "consume",
       [](SB& sb, Services& s, Engine& e) {
         s.billing.init("QUJD");
         // Gives init() more than the 0.2 s answer delay before the shop is used. Further down,
         // the second consume() takes what addOwned() returns, and "nothing" is not in the
         // catalogue of testSettings(), so the purchase of an unknown product is checked as well.
         e.runFor(0.3);
         s.billing.queryInventory({"pack.small"});
         s.billing.purchase("pack.small");
         e.runFor(0.3);
         s.billing.consume("pack.small");
         s.billing.consume(sb.billing().addOwned("pack.large"));
         s.billing.purchase("nothing");
         e.runFor(0.3);
       }},
      {"billing refused", "billing", "init",
       [](SB&, Services& s, Engine& e) {
         s.billing.init("");
         // No time passes between init() and these two calls, so they come before the answer delay
         // is over.
         s.billing.queryInventory({});
         s.billing.consume("x");
         e.runFor(0.3);
       }},
      {"push", "push", "sendTag",
       [](SB& sb, Services& s, Engine& e) {
         s.push.init("0f8fad5b-d9cb-469f-a165-70867728950e", "123456789012", [](const PushNotification&) {});
         s.push.setVibrationEnabled(false);
         s.push.setInAppAlertsEnabled(false);
         s.push.sendTag("FB", "1");
         sb.push().open("m", R"({"coins": "5"})", false);
         // A lone brace is not valid JSON, unlike the payload above; push events from either must
         // keep the same shape.
         sb.push().open("m", "{", false);
         e.step();
       }},
      {"social", "social", "appRequest",
       [](SB&, Services& s, Engine&) {
         s.social.init();
         s.social.logIn({"publish_actions"});
         s.social.graphQuery("/me");
         s.social.post("/me/photos", {{"message", "hi"}});
         s.social.appRequest("Play", {"1"});
       }},
      {"plugin", "plugin", "showVexoMsg",
       [](SB&, Services& s, Engine&) {
         s.android.callStatic(SandboxMainActivityPlugin::kClassName, "showVexoMsg", {"hi"});
         s.android.callStatic(SandboxMainActivityPlugin::kClassName, "isInstalled", {"p"});
         // This class and method are not the main activity's, yet the call must leave the same
         // four plugin fields as the two above.
         s.android.callStatic("nope", "nope", {});
       }},
      {"toast", "toast", "",
       [](SB&, Services& s, Engine&) {
         // The same call as in the plugin row, but this row asks for the toast event that it must
         // leave besides the plugin one.
         s.android.callStatic(SandboxMainActivityPlugin::kClassName, "showVexoMsg", {"hi"});
       }},
      {"plugin answer", "pluginAnswer", "",
       [](SB& sb, Services&, Engine& e) {
         // Nothing in this row creates an object named Nobody, so the answer is traced without a
         // receiver.
         sb.android().answer("Nobody", "onPromoCode", "yes");
         e.step();
       }},
      {"url", "url", "", [](SB&, Services& s, Engine&) { s.device.openUrl("market://details?id=x"); }},
      {"analytics hit", "analytics", "",
       [](SB& sb, Services& s, Engine&) {
         sb.analytics().initialize({"UA-1-1", "client", "Velmora", "1", false});
         s.analytics.sendEventHit("pagesn", "INGame");
       }},
      {"device", "device", "quit", [](SB&, Services& s, Engine&) { s.device.quit(); }},
  };

  for (const ShapeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Engine e;
    // Switched on before the sandboxes are built, so anything they trace while starting is checked
    // too.
    e.trace().keepInMemory(true);
    ServiceSandboxes sb(e, testSettings());
    Services s = sb.services();
    c.act(sb, s, e);
    std::set<std::string> calls;
    for (const Json& ev : e.trace().events()) {
      const std::string kind = ev["ev"];
      auto shape = kShapes.find(kind);
      if (shape == kShapes.end()) {
        // The web client's own events are its tests' business.
        EXPECT_TRUE(kind == "log" || kind == "web") << "undocumented trace kind " << kind;
        continue;
      }
      // For a social event with t, frame, ev, event and detail, the first three are dropped and
      // event becomes call. That leaves call and detail, the set listed for social.
      std::set<std::string> fields;
      for (const auto& [key, value] : ev.items())
        if (key != "t" && key != "frame" && key != "ev") fields.insert(key == "event" ? "call" : key);
      EXPECT_EQ(fields, shape->second) << ev.dump();
      // Only a real call field puts an operation on record; a name found under event does not
      // count here.
      if (ev.contains("call")) calls.insert(ev["call"].get<std::string>());
      // Plugin events have no call field, so their method is what a row's call is matched with.
      if (kind == "plugin") calls.insert(ev["method"].get<std::string>());
    }
    // A trace without events would pass the loop above unchecked, so the row's kind must have been
    // seen.
    EXPECT_GT(e.trace().count(c.kind), 0u);
    if (!c.call.empty()) {
      EXPECT_TRUE(calls.contains(c.call)) << c.call << " is not on record";
    }
    // Shuts down while sb and s still exist, because components may call services during the
    // shutdown.
    e.shutdown();
  }
}

}  // namespace
}  // namespace velmora::test
