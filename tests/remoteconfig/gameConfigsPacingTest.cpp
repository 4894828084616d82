/*
 * Checks when the configuration lets interstitials, relay messages and rating prompts through, by
 * running the engine's clock to either side of each limit. A Paced launches a LaunchRig with an
 * edited document. Each test then alternates until(), which moves the clock, and page(), which
 * runs the actions that the document's st gives to a page. The outcome is read from the plug-in
 * calls, relay messages, analytics events and toasts the rig has recorded, and from the
 * configuration's own fields. Most checks sit a tenth of a second or so beside a limit, so
 * behaviour exactly on it is not pinned down.
 */
#include "LaunchRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace launchtest {
namespace {

// Hears the page messages the configuration sends to its own object.
class PageSpy : public velmora::GameComponent {
  // Declares callableMethods(), which is defined below the class; the access level is set again
  // after it because heard must be readable by the tests.
  VELMORA_CALLABLE_METHODS()

 public:
  std::vector<std::string> heard;
  void inGame() { heard.emplace_back("onIngamePageEvent"); }
  void complete() { heard.emplace_back("onLevelCompletePageAdEvent"); }
  void fail() { heard.emplace_back("onLevelFailPageAdEvent"); }
  void others() { heard.emplace_back("onOthersPageAdEvent"); }
};

// Messages are matched by the text names in this table, not by the C++ method names, so each text
// must be exactly what the configuration sends. Each handler records the same text, which lets a
// test compare both the messages and their order.
const velmora::MethodTable& PageSpy::callableMethods() {
  static const velmora::MethodTable t{"PageSpy",
                                      {velmora::method("onIngamePageEvent", &PageSpy::inGame),
                                       velmora::method("onLevelCompletePageAdEvent", &PageSpy::complete),
                                       velmora::method("onLevelFailPageAdEvent", &PageSpy::fail),
                                       velmora::method("onOthersPageAdEvent", &PageSpy::others)}};
  return t;
}

// A launched game whose document is kDocument with its `st` and delay replaced.
struct Paced {
  LaunchRig rig;
  // The st digits name pages: 1 menu, 2 in-game, 3 level complete, 4 level fail, 5 others. The
  // second part lists pages for Actionchartboost and the third for Actionadmob, so "0_0_4" means
  // one Actionadmob on the level-fail page.
  explicit Paced(std::string st, std::string delay = R"(adtoaddelay="60")", LaunchValues values = {})
      : rig(std::move(values)) {
    // Both replacements look for kDocument's exact text. If its st or its delay is changed there,
    // the search texts here must change too.
    std::string doc = with(kDocument, "0_0_24", st);
    doc = with(doc, R"(adtoaddelay="60")", delay);
    rig.launchWith(doc);
  }
  // until() takes a time on this clock, so tests that measure from an event save now() first and
  // add to it.
  double now() { return rig.engine().time().time(); }
  // Runs the game clock on to `t` seconds since the launch.
  void until(double t) { rig.engine().runFor(t - now()); }
  // The 2 is the level number, which runActions stores in currentLevelNumberU5.
  void page(std::string_view name) { rig.configs().runActions(name, 2); }
  size_t shows() { return rig.count("SHOWADMOB"); }
  size_t loads() { return rig.count("LOADADMOB"); }
};

TEST(Pacing, TheDefaultRhythmShowsAtOnceRequestsAfter75AndShowsAgainAfter90) {
  // An empty delay removes the attribute, which gives a timer of 90, a request 75 s after a show
  // and a starting adshowenAt of -90. That start makes 90 s seem to have passed at launch, so the
  // first attempt is allowed.
  Paced p("0_0_2", "");
  ASSERT_EQ(p.rig.configs().AdmobTimer, 90);
  p.page(gameConfigs::INGAME_page);
  const double shownAt = p.now();
  EXPECT_EQ(p.shows(), 1u) << "the first attempt may show at once";
  EXPECT_EQ(p.loads(), 1u) << "the first run asks the plug-in for its first interstitial";
  EXPECT_DOUBLE_EQ(p.rig.configs().adshowenAt, shownAt);

  p.until(shownAt + 74.9);
  EXPECT_EQ(p.loads(), 1u);
  p.until(shownAt + 75.1);
  EXPECT_EQ(p.loads(), 2u) << "the next one is requested 75 s after a show";

  p.until(shownAt + 89.9);
  p.page(gameConfigs::INGAME_page);
  EXPECT_EQ(p.shows(), 1u) << "too early";
  EXPECT_EQ(p.loads(), 2u) << "the first run's request is made once only";
  p.until(shownAt + 90.1);
  p.page(gameConfigs::INGAME_page);
  EXPECT_EQ(p.shows(), 2u);
}

TEST(Pacing, ADelayOfTenAllowsTheFirstAttemptOnlyOnceNineSecondsHavePassed) {
  // A timer below 15 starts adshowenAt at -1 instead of minus the timer. At 8.9 s only 9.9 s have
  // passed by that count, at 9.1 s it is 10.1 s, and the timer asks for 10.
  Paced p("0_0_4", R"(adtoaddelay="10")");
  p.until(8.9);
  p.page(gameConfigs::LEVELFAIL_page);
  EXPECT_EQ(p.shows(), 0u);
  p.until(9.1);
  p.page(gameConfigs::LEVELFAIL_page);
  EXPECT_EQ(p.shows(), 1u);
  // The page event is sent on both visits, also on the one that was too early to show anything.
  EXPECT_EQ(p.rig.analyticsEvents(), (std::vector<std::string>{"pagesn/LFail", "pagesn/LFail"}));
}

TEST(Pacing, RotationAlternatesThePluginsInterstitialAndTheRelayMessage) {
  // The r at the end of the third part turns rotation on. nextRotAdIs is 1 when the plug-in's turn
  // comes and 2 when it is the relay's.
  Paced p("0_0_4r");
  auto& c = p.rig.configs();
  ASSERT_TRUE(c.needAdRotation);
  p.page(gameConfigs::LEVELFAIL_page);
  const double shownAt = p.now();
  EXPECT_EQ(p.shows(), 1u);
  EXPECT_EQ(c.nextRotAdIs, 2);

  p.until(shownAt + 59.9);
  p.page(gameConfigs::LEVELFAIL_page);
  EXPECT_EQ(p.rig.relayMessages(), 0) << "the relay waits for the timer too";
  EXPECT_EQ(p.shows(), 1u);
  p.until(shownAt + 60.1);
  p.page(gameConfigs::LEVELFAIL_page);
  EXPECT_EQ(p.rig.relayMessages(), 1);
  EXPECT_EQ(c.nextRotAdIs, 1);
  const double relayedAt = p.now();
  EXPECT_DOUBLE_EQ(c.adshowenAt, relayedAt);

  p.page(gameConfigs::LEVELFAIL_page);
  EXPECT_EQ(p.shows(), 1u) << "the relay counts as the last interstitial";
  p.until(relayedAt + 60.1);
  p.page(gameConfigs::LEVELFAIL_page);
  EXPECT_EQ(p.shows(), 2u);
  EXPECT_EQ(c.nextRotAdIs, 2);
}

TEST(Pacing, AdRemovalStopsThePluginsInterstitialsButNotATestBuildsRelay) {
  for (const bool testing : {false, true}) {
    SCOPED_TRACE(testing);
    LaunchValues v;
    v.testingBuild = testing;
    Paced p("0_2_2", R"(adtoaddelay="60")", v);
    // Set after the launch, because the parse writes "false" here when the entry is missing. The
    // value is text, not a boolean.
    p.rig.prefs().setString("noadsdata", "true");
    p.page(gameConfigs::INGAME_page);
    EXPECT_EQ(p.shows(), 0u);
    EXPECT_EQ(p.loads(), 0u) << "nothing is requested either";
    EXPECT_EQ(p.rig.relayMessages(), testing ? 1 : 0);
    EXPECT_EQ(p.rig.logged("ads removed; no Actionchartboost"), !testing);
    // Rotation's relay turn follows the same rule.
    p.rig.configs().needAdRotation = true;
    p.rig.configs().nextRotAdIs = 2;
    // 61 s is longer than the 60 s timer, so the pacing cannot be what holds the second visit
    // back.
    p.until(61);
    p.page(gameConfigs::INGAME_page);
    // A test build counts one relay from the first visit, then two from the second: one for the
    // page's Actionchartboost and one for the rotation turn that Actionadmob takes.
    EXPECT_EQ(p.rig.relayMessages(), testing ? 3 : 0);
  }
}

TEST(Pacing, TwoActionsOnOnePageShowOnceAndThenOfferTheRating) {
  LaunchValues v;
  v.ratingTime = 1;
  // The doubled digit gives the menu page two Actionadmob. At 2 s the rating interval of 1 s is
  // over, so the attempt that comes too early can prompt.
  Paced p("0_0_11", R"(adtoaddelay="60")", v);
  p.until(2);
  p.page(gameConfigs::MENU_page);
  EXPECT_EQ(p.shows(), 1u);
  EXPECT_EQ(p.rig.count("SHOWRATING"), 1u) << "the second action found the timer running";
}

TEST(Pacing, TheRatingPromptComesAfterItsIntervalAndThenTwiceItsIntervalLater) {
  LaunchValues v;
  v.ratingTime = 100;
  // The prompt is offered by an attempt that comes too early for an interstitial. The whole test
  // lasts about 800 s, so a delay of 1000 keeps each attempt after the first too early.
  Paced p("0_0_4", R"(adtoaddelay="1000")", v);
  const double parsedAt = p.rig.configs().popUpTiming;
  p.page(gameConfigs::LEVELFAIL_page);  // shows; every later attempt is too early
  ASSERT_EQ(p.shows(), 1u);
  p.until(parsedAt + 99.9);
  p.page(gameConfigs::LEVELFAIL_page);
  EXPECT_EQ(p.rig.count("SHOWRATING"), 0u);
  p.until(parsedAt + 100.1);
  p.page(gameConfigs::LEVELFAIL_page);
  ASSERT_EQ(p.rig.count("SHOWRATING"), 1u);
  EXPECT_EQ(p.rig.pluginCalls("SHOWRATING")[0],
            std::vector<std::string>{
                "If you enjoy playing Velmora, please take a moment to rate it. Thanks for the support!"});
  const double promptedAt = p.now();
  p.until(promptedAt + 299.9);
  p.page(gameConfigs::LEVELFAIL_page);
  EXPECT_EQ(p.rig.count("SHOWRATING"), 1u) << "next at the prompt's time + 2 x 100 + 100";
  p.until(promptedAt + 300.1);
  p.page(gameConfigs::LEVELFAIL_page);
  EXPECT_EQ(p.rig.count("SHOWRATING"), 2u);

  p.rig.prefs().setString("rated", "true");
  // 400 s is more than the 300 s between prompts, so only the stored answer can hold this one
  // back.
  p.until(p.now() + 400);
  p.page(gameConfigs::LEVELFAIL_page);
  EXPECT_EQ(p.rig.count("SHOWRATING"), 2u) << "a player who rated is not asked again";
}

TEST(Pacing, NoRatingPromptWhileItsIntervalIsZero) {
  // ratingTime keeps its default here. The second attempt is too early for an interstitial, the
  // situation that would otherwise offer the rating.
  Paced p("0_0_4", R"(adtoaddelay="1000")");
  p.page(gameConfigs::LEVELFAIL_page);
  p.until(500);
  p.page(gameConfigs::LEVELFAIL_page);
  EXPECT_EQ(p.rig.count("SHOWRATING"), 0u);
}

TEST(Pacing, ThePluginsReplySaysWhetherAnInterstitialWasShown) {
  struct Case {
    std::string what;
    // Empty optional means the plug-in gave no reply at all, which differs from an empty text:
    // both raise the toast, but only the empty text leads to a request.
    std::optional<std::string> reply;
    bool shown;
    bool toast;
    size_t loads;  // an attempt that finds none ready asks for one, the first time only
  };
  const std::string oldPlugin = "Error you are using Old Jar file, Take latest Jar from Mirel TM ";
  for (const Case& c :
       {Case{"no reply", std::nullopt, false, true, 0}, Case{"empty", "", false, true, 1},
        Case{"two characters", "no", false, false, 1}, Case{"three characters", "yes", true, false, 0}}) {
    SCOPED_TRACE(c.what);
    Paced p("0_0_4");
    p.rig.app().sandboxes().mainActivity().setReply("SHOWADMOB", c.reply);
    p.page(gameConfigs::LEVELFAIL_page);
    p.page(gameConfigs::LEVELFAIL_page);
    EXPECT_EQ(p.rig.configs().nextRotAdIs, c.shown ? 2 : 1);
    // With a delay of 60 adshowenAt starts at -60, so a positive value can only come from a show.
    EXPECT_EQ(p.rig.configs().adshowenAt > 0, c.shown);
    EXPECT_EQ(p.rig.configs().firstTimeImpression, c.shown || c.loads > 0);
    EXPECT_EQ(p.loads(), c.loads);
    const auto toasts = p.rig.toasts();
    EXPECT_EQ(std::count(toasts.begin(), toasts.end(), oldPlugin), c.toast ? 2 : 0);
  }
}

TEST(Pacing, APluginThatFailsEndsTheAttemptWithALine) {
  Paced p("0_0_4");
  // A failing call is not treated like a missing reply: it logs a line, raises no old-plug-in
  // toast and leaves the turn unchanged.
  p.rig.app().sandboxes().mainActivity().setFailing("SHOWADMOB", true);
  p.page(gameConfigs::LEVELFAIL_page);
  EXPECT_TRUE(p.rig.logged("configuration: the plug-in's SHOWADMOB failed"));
  EXPECT_EQ(p.rig.configs().nextRotAdIs, 1);
  for (const std::string& toast : p.rig.toasts()) EXPECT_EQ(toast.find("Old Jar"), std::string::npos);
}

TEST(Pacing, EachPageSendsItsEventAndMessageButTheMenuPageNeither) {
  // Actionchartboost is on all five pages and Actionadmob on none, so the relay count below is one
  // for each known page, the menu included, and none for "nopage".
  Paced p("0_12345_");
  auto& spy = p.rig.configs().sceneObject().addComponent<PageSpy>();
  p.page(gameConfigs::MENU_page);
  EXPECT_TRUE(p.rig.analyticsEvents().empty());
  EXPECT_TRUE(spy.heard.empty());
  for (std::string_view page : {gameConfigs::INGAME_page, gameConfigs::LEVELCOMPLETE_page, gameConfigs::LEVELFAIL_page,
                                gameConfigs::OTHER_page, std::string_view("nopage")})
    p.rig.configs().runActions(page, 7);
  // Three events for five visits: the others page sends a message but no event, and an unknown
  // page sends neither.
  EXPECT_EQ(p.rig.analyticsEvents(), (std::vector<std::string>{"pagesn/INGame", "pagesn/LComplete", "pagesn/LFail"}));
  EXPECT_EQ(spy.heard, (std::vector<std::string>{"onIngamePageEvent", "onLevelCompletePageAdEvent",
                                                 "onLevelFailPageAdEvent", "onOthersPageAdEvent"}));
  EXPECT_EQ(p.rig.relayMessages(), 5) << "one relay per page's chartboost action";
  // 7 differs from the 2 that page() passes, so this shows that the level came from the loop's
  // calls.
  EXPECT_EQ(gameConfigs::currentLevelNumberU5, 7);
}

}  // namespace
}  // namespace launchtest
