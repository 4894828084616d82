/*
 * Drives the ad controller against a sandbox SDK that answers loads and closes ads after fixed
 * times. A Game launches one controller with its units set; a test then calls it, runs the engine
 * until the answer is in, and reads the result from the trace, the prefs or the sandbox. In the
 * trace, "log" holds the controller's lines and "ads" both the calls made to the SDK and the
 * events it raised. Order matters throughout: an ad has to be loaded before its show, and a closed
 * one needs time to be replaced.
 */
#include "monetisation/GoogleAdMobController_Single.h"
#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

namespace {

using velmora::AdKind;
using Controller = GoogleAdMobController_Single;

// Sandbox timings: a load answers after 0.5 s, a shown ad closes 1 s after its show.
constexpr double kLoad = 0.6;
// Both waits are 0.1 s longer than the sandbox needs. An ad closes 1 s after its show and its
// replacement answers 0.5 s later, so kShow alone is too short to show again, while kShow + kLoad,
// 1.7 s, is enough.
constexpr double kShow = 1.1;

// The first scene of the game as far as ads go: the controller on an object of its own,
// with a unit for each kind of ad and the banners at the top corners, past its first
// frame.
struct Game {
  velmora::App app;

  // The hook runs after the scene is registered and before it loads. Prefs, network state and fill
  // must be in place by then, because the controller reads them and starts loading on its first
  // frame; a change made after the constructor misses those first loads.
  explicit Game(const std::function<void(velmora::App&)>& beforeLaunch = {}) {
    // Switched on before anything else, so that the calls of the first frame are kept as well.
    app.engine().trace().keepInMemory(true);
    app.engine().scenes().registerScene("Ads", [](velmora::Engine& e) {
      auto& ads = e.createObject("GoogleAdMobController").addComponent<Controller>();
      ads.interstitialAd_ID = "unit-interstitial";
      ads._rewarded_VideoAd_ID = "unit-rewarded";
      ads._rewarded_interstitialAd_ID = "unit-rewarded-interstitial";
      ads.rectBannerAd_ID = "unit-rect";
      ads.Right_bannerAd_ID = "unit-right";
      ads.Right_BannerPosition = velmora::AdPosition::TopRight;
      ads.Left_bannerAd_ID = "unit-left";
      ads.Left_BannerPosition = velmora::AdPosition::TopLeft;
      ads.appOpenAd_ID = "unit-app-open";
    });
    if (beforeLaunch) beforeLaunch(app);
    app.engine().scenes().loadScene("Ads");
    // The first loads have been asked for by now but not answered; a test that needs an ad runs
    // kLoad first.
    app.engine().runFrames(2);
  }

  // Follows the static instance, so once a second controller has been created this returns the
  // newer one.
  Controller& ads() { return *Controller::instance; }
  velmora::SandboxAdsSdk& sdk() { return app.sandboxes().ads(); }
  velmora::PrefsStore& prefs() { return app.prefs(); }

  // How many times this exact line was logged (at this level, when one is given).
  size_t logged(std::string_view text, std::string_view level = {}) {
    size_t n = 0;
    for (const auto& e : app.engine().trace().eventsOf("log"))
      if (e["text"] == text && (level.empty() || e["level"] == level)) ++n;
    return n;
  }
  // SDK calls of one kind of ad ("load", "show", "create", "destroy", ...).
  size_t calls(std::string_view call, AdKind kind) {
    size_t n = 0;
    for (const auto& e : app.engine().trace().eventsOf("ads"))
      if (e.contains("call") && e["call"] == call && e["kind"] == velmora::adKindName(kind)) ++n;
    return n;
  }
  // SDK events of one kind of ad ("loaded", "impression", ...).
  size_t events(std::string_view event, AdKind kind) {
    size_t n = 0;
    for (const auto& e : app.engine().trace().eventsOf("ads"))
      if (e.contains("event") && e["event"] == event && e["kind"] == velmora::adKindName(kind)) ++n;
    return n;
  }
  // The loop overwrites its result, so the latest event wins, and it returns an empty text when
  // there was none. It spares a test from knowing the SDK's own wording.
  std::string lastEventDetail(std::string_view event) {
    std::string detail;
    for (const auto& e : app.engine().trace().eventsOf("ads"))
      if (e.contains("event") && e["event"] == event) detail = e["detail"].get<std::string>();
    return detail;
  }
};

// ---- creation and the first frame -------------------------------------------------------

TEST(AdController, FirstFrameSetsUpTheSdkAndPreloadsWithTheDeploymentUnits) {
  // The entry is planted so that its removal on the first frame can be seen.
  Game g([](velmora::App& app) { app.prefs().setString("ADSFirstCall", "x"); });
  EXPECT_FALSE(g.prefs().hasKey("ADSFirstCall"));
  EXPECT_TRUE(g.sdk().raisesEventsOnMainThread());

  std::vector<std::string> sdkCalls, units;
  for (const auto& e : g.app.engine().trace().eventsOf("ads")) {
    if (!e.contains("call")) continue;
    // The first two calls belong to no kind of ad, so their expected texts end in a blank.
    sdkCalls.push_back(e["call"].get<std::string>() + " " + e["kind"].get<std::string>());
    if (e["call"] == "load") units.push_back(e["unit"]);
  }
  // The order is part of the check: the thread for events is chosen before the SDK is initialised,
  // and the first loads follow. Rewarded interstitials, banners and the rectangle are absent, as
  // they load only on request.
  EXPECT_EQ(sdkCalls, (std::vector<std::string>{"setRaiseEventsOnMainThread ", "initialize ", "load appOpen",
                                                "load rewarded", "load interstitial"}));
  EXPECT_EQ(units, (std::vector<std::string>{"unit-app-open", "unit-rewarded", "unit-interstitial"}));
  EXPECT_EQ(g.logged("Request_rewardedAd", "error"), 1u);
  EXPECT_EQ(g.logged("Request_Interstitials1", "error"), 1u);

  // Up to here nothing has been answered; the lines about the finished set-up need this time to
  // arrive.
  g.app.engine().runFor(kLoad);
  EXPECT_EQ(g.logged("Initialization complete."), 1u);
  EXPECT_EQ(g.logged("Firebase Initialized"), 1u);
  EXPECT_TRUE(g.app.sandboxes().firebase().collectionEnabled());
  EXPECT_TRUE(g.ads().IsAppOpenAdAvailable());
}

TEST(AdController, FirstInstallIsReportedOnce) {
  struct Case {
    const char* name;
    std::function<void(velmora::App&)> before;
    size_t reported;
  };
  // A missing flag and a flag of 0 both count as the first launch, and just 1 keeps the report
  // back. In each case the flag ends at 1, so the following launch stays silent.
  const Case cases[] = {
      {"first launch", {}, 1},
      {"flag at 0", [](velmora::App& a) { a.prefs().setInt("FirstTimeUser", 0); }, 1},
      {"later launch", [](velmora::App& a) { a.prefs().setInt("FirstTimeUser", 1); }, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g(c.before);
    g.app.engine().runFor(kLoad);
    EXPECT_EQ(g.app.sandboxes().firebase().countLogged("App_First_Install"), c.reported);
    EXPECT_EQ(g.prefs().getInt("FirstTimeUser"), 1);
  }
}

TEST(AdController, TheNewestControllerWinsAndSurvivesSceneLoads) {
  Game g;
  g.app.engine().scenes().registerScene("Elsewhere", [](velmora::Engine&) {});
  // Taken before the second controller exists, because from then on ads() leads to the newer one.
  velmora::SceneObject& first = g.ads().sceneObject();
  auto& second = g.app.engine().createObject("LaterController").addComponent<Controller>();
  second.appOpenAd_ID = "unit-app-open";
  // The instance changes as soon as the component is added; the older component is gone only after
  // the next step.
  EXPECT_EQ(Controller::instance.get(), &second);
  g.app.engine().step();
  EXPECT_EQ(first.getComponent<Controller>(), nullptr);
  EXPECT_NE(g.app.engine().find("GoogleAdMobController"), nullptr) << "the older controller's object stays";
  g.app.engine().runFor(kLoad);
  // Each controller asked for one app-open ad, yet a single loaded line appears below, since the
  // older one is no longer there to receive its answer.
  EXPECT_EQ(g.calls("load", AdKind::AppOpen), 2u);
  EXPECT_EQ(g.logged("App Open ad loaded. Please background the app and return."), 1u)
      << "the older controller's loads answer nobody";
  EXPECT_TRUE(second.IsAppOpenAdAvailable());

  // The other scene is empty, so a controller found there must have been carried over.
  g.app.engine().scenes().loadScene("Elsewhere");
  g.app.engine().step();
  EXPECT_EQ(Controller::instance.get(), &second);
  EXPECT_NE(g.app.engine().find("LaterController"), nullptr);
}

// ---- the gate ---------------------------------------------------------------------------

TEST(AdController, TheGateKeepsBannersAndInterstitialsAwayButLeavesAskedForVideos) {
  // ShowRewarded has no column because it pays in each row. The other two differ: a bought ad
  // removal or noads at 1 stops banners and interstitials but leaves ShowRewardedAd, while a
  // missing network or RemoveAds at 1 stops that too. The values are matched exactly: noads at 2
  // and noadsdata at "false" remove nothing.
  struct Case {
    const char* name;
    std::function<void(velmora::App&)> before;
    bool bannersAndInterstitials;
    bool showRewardedAd;
  };
  const Case cases[] = {
      {"nothing removed", {}, true, true},
      {"no network", [](velmora::App& a) { a.setNetworkOn(false); }, false, false},
      {"noads 1", [](velmora::App& a) { a.prefs().setInt("noads", 1); }, false, true},
      {"noads 2", [](velmora::App& a) { a.prefs().setInt("noads", 2); }, true, true},
      {"RemoveAds 1", [](velmora::App& a) { a.prefs().setInt("RemoveAds", 1); }, false, false},
      {"ad removal bought", [](velmora::App& a) { a.prefs().setString("noadsdata", "true"); }, false, true},
      {"ad removal not bought", [](velmora::App& a) { a.prefs().setString("noadsdata", "false"); }, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g(c.before);
    g.app.engine().runFor(kLoad);
    // One load, one show and, with a view on either side, two banners when the gate is open; none
    // of them when it is shut.
    const size_t expected = c.bannersAndInterstitials ? 1 : 0;
    EXPECT_EQ(g.calls("load", AdKind::Interstitial), expected);

    g.ads().ShowInterstitialAd();
    g.ads().Right_ShowBannerAd();
    g.ads().Left_ShowBannerAd();
    EXPECT_EQ(g.calls("show", AdKind::Interstitial), expected);
    EXPECT_EQ(g.calls("create", AdKind::Banner), 2 * expected);
    // The interstitial has to be off the screen before the video, because an ad cannot be shown
    // over another one.
    g.app.engine().runFor(kShow + kLoad);

    g.ads().ShowRewardedAd();
    g.app.engine().runFor(kShow);
    EXPECT_EQ(g.prefs().getInt("CC"), c.showRewardedAd ? 150 : 0);
    // Gives a video that has just been shown time to be replaced for the next call.
    g.app.engine().runFor(kLoad);

    int rewards = 0;
    g.ads().ShowRewarded([&rewards] { ++rewards; });
    g.app.engine().runFor(kShow);
    EXPECT_EQ(rewards, 1) << "a video the player asks for is always on offer";
  }
}

// ---- interstitial -----------------------------------------------------------------------

TEST(AdController, AnInterstitialMissingIsLoadedAndShownOnTheNextCall) {
  // With the fill off, the load of the first frame fails and leaves the controller without an
  // interstitial. It is turned on again before the show, so the next load can succeed.
  Game g([](velmora::App& a) { a.sandboxes().ads().setFill(AdKind::Interstitial, velmora::AdFill::Off); });
  g.app.engine().runFor(kLoad);
  g.sdk().setFill(AdKind::Interstitial, velmora::AdFill::On);

  // This call finds no ad and only asks for one. The ad is not shown by itself when it arrives, so
  // the caller has to call again. The second load is this one, after the failed one at the start.
  g.ads().ShowInterstitialAd();
  EXPECT_EQ(g.calls("show", AdKind::Interstitial), 0u);
  EXPECT_EQ(g.logged("loadinter", "error"), 1u);
  EXPECT_EQ(g.calls("load", AdKind::Interstitial), 2u);
  g.app.engine().runFor(kLoad);
  g.ads().ShowInterstitialAd();
  EXPECT_EQ(g.calls("show", AdKind::Interstitial), 1u);
}

TEST(AdController, InterstitialAndRewardedReloadAfterTheyClose) {
  Game g;
  g.app.engine().runFor(kLoad);
  g.ads().ShowInterstitialAd();
  g.app.engine().runFor(kShow);
  // One load at the start and one after the close.
  EXPECT_EQ(g.calls("load", AdKind::Interstitial), 2u);
  EXPECT_EQ(g.calls("destroy", AdKind::Interstitial), 1u) << "the shown interstitial goes before its replacement";

  g.ads().ShowRewarded([] {});
  g.app.engine().runFor(kShow);
  EXPECT_EQ(g.calls("load", AdKind::Rewarded), 2u);
  // A used rewarded ad is replaced without a destroy call, unlike the interstitial above.
  EXPECT_EQ(g.calls("destroy", AdKind::Rewarded), 0u);

  g.app.engine().runFor(kLoad);
  // A second round with both replacements proves that they can be shown, not merely that they were
  // asked for.
  g.ads().ShowInterstitialAd();
  int rewards = 0;
  // The interstitial closes within this wait; the video called for below would otherwise fail to
  // show.
  g.app.engine().runFor(kShow);
  g.ads().ShowRewarded([&rewards] { ++rewards; });
  g.app.engine().runFor(kShow);
  EXPECT_EQ(g.calls("show", AdKind::Interstitial), 2u);
  EXPECT_EQ(rewards, 1);
}

// ---- rewarded ---------------------------------------------------------------------------

TEST(AdController, ARewardedVideoPaysExactlyOnceWhicheverWayTheSdkOrdersItsClose) {
  struct Case {
    const char* name;
    velmora::RewardOrder order;
    velmora::RewardOutcome outcome;
    int rewards;
  };
  const Case cases[] = {
      {"reward before close", velmora::RewardOrder::BeforeClose, velmora::RewardOutcome::Earn, 1},
      {"reward after close", velmora::RewardOrder::AfterClose, velmora::RewardOutcome::Earn, 1},
      {"skipped", velmora::RewardOrder::AfterClose, velmora::RewardOutcome::Skip, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    g.sdk().setRewardOrder(c.order);
    g.sdk().setRewardOutcome(c.outcome);
    g.app.engine().runFor(kLoad);
    int rewards = 0;
    g.ads().ShowRewarded([&rewards] { ++rewards; });
    // Both calls count into the same total, so a total of 1 means that just one of them paid. The
    // refused one leaves its failure line and no reward.
    g.ads().ShowRewarded([&rewards] { ++rewards; });  // a second tap on the same video
    // 1.1 + 3 * 0.6 = 2.9 s leaves room for the close, a late reward and the reload, so an extra
    // payment would show up here.
    g.app.engine().runFor(kShow + 3 * kLoad);
    EXPECT_EQ(rewards, c.rewards);
    EXPECT_EQ(g.logged("Rewarded ad failed to show with error: The ad has already been shown."), 1u);

    g.ads().ShowRewarded([&rewards] { ++rewards; });
    g.app.engine().runFor(kShow + kLoad);
    // The total runs on over both videos: 2 when rewards are earned, 0 when they are skipped.
    EXPECT_EQ(rewards, 2 * c.rewards) << "the reloaded video pays on its own";
  }
}

// This show takes no callback; its reward goes into the CC entry. Two videos make 2 * 150 = 300,
// and the skipped third leaves it there.
TEST(AdController, ShowRewardedAdAdds150ToCCPerReward) {
  Game g;
  g.app.engine().runFor(kLoad);
  for (int i = 0; i < 2; ++i) {
    g.ads().ShowRewardedAd();
    g.app.engine().runFor(kShow + kLoad);
  }
  EXPECT_EQ(g.prefs().getInt("CC"), 300);
  EXPECT_EQ(g.logged("Rewarded ad granted a reward: 1"), 2u);

  g.sdk().setRewardOutcome(velmora::RewardOutcome::Skip);
  g.ads().ShowRewardedAd();
  g.app.engine().runFor(kShow + kLoad);
  EXPECT_EQ(g.prefs().getInt("CC"), 300);
}

TEST(AdController, TheRewardTallyStopsAtTheLargestNumber) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // The first reward fits: kMax - 200 + 150 is kMax - 50. The second would pass the largest int by
  // 100, so the entry stops at kMax instead of wrapping to a negative number.
  Game g([](velmora::App& a) { a.prefs().setInt("CC", kMax - 200); });
  g.app.engine().runFor(kLoad);
  for (const int after : {kMax - 50, kMax}) {
    g.ads().ShowRewardedAd();
    g.app.engine().runFor(kShow + kLoad);
    EXPECT_EQ(g.prefs().getInt("CC"), after);
  }
}

TEST(AdController, ARewardedVideoNotLoadedIsAskedFor) {
  Game g([](velmora::App& a) { a.sandboxes().ads().setFill(AdKind::Rewarded, velmora::AdFill::Off); });
  g.app.engine().runFor(kLoad);
  int rewards = 0;
  g.ads().ShowRewarded([&rewards] { ++rewards; });
  g.ads().ShowRewardedAd();
  EXPECT_EQ(g.logged("Rewarded ad is not ready yet.", "error"), 2u);
  // One load at the start and one from each of the two calls; with the fill off none of them
  // brings an ad.
  EXPECT_EQ(g.calls("load", AdKind::Rewarded), 3u);
  EXPECT_EQ(g.calls("show", AdKind::Rewarded), 0u);
}

TEST(AdController, RewardedInterstitialShowsOnlyALoadedAdAndAsksForTheNextOneAfterAShow) {
  Game g;
  std::vector<double> amounts;
  auto note = [&amounts](const velmora::Reward& r) { amounts.push_back(r.amount); };
  // Called before any request was made. Unlike the interstitial and the rewarded video, this kind
  // does not ask for an ad when it has none, so the number of loads stays 0.
  g.ads().ShowRewardedInterstitialAd(note);
  g.ads().ShowRewardedInterstitialAd();
  EXPECT_EQ(g.logged("Rewarded interstitial ad is not ready yet."), 2u);
  EXPECT_EQ(g.calls("show", AdKind::RewardedInterstitial), 0u);
  EXPECT_EQ(g.calls("load", AdKind::RewardedInterstitial), 0u);

  g.ads().RequestAndLoadRewardedInterstitialAd();
  g.app.engine().runFor(kLoad);
  g.ads().ShowRewardedInterstitialAd(note);
  // The engine has not run since the show, so the next ad is asked for together with the show and
  // not after the close.
  EXPECT_EQ(g.calls("load", AdKind::RewardedInterstitial), 2u);
  g.app.engine().runFor(kShow);
  EXPECT_EQ(amounts, std::vector<double>{1.0});
  EXPECT_EQ(g.logged("Rewarded interstitial granted a reward: 1"), 1u);

  g.app.engine().runFor(kLoad);
  g.ads().ShowRewardedInterstitialAd();
  g.app.engine().runFor(kShow);
  // The two overloads spell this line differently, and logged matches whole lines, so a count of 1
  // here belongs to the overload without a callback.
  EXPECT_EQ(g.logged("Rewarded interstitial granded a reward: 1"), 1u);
  EXPECT_EQ(g.calls("load", AdKind::RewardedInterstitial), 2u) << "the plain show asks for no next one";
}

// ---- app-open and banners ---------------------------------------------------------------

TEST(AdController, AnAppOpenAdExpiresFourHoursAfterItLoaded) {
  using namespace std::chrono_literals;
  struct Case {
    std::chrono::minutes later;
    bool shown;
  };
  // The limit itself counts as expired: after 239 minutes the ad is still shown, after 240 it is
  // not.
  for (const Case& c : {Case{0min, true}, Case{239min, true}, Case{240min, false}}) {
    SCOPED_TRACE(c.later.count());
    Game g;
    g.app.engine().runFor(kLoad);
    // Moves the device's clock alone, so four hours pass without running their frames.
    g.app.sandboxes().device().advanceClock(c.later);
    EXPECT_EQ(g.ads().IsAppOpenAdAvailable(), c.shown);
    g.ads().ShowAppOpenAd();
    EXPECT_EQ(g.calls("show", AdKind::AppOpen), c.shown ? 1u : 0u);
    g.app.engine().runFor(kShow + kLoad);
    // Gone in each case: the first two ads were used up by the show and the third had expired. No
    // case asks for a replacement.
    EXPECT_FALSE(g.ads().IsAppOpenAdAvailable());
    EXPECT_EQ(g.calls("load", AdKind::AppOpen), 1u) << "asked for once, at start";
  }
}

TEST(AdController, TheRectangleIsHiddenAsSoonAsItLoads) {
  // With noads at 1 the corner banners would be held back, yet the rectangle still loads, so its
  // request does not pass through the same gate.
  Game g([](velmora::App& a) { a.prefs().setInt("noads", 1); });
  g.ads().RequestRect_BannerAd();
  g.app.engine().runFor(kLoad);
  EXPECT_EQ(g.logged("Banner ad loaded."), 1u);
  EXPECT_FALSE(g.sdk().bannerVisible(AdKind::Rect));
  EXPECT_EQ(g.events("impression", AdKind::Rect), 0u) << "never seen, so no impression";
  g.ads().Show_Rect_BannerAd();
  EXPECT_TRUE(g.sdk().bannerVisible(AdKind::Rect));
  // The impression is raised by the step after the rectangle becomes visible, not by the show call
  // itself.
  g.app.engine().step();
  EXPECT_EQ(g.events("impression", AdKind::Rect), 1u);
  g.ads().Hide_Rect_BannerAd();
  EXPECT_FALSE(g.sdk().bannerVisible(AdKind::Rect));
}

TEST(AdController, BannersAreRequestedOncePerSideAtTheirAnchors) {
  Game g;
  // The first call for a side creates and loads its view, which comes up visible; later calls show
  // the existing view again. The logged lines tell which of the two ways was taken.
  g.ads().Right_ShowBannerAd();
  EXPECT_EQ(g.logged("loadbanner", "error"), 1u);
  EXPECT_EQ(g.logged("Request_Banner", "error"), 1u);
  g.app.engine().runFor(kLoad);
  EXPECT_TRUE(g.sdk().bannerVisible(AdKind::Banner));
  g.ads().Right_HideBanner();
  EXPECT_FALSE(g.sdk().bannerVisible(AdKind::Banner));
  g.ads().Right_ShowBannerAd();
  EXPECT_EQ(g.logged("bannerView_1", "error"), 1u);
  EXPECT_TRUE(g.sdk().bannerVisible(AdKind::Banner));

  g.ads().Left_ShowBannerAd();
  // The left view exists by now, so this request is turned away: the list of created banners below
  // holds a single left one.
  g.ads().Left_Request_Banners();
  EXPECT_EQ(g.logged("Left_Request_Banner1", "error"), 1u);
  g.app.engine().runFor(kLoad);
  g.ads().Left_ShowBannerAd();
  EXPECT_EQ(g.logged("bannerView", "error"), 1u);

  std::vector<std::string> created;
  for (const auto& e : g.app.engine().trace().eventsOf("ads"))
    if (e.contains("call") && e["call"] == "create")
      created.push_back(e["unit"].get<std::string>() + " " + e["detail"].get<std::string>());
  // Unit, size and anchor of each created view, in order. The two sides must not swap their units
  // or their corners.
  EXPECT_EQ(created, (std::vector<std::string>{"unit-right 320x50 topRight", "unit-left 320x50 topLeft"}));

  g.ads().Left_DestroyBannerAd();
  g.ads().Left_ShowBannerAd();
  EXPECT_EQ(g.calls("create", AdKind::Banner), 2u) << "a destroyed view is kept and not replaced";
}

// ---- the handlers' lines ----------------------------------------------------------------

struct KindLines {
  AdKind kind;
  // Does nothing for the kinds that the controller loads on its first frame; the rewarded
  // interstitial has to be asked for.
  std::function<void(Controller&)> request;
  std::function<void(Controller&)> show;
  // The two fields ending in With are beginnings of lines, to which the SDK's message is added.
  // The paid line likewise goes on with the currency and value. The others are whole lines.
  std::string loaded, loadFailedWith, loadFailed, opening, closed, showFailedWith, impression, click, paid;
};

// One table serves the tests of working ads and of failed loads. The rows are filled by position,
// so their order must match the fields of KindLines; as nearly all of these are strings, the
// compiler would not notice two that are swapped.
std::vector<KindLines> fullScreenKinds() {
  auto none = [](Controller&) {};
  return {
      {AdKind::Interstitial, none, [](Controller& c) { c.ShowInterstitialAd(); }, "Interstitial ad 1 loaded.",
       "Interstitial ad 1 failed to load with error: ", "Interstitial ad 1 failed to load.",
       "Interstitial ad 1 opening.", "Interstitial ad 1 closed.",
       "Interstitial ad 1 failed to show with error: ", "Interstitial ad 1 recorded an impression.",
       "Interstitial ad 1 recorded a click.", "Interstitial ad 1 received a paid event."},
      {AdKind::Rewarded, none, [](Controller& c) { c.ShowRewarded([] {}); }, "Rewarded ad loaded.",
       "Rewarded ad failed to load with error: ", "Rewarded ad failed to load.", "Rewarded ad opening.",
       "Rewarded ad closed.", "Rewarded ad failed to show with error: ", "Rewarded ad recorded an impression.",
       "Rewarded ad recorded a click.", "Rewarded ad received a paid event."},
      {AdKind::RewardedInterstitial, [](Controller& c) { c.RequestAndLoadRewardedInterstitialAd(); },
       [](Controller& c) { c.ShowRewardedInterstitialAd(); }, "Rewarded interstitial ad loaded.",
       "Rewarded interstitial ad failed to load with error: ", "Rewarded interstitial ad failed to load.",
       "Rewarded interstitial ad opening.", "Rewarded interstitial ad closed.",
       "Rewarded interstitial ad failed to show with error: ", "Rewarded interstitial ad recorded an impression.",
       "Rewarded interstitial ad recorded a click.", "Rewarded interstitial ad received a paid event."},
      {AdKind::AppOpen, none, [](Controller& c) { c.ShowAppOpenAd(); },
       "App Open ad loaded. Please background the app and return.",
       "App open ad failed to load with error: ", "App open ad failed to load.", "App open ad opened.",
       "App open ad closed.", "App open ad failed to show with error: ", "App open ad recorded an impression.",
       "App open ad recorded a click.", "App open ad received a paid event."},
  };
}

// Each kind goes through the same course: loaded, paid event, a show that fails, then a show that
// works, a click and the close.
TEST(AdController, FullScreenHandlersWriteTheirLines) {
  for (const KindLines& k : fullScreenKinds()) {
    SCOPED_TRACE(std::string(velmora::adKindName(k.kind)));
    Game g;
    int opening = 0, closed = 0;
    g.ads().OnAdOpeningEvent.subscribe(&g.ads(), [&opening] { ++opening; });
    g.ads().OnAdClosedEvent.subscribe(&g.ads(), [&closed] { ++closed; });
    // Must come before the wait below, or the kind that is not loaded at the start would have no
    // ad for the paid event.
    k.request(g.ads());
    g.app.engine().runFor(kLoad);
    EXPECT_EQ(g.logged(k.loaded), 1u);
    ASSERT_TRUE(g.sdk().raisePaid(k.kind, {"USD", 1234}));
    g.app.engine().step();
    EXPECT_EQ(g.logged(k.paid + " (currency: USD, value: 1234"), 1u);

    // Another ad on screen makes this one fail to show; a rewarded ad fails its second show.
    g.ads().ShowRewarded([] {});
    k.show(g.ads());
    g.app.engine().step();
    // The reason differs, as a rewarded ad fails for being shown twice and the others for the ad
    // in front of them, so it is taken from the SDK's own event.
    EXPECT_EQ(g.logged(k.showFailedWith + g.lastEventDetail("showFailed")), 1u);
    // Lets the blocking video close and its replacement load, which the rewarded row needs for its
    // second show.
    g.app.engine().runFor(kShow + kLoad);

    // The blocking video wrote the rewarded lines once already.
    const size_t own = k.kind == AdKind::Rewarded ? 2 : 1;
    k.show(g.ads());
    g.app.engine().step();
    EXPECT_EQ(g.logged(k.opening), own);
    EXPECT_EQ(g.logged(k.impression), own);
    ASSERT_TRUE(g.sdk().clickAd(k.kind));
    g.app.engine().step();
    EXPECT_EQ(g.logged(k.click), 1u);
    g.app.engine().runFor(kShow);
    EXPECT_EQ(g.logged(k.closed), own);
    // Two for each kind, the blocking video and the ad under test; the show that failed raises
    // neither event.
    EXPECT_EQ(opening, 2);
    EXPECT_EQ(closed, 2);
  }
}

TEST(AdController, FailedLoadsWriteTheirLines) {
  // A load can fail in two ways: Off answers with an error and its message, while Empty brings
  // neither an ad nor an error. The handler has a line of its own for each.
  struct Fill {
    velmora::AdFill fill;
    bool withError;
  };
  for (const Fill& f : {Fill{velmora::AdFill::Off, true}, Fill{velmora::AdFill::Empty, false}}) {
    // Set before the launch, because three of the four kinds load on the first frame.
    Game g([&f](velmora::App& a) {
      a.sandboxes().ads().setFill(f.fill);
      a.sandboxes().ads().setNoFillMessage("Nothing to show");
    });
    // Does something for the rewarded interstitial alone; the loads of the others are already
    // waiting for their answers.
    for (const KindLines& k : fullScreenKinds()) k.request(g.ads());
    g.app.engine().runFor(kLoad);
    for (const KindLines& k : fullScreenKinds()) {
      SCOPED_TRACE(std::string(velmora::adKindName(k.kind)));
      EXPECT_EQ(g.logged(f.withError ? k.loadFailedWith + "Nothing to show" : k.loadFailed), 1u);
    }
  }
}

TEST(AdController, BannerHandlersWriteTheirLinesAndTellTheScene) {
  Game g;
  int loaded = 0, failed = 0, opening = 0, closed = 0;
  g.ads().OnAdLoadedEvent.subscribe(&g.ads(), [&loaded] { ++loaded; });
  g.ads().OnAdFailedToLoadEvent.subscribe(&g.ads(), [&failed] { ++failed; });
  g.ads().OnAdOpeningEvent.subscribe(&g.ads(), [&opening] { ++opening; });
  g.ads().OnAdClosedEvent.subscribe(&g.ads(), [&closed] { ++closed; });

  g.ads().Right_ShowBannerAd();
  g.app.engine().runFor(kLoad);
  EXPECT_EQ(g.logged("Requesting Banner ad."), 1u);
  EXPECT_EQ(g.logged("Banner ad loaded."), 1u);
  EXPECT_EQ(g.logged("Banner ad recorded an impression."), 1u);
  ASSERT_TRUE(g.sdk().raisePaid(AdKind::Banner, {"EUR", 7}));
  // A click on a banner makes it open and, within kShow, close again, which is where its opening
  // and closed lines come from.
  ASSERT_TRUE(g.sdk().clickAd(AdKind::Banner));
  g.app.engine().step();
  EXPECT_EQ(g.logged("Banner ad received a paid event. (currency: EUR, value: 7"), 1u);
  EXPECT_EQ(g.logged("Banner ad recorded a click."), 1u);
  EXPECT_EQ(g.logged("Banner ad opening."), 1u);
  g.app.engine().runFor(kShow);
  EXPECT_EQ(g.logged("Banner ad closed."), 1u);
  EXPECT_EQ(g.calls("create", AdKind::Banner), 1u) << "the side's view still exists";

  // Turned off after the right banner has loaded, so only the left one fails.
  g.sdk().setFill(AdKind::Banner, velmora::AdFill::Off);
  g.ads().Left_RequestBannerAd();
  g.app.engine().runFor(kLoad);
  EXPECT_EQ(g.logged("Banner ad failed to load with error: No fill"), 1u);
  // The right banner gives the load, the opening and the close, the left one the failure. Each
  // event reaches its subscriber once.
  EXPECT_EQ((std::vector<int>{loaded, failed, opening, closed}), (std::vector<int>{1, 1, 1, 1}));
}

TEST(AdController, InspectorAndAppStateLines) {
  Game g;
  g.ads().OpenAdInspector();
  // The inspector's answer arrives with a step, so each opening gets its own before the next one
  // begins.
  g.app.engine().step();
  g.sdk().setInspectorError("No inspector here");
  g.ads().OpenAdInspector();
  g.app.engine().step();
  EXPECT_EQ(g.logged("Opening Ad inspector."), 2u);
  EXPECT_EQ(g.logged("Ad inspector opened successfully."), 1u);
  EXPECT_EQ(g.logged("Ad inspector failed to open with error: No inspector here"), 1u);

  // Calls the handler directly; the check is on its line for each state, not on what the platform
  // reports.
  g.ads().OnAppStateChanged(Controller::AppState::Background);
  g.ads().OnAppStateChanged(Controller::AppState::Foreground);
  EXPECT_EQ(g.logged("App State is Background"), 1u);
  EXPECT_EQ(g.logged("App State is Foreground"), 1u);
}

}  // namespace
