/*
 * Exercises the sandbox ads SDK through the ads service and checks which events, rewards and
 * errors arrive, in what order and at which frame. Answers and events come while the engine
 * advances, not inside the call that causes them, so a test makes a request, steps or runs the
 * engine and then looks. Full-screen tests usually load an ad, attach an AdJournal, show the ad
 * and run past its duration; the journal records only what happens after it is attached. Further
 * tests destroy components with callbacks pending, keep ads beyond the life of their SDK, and
 * repeat load and show cycles while counting allocations.
 */
#include "ServiceFixture.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

namespace velmora::test {
namespace {

// Notes every event of one ad object, and its reward, in the order they arrive.
struct AdJournal {
  std::vector<std::string> entries;
  std::vector<Subscription> tokens;

  // The handlers keep a pointer to this journal, so it must stay where it is while the ad can
  // still raise events.
  void watch(AdEvents& ad) {
    // Builds a handler that owns its copy of the name, since the handler runs long after this call
    // has returned.
    auto note = [this](std::string what) { return [this, what] { entries.push_back(what); }; };
    tokens.push_back(ad.loaded().subscribe(note("loaded")));
    tokens.push_back(ad.opened().subscribe(note("opened")));
    tokens.push_back(ad.impression().subscribe(note("impression")));
    tokens.push_back(ad.clicked().subscribe(note("clicked")));
    tokens.push_back(ad.closed().subscribe(note("closed")));
    tokens.push_back(
        ad.loadFailed().subscribe([this](const AdError& e) { entries.push_back("loadFailed:" + e.message); }));
    tokens.push_back(
        ad.showFailed().subscribe([this](const AdError& e) { entries.push_back("showFailed:" + e.message); }));
    tokens.push_back(ad.paid().subscribe(
        [this](const AdValue& v) { entries.push_back("paid:" + v.currencyCode + " " + std::to_string(v.value)); }));
  }
  // The entry is the word "reward", a colon, then the reward's own type and its amount cut to a
  // whole number. A reward of type "reward" and amount 1 therefore reads "reward:reward 1".
  Callback<void(const Reward&)> reward() {
    return [this](const Reward& r) {
      entries.push_back("reward:" + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    };
  }
};

class AdsSandboxTest : public ServiceFixture {
 protected:
  SandboxAdsSdk& sdk() { return sandboxes.ads(); }

  // Load is a pointer to one of the AdsSdk load functions, which lets one helper serve each ad
  // type. The callback writes to a local by reference, so the engine must run past the load delay
  // before this returns; the extra 0.05 leaves room for the frame that delivers the answer. The
  // result is null if no ad came, so callers check it first.
  template <class Ad, class Load>
  std::shared_ptr<Ad> loaded(Load load, const std::string& unit = "unit-1") {
    std::shared_ptr<Ad> got;
    (services.ads.*load)(unit, AdRequest{},
                         [&got](std::shared_ptr<Ad> ad, const std::optional<AdError>&) { got = ad; });
    engine.runFor(sandboxes.settings().adLoadDelay + 0.05);
    return got;
  }
  std::shared_ptr<RewardedAd> rewarded() { return loaded<RewardedAd>(&AdsSdk::loadRewarded); }
  std::shared_ptr<InterstitialAd> interstitial() { return loaded<InterstitialAd>(&AdsSdk::loadInterstitial); }

  // The outcome of one load of a kind: whether an ad came, and the error if any.
  std::pair<bool, std::optional<AdError>> loadOutcome(AdKind kind, const std::string& unit) {
    bool gotAd = false;
    std::optional<AdError> gotError;
    bool answered = false;
    // Generic because each loader passes a different ad pointer type. It records that an answer
    // came apart from what it held, since an answer may carry neither ad nor error.
    auto note = [&](auto ad, const std::optional<AdError>& error) {
      answered = true;
      gotAd = ad != nullptr;
      gotError = error;
    };
    const AdRequest request;
    switch (kind) {
      case AdKind::Interstitial:
        services.ads.loadInterstitial(unit, request, note);
        break;
      case AdKind::Rewarded:
        services.ads.loadRewarded(unit, request, note);
        break;
      case AdKind::RewardedInterstitial:
        services.ads.loadRewardedInterstitial(unit, request, note);
        break;
      case AdKind::AppOpen:
        services.ads.loadAppOpen(unit, request, note);
        break;
      // Other kinds have no case here. With no request made, the check for an answer below fails
      // as well.
      default:
        ADD_FAILURE() << "not a full-screen kind";
    }
    // Brackets the answer in time: none may have come after 0.2, and it must be there after 0.2 +
    // 0.35 = 0.55. The load delay in the settings has to lie between the two.
    engine.runFor(0.2);
    EXPECT_FALSE(answered) << "answered before the load delay";
    engine.runFor(0.35);
    EXPECT_TRUE(answered);
    return {gotAd, gotError};
  }

  // Runs a little past the show duration, so that the close and whatever follows it have been
  // delivered.
  void finishShow() { engine.runFor(sandboxes.settings().adShowDuration + 0.05); }
};

struct RewardCase {
  RewardOutcome outcome;
  RewardOrder order;
  std::vector<std::string> expected;
};

// Runs the four pairs of outcome and order. The order matters only when a reward is earned: both
// Skip rows expect the same events, and no late reward after the close.
TEST_F(AdsSandboxTest, RewardedAdEventOrderFollowsRewardOutcomeAndOrder) {
  const RewardCase cases[] = {
      {RewardOutcome::Earn, RewardOrder::BeforeClose, {"opened", "impression", "reward:reward 1", "closed"}},
      {RewardOutcome::Earn, RewardOrder::AfterClose, {"opened", "impression", "closed", "reward:reward 1"}},
      {RewardOutcome::Skip, RewardOrder::BeforeClose, {"opened", "impression", "closed"}},
      {RewardOutcome::Skip, RewardOrder::AfterClose, {"opened", "impression", "closed"}},
  };
  for (const RewardCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << "earn " << (c.outcome == RewardOutcome::Earn) << ", after close "
                                      << (c.order == RewardOrder::AfterClose));
    // Both settings stay in the SDK from one row to the next, so each row sets both, before its ad
    // is loaded and shown.
    sdk().setRewardOutcome(c.outcome);
    sdk().setRewardOrder(c.order);
    auto ad = rewarded();
    ASSERT_TRUE(ad);
    ASSERT_TRUE(ad->canShow());
    AdJournal j;
    j.watch(*ad);
    // Drops the trace of the load, so that the comparison below sees only the events of this show.
    engine.trace().clearMemory();
    ad->show(j.reward());
    EXPECT_TRUE(j.entries.empty()) << "events come during a later frame, not inside show";
    engine.step();
    EXPECT_EQ(j.entries, (std::vector<std::string>{"opened", "impression"})) << "the close waits for the show";
    finishShow();
    EXPECT_EQ(j.entries, c.expected);
    // The trace tells the same story.
    std::vector<std::string> expectedTrace;
    // The trace names a reward event just "reward", while the journal adds type and amount, so
    // "reward:reward 1" is shortened before comparing.
    for (const std::string& e : c.expected) expectedTrace.push_back(e.starts_with("reward") ? "reward" : e);
    EXPECT_EQ(traced("ads", "event"), expectedTrace);
    EXPECT_FALSE(ad->canShow());
  }
}

TEST_F(AdsSandboxTest, SecondShowOfAShownAdFailsAndPaysNothing) {
  auto ad = rewarded();
  ASSERT_TRUE(ad);
  AdJournal j;
  j.watch(*ad);
  ad->show(j.reward());
  engine.step();
  finishShow();
  // Forgets the first show. The exact comparison below then proves that the second one gave a
  // failure and nothing else, with no second reward.
  j.entries.clear();
  ad->show(j.reward());
  finishShow();
  EXPECT_EQ(j.entries, std::vector<std::string>{"showFailed:The ad has already been shown."});
}

TEST_F(AdsSandboxTest, ShowWhileAnotherAdIsOnScreenFails) {
  auto first = interstitial();
  auto second = rewarded();
  ASSERT_TRUE(first && second);
  AdJournal j;
  j.watch(*second);
  first->show();
  // This frame puts the first ad on screen; the refusal of the second depends on it being there.
  engine.step();
  EXPECT_TRUE(sdk().showingFullScreen());
  second->show(j.reward());
  // Covers both ads: the first runs to its close and the refusal of the second is delivered.
  finishShow();
  EXPECT_EQ(j.entries, std::vector<std::string>{"showFailed:Another ad is already showing."});
  EXPECT_TRUE(second->canShow()) << "a refused show does not use the ad up";
}

TEST_F(AdsSandboxTest, InterstitialShowsWithoutReward) {
  auto ad = interstitial();
  ASSERT_TRUE(ad);
  AdJournal j;
  j.watch(*ad);
  ad->show();
  engine.step();
  finishShow();
  EXPECT_EQ(j.entries, (std::vector<std::string>{"opened", "impression", "closed"}));
}

// ad and error are separate because a load may give neither: with the Empty fill the completion
// gets a null ad and no error.
struct FillCase {
  AdFill fill;
  std::string unit;
  bool ad;
  std::optional<std::string> error;
};

// Every full-screen kind goes through every row. The last row keeps the fill on, so its failure
// can only come from the empty unit id.
TEST_F(AdsSandboxTest, LoadAnswersFollowTheFillAndTheUnitId) {
  const FillCase cases[] = {
      {AdFill::On, "unit-1", true, std::nullopt},
      {AdFill::Off, "unit-1", false, "No fill"},
      {AdFill::Empty, "unit-1", false, std::nullopt},
      {AdFill::On, "", false, "Invalid request: the ad unit id is empty."},
  };
  for (AdKind kind : {AdKind::Interstitial, AdKind::Rewarded, AdKind::RewardedInterstitial, AdKind::AppOpen}) {
    for (const FillCase& c : cases) {
      SCOPED_TRACE(::testing::Message() << adKindName(kind) << " fill " << static_cast<int>(c.fill) << " unit '"
                                        << c.unit << "'");
      sdk().setFill(kind, c.fill);
      auto [gotAd, error] = loadOutcome(kind, c.unit);
      EXPECT_EQ(gotAd, c.ad);
      // Stops here on a mismatch, because the message check below reads both optionals.
      ASSERT_EQ(error.has_value(), c.error.has_value());
      if (error) {
        EXPECT_EQ(error->message, *c.error);
      }
      // The trace says loadFailed whenever no ad came, even for the Empty fill, where the
      // completion itself was given no error.
      EXPECT_EQ(traced("ads", "event").back(), c.ad ? "loaded" : "loadFailed");
    }
  }
}

TEST_F(AdsSandboxTest, FillOffForOneKindLeavesTheOthers) {
  sdk().setFill(AdKind::Interstitial, AdFill::Off);
  // Replaces the text of the no-fill error only; the code checked below remains kNoFill.
  sdk().setNoFillMessage("Publisher data not found");
  auto [interstitialAd, interstitialError] = loadOutcome(AdKind::Interstitial, "unit-i");
  auto [rewardedAd, rewardedError] = loadOutcome(AdKind::Rewarded, "unit-r");
  EXPECT_FALSE(interstitialAd);
  ASSERT_TRUE(interstitialError);
  EXPECT_EQ(interstitialError->message, "Publisher data not found");
  EXPECT_EQ(interstitialError->code, adErrorCode::kNoFill);
  EXPECT_TRUE(rewardedAd);
  EXPECT_FALSE(rewardedError);
}

// One completion is tied to a component and one is free. Both loads are pending when the
// component's object is destroyed, so the free one proves that answers still arrive and that only
// the tied one was dropped.
TEST_F(AdsSandboxTest, CompletionOfADestroyedComponentIsNotCalled) {
  auto& owner = engine.createObject("controller").addComponent<Listener>();
  int ownerCalls = 0;
  services.ads.loadRewarded("unit-1", AdRequest{},
                            {owner, [&](std::shared_ptr<RewardedAd>, const std::optional<AdError>&) { ++ownerCalls; }});
  bool otherCalled = false;
  services.ads.loadRewarded("unit-1", AdRequest{},
                            [&](std::shared_ptr<RewardedAd>, const std::optional<AdError>&) { otherCalled = true; });
  engine.destroy(owner.sceneObject());
  engine.runFor(1.0);
  EXPECT_EQ(ownerCalls, 0);
  EXPECT_TRUE(otherCalled);
  // Both requests count: losing the listener does not take back the load.
  EXPECT_EQ(sdk().loadRequests(AdKind::Rewarded), 2);
}

TEST_F(AdsSandboxTest, RewardCallbackOfADestroyedComponentIsNotCalled) {
  auto ad = rewarded();
  ASSERT_TRUE(ad);
  auto& owner = engine.createObject("saveMe").addComponent<Listener>();
  int rewards = 0;
  ad->show({owner, [&](const Reward&) { ++rewards; }});
  engine.step();
  // The ad is already open at this point, so the owner disappears between the show and its reward.
  engine.destroy(owner.sceneObject());
  finishShow();
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(traced("ads", "event").back(), "closed") << "the SDK still paid; nobody was left to hear it";
}

TEST_F(AdsSandboxTest, EventListenerOfADestroyedComponentIsNotCalled) {
  auto ad = interstitial();
  ASSERT_TRUE(ad);
  auto& owner = engine.createObject("controller").addComponent<Listener>();
  int ownerCalls = 0;
  // Tied to the component, so its end also ends this subscription.
  ad->closed().subscribe(owner, [&] { ++ownerCalls; });
  int closes = 0;
  // A second listener with no owner shows that the close really was raised, so the zero for the
  // owner is not just a missing event.
  Subscription token = ad->closed().subscribe([&] { ++closes; });
  ad->show();
  // Destroys the component alone, not its scene object as the tests above do; that has to be
  // enough to silence the listener.
  engine.destroy(owner);
  finishShow();
  EXPECT_EQ(ownerCalls, 0);
  EXPECT_EQ(closes, 1);
}

// Destroying an open ad drops its pending reward and close and frees the screen. A later show is
// silent too: the count stays at 2, without even a showFailed entry.
TEST_F(AdsSandboxTest, DestroyedAdRaisesNothingMore) {
  auto ad = rewarded();
  ASSERT_TRUE(ad);
  AdJournal j;
  j.watch(*ad);
  ad->show(j.reward());
  engine.step();
  ad->destroy();
  finishShow();
  EXPECT_EQ(j.entries, (std::vector<std::string>{"opened", "impression"}));
  EXPECT_FALSE(ad->canShow());
  ad->show(j.reward());
  finishShow();
  EXPECT_EQ(j.entries.size(), 2u);
  EXPECT_FALSE(sdk().showingFullScreen());
}

TEST_F(AdsSandboxTest, AppOpenAdCanShowUntilShown) {
  auto ad = loaded<AppOpenAd>(&AdsSdk::loadAppOpen);
  ASSERT_TRUE(ad);
  EXPECT_EQ(ad->kind(), AdKind::AppOpen);
  EXPECT_TRUE(ad->canShow());
  // The ad is used up inside show itself, before a frame has run and before it has opened.
  ad->show();
  EXPECT_FALSE(ad->canShow());
}

// A banner appears by itself once loaded, with no call to show, and that is when its impression is
// recorded.
TEST_F(AdsSandboxTest, BannerLoadsVisibleAndRecordsOneImpressionPerLoad) {
  auto banner = services.ads.createBanner("unit-b", AdSize::banner(), AdPosition::Bottom);
  AdJournal j;
  j.watch(*banner);
  banner->loadAd(AdRequest{});
  engine.runFor(0.6);
  EXPECT_EQ(j.entries, (std::vector<std::string>{"loaded", "impression"}));
  EXPECT_TRUE(sdk().bannerVisible(AdKind::Banner));
  banner->hide();
  EXPECT_FALSE(sdk().bannerVisible(AdKind::Banner));
  banner->show();
  engine.step();
  EXPECT_TRUE(sdk().bannerVisible(AdKind::Banner));
  EXPECT_EQ(j.entries.size(), 2u) << "showing again is not a new impression";
}

// Hiding the view from its own loaded handler comes early enough to hold the impression back; it
// is recorded at the first show instead.
TEST_F(AdsSandboxTest, MediumRectangleHiddenOnLoadRecordsItsImpressionWhenShown) {
  auto rect = services.ads.createBanner("unit-rect", AdSize::mediumRectangle(), AdPosition::BottomLeft);
  AdJournal j;
  j.watch(*rect);
  Subscription hideOnLoad = rect->loaded().subscribe([&] { rect->hide(); });
  rect->loadAd(AdRequest{});
  engine.runFor(0.6);
  EXPECT_EQ(j.entries, std::vector<std::string>{"loaded"});
  EXPECT_FALSE(sdk().bannerVisible(AdKind::Rect));
  rect->show();
  engine.step();
  EXPECT_EQ(j.entries, (std::vector<std::string>{"loaded", "impression"}));
  EXPECT_TRUE(sdk().bannerVisible(AdKind::Rect));
  // The first ads record is the creation of the view. Its kind is "rect" although createBanner
  // made it, because the size decides the kind.
  const Json create = trace("ads").front();
  EXPECT_EQ(create["kind"], "rect");
  EXPECT_EQ(create["detail"], "300x250 bottomLeft");
}

// For a banner the failure comes as an event on the view rather than through a completion, with
// the default no-fill text.
TEST_F(AdsSandboxTest, BannerWithoutFillReportsLoadFailed) {
  sdk().setFill(AdKind::Banner, AdFill::Off);
  auto banner = services.ads.createBanner("unit-b", AdSize::banner(), AdPosition::Top);
  AdJournal j;
  j.watch(*banner);
  banner->loadAd(AdRequest{});
  engine.runFor(0.6);
  EXPECT_EQ(j.entries, std::vector<std::string>{"loadFailed:No fill"});
  EXPECT_FALSE(sdk().bannerVisible(AdKind::Banner));
}

TEST_F(AdsSandboxTest, DestroyedBannerIgnoresItsPendingLoad) {
  auto banner = services.ads.createBanner("unit-b", AdSize::banner(), AdPosition::Top);
  AdJournal j;
  j.watch(*banner);
  banner->loadAd(AdRequest{});
  // Destroyed with the load still pending. The run that follows is longer than a load needs, so an
  // answer that survived would show up in the journal.
  banner->destroy();
  engine.runFor(0.6);
  EXPECT_TRUE(j.entries.empty());
  EXPECT_FALSE(sdk().bannerVisible(AdKind::Banner));
}

TEST_F(AdsSandboxTest, BannerClickOpensAndLaterClosesTheAdvertisersPage) {
  auto banner = services.ads.createBanner("unit-b", AdSize::banner(), AdPosition::Top);
  banner->loadAd(AdRequest{});
  engine.runFor(0.6);
  // Attached after the load, so loaded and impression are not in the list.
  AdJournal j;
  j.watch(*banner);
  ASSERT_TRUE(sdk().clickAd(AdKind::Banner));
  engine.step();
  EXPECT_EQ(j.entries, (std::vector<std::string>{"clicked", "opened"}));
  // The page opened by a click closes after the same wait as a full-screen ad.
  finishShow();
  EXPECT_EQ(j.entries, (std::vector<std::string>{"clicked", "opened", "closed"}));
  // clickAd returns false when no ad of that kind is on screen.
  EXPECT_FALSE(sdk().clickAd(AdKind::Interstitial)) << "no interstitial on screen";
}

TEST_F(AdsSandboxTest, PaidEventCarriesCurrencyAndValue) {
  auto ad = rewarded();
  ASSERT_TRUE(ad);
  AdJournal j;
  j.watch(*ad);
  // The value needs more than 32 bits, so narrowing anywhere on its way to the journal or the
  // trace would change the digits. The ad is loaded but not shown, and that is enough to raise the
  // event.
  ASSERT_TRUE(sdk().raisePaid(AdKind::Rewarded, AdValue{"EUR", 1234567890123}));
  engine.step();
  EXPECT_EQ(j.entries, std::vector<std::string>{"paid:EUR 1234567890123"});
  EXPECT_EQ(trace("ads").back()["detail"], "EUR 1234567890123");
  // No app-open ad was loaded, so there is nothing to raise the event on and the call returns
  // false.
  EXPECT_FALSE(sdk().raisePaid(AdKind::AppOpen, AdValue{"EUR", 1}));
}

// One cycle loads a rewarded and an interstitial ad and replaces those held from the cycle before.
// Two cycles run uncounted so that storage can reach its working size; the next five must not
// allocate at all.
TEST_F(AdsSandboxTest, AdsLoadedAgainAndAgainComeWithoutTheHeap) {
  // Records kept in memory would allocate by themselves and spoil the count.
  engine.trace().keepInMemory(false);
  // The game's way: the held ad is replaced by a fresh one of the same unit, each time with
  // its handlers; the first of each kind may make room.
  struct Held {
    Listener* owner = nullptr;
    std::shared_ptr<RewardedAd> rewarded;
    std::shared_ptr<InterstitialAd> interstitial;
    int loads = 0;
  } h;
  h.owner = &engine.createObject("owner").addComponent<Listener>();
  // Unit ids held as the controller holds them, completions holding one pointer, as the game's do: the function object
  // keeps them.
  const std::string rewardedUnit = "ca-app-pub-0000000000000000/0000000001";
  const std::string interstitialUnit = "ca-app-pub-0000000000000000/0000000002";
  // Captures by reference, so repeating the cycle builds no new strings for the unit ids.
  const auto cycle = [&] {
    services.ads.loadRewarded(rewardedUnit, AdRequest{},
                              {h.owner, [&h](std::shared_ptr<RewardedAd> ad, const std::optional<AdError>&) {
                                 // Lets go of the ad held before, so a cycle releases as many ads
                                 // as it loads.
                                 h.rewarded = std::move(ad);
                                 // The handler must be added for each new ad, as listeners belong
                                 // to the ad and not to the unit. These ads are never shown, so it
                                 // stays unused.
                                 h.rewarded->closed().subscribe(h.owner, [&h] { h.owner->heard.push_back("closed"); });
                                 ++h.loads;
                               }});
    services.ads.loadInterstitial(interstitialUnit, AdRequest{},
                                  {h.owner, [&h](std::shared_ptr<InterstitialAd> ad, const std::optional<AdError>&) {
                                     h.interstitial = std::move(ad);
                                     ++h.loads;
                                   }});
    engine.runFor(sandboxes.settings().adLoadDelay + 0.05);
  };
  cycle();
  cycle();
  {
    testing::AllocationCounter allocations;
    for (int i = 0; i < 5; ++i) cycle();
    EXPECT_EQ(allocations.count(), 0u);
  }
  // 2 + 5 = 7 cycles with two loads each.
  EXPECT_EQ(h.loads, 14);
  EXPECT_EQ(h.rewarded->unitId(), rewardedUnit);
  EXPECT_EQ(h.interstitial->unitId(), interstitialUnit);
  EXPECT_TRUE(h.rewarded->canShow());
  EXPECT_EQ(sdk().loadRequests(AdKind::Rewarded), 7);
  // Each fresh ad has only its own handler: the one of the ad it replaced is not carried over.
  EXPECT_EQ(h.rewarded->closed().listenerCount(), 1u);
}

// Extends the cycle above to the whole life of a rewarded ad: load, show, reward and close. Two
// uncounted cycles again come before the four counted ones.
TEST_F(AdsSandboxTest, AdsShownAgainAndAgainComeWithoutTheHeap) {
  engine.trace().keepInMemory(false);
  struct Shown {
    Listener* owner = nullptr;
    std::shared_ptr<RewardedAd> ad;
    int rewards = 0;
    int closes = 0;
  } h;
  h.owner = &engine.createObject("owner").addComponent<Listener>();
  const std::string unit = "ca-app-pub-0000000000000000/0000000003";
  // Load, show to its close with the reward, as a save-me does.
  const auto cycle = [&] {
    services.ads.loadRewarded(unit, AdRequest{},
                              {h.owner, [&h](std::shared_ptr<RewardedAd> ad, const std::optional<AdError>&) {
                                 // The ad replaced here finished its show in the cycle before, so
                                 // no pending event is lost with it.
                                 h.ad = std::move(ad);
                                 h.ad->closed().subscribe(h.owner, [&h] { ++h.closes; });
                               }});
    engine.runFor(sandboxes.settings().adLoadDelay + 0.05);
    h.ad->show({h.owner, [&h](const Reward&) { ++h.rewards; }});
    // Runs until the ad has closed. Otherwise the show in the next cycle would be refused because
    // an ad was still on screen.
    engine.runFor(sandboxes.settings().adShowDuration + 0.05);
  };
  cycle();
  cycle();
  {
    testing::AllocationCounter allocations;
    for (int i = 0; i < 4; ++i) cycle();
    EXPECT_EQ(allocations.count(), 0u);
  }
  // 2 + 4 = 6 cycles, each with exactly one reward, one close and one impression.
  EXPECT_EQ(h.rewards, 6);
  EXPECT_EQ(h.closes, 6);
  EXPECT_EQ(sdk().impressions(AdKind::Rewarded), 6);
  EXPECT_FALSE(sdk().showingFullScreen());
}

TEST_F(AdsSandboxTest, AdHeldAfterTheSdkIsGoneKeepsItsUnitAndDoesNothing) {
  std::shared_ptr<RewardedAd> ad;
  {
    // Both the engine and the sandboxes end with this block while ad lives on outside it. The
    // sandboxes are declared second, so they are destroyed first.
    Engine otherEngine;
    ServiceSandboxes other{otherEngine, testSettings()};
    other.services().ads.loadRewarded(
        "a unit id longer than a short text", AdRequest{},
        [&ad](std::shared_ptr<RewardedAd> got, const std::optional<AdError>&) { ad = got; });
    otherEngine.runFor(testSettings().adLoadDelay + 0.05);
    ASSERT_NE(ad, nullptr);
    otherEngine.shutdown();
  }
  // The ad must hold its own copy of the id. The text is long so that it does not fit inside a
  // short string object.
  EXPECT_EQ(ad->unitId(), "a unit id longer than a short text");
  bool rewarded = false;
  // With its SDK gone, show must return without calling the reward callback, and destroy must
  // still be allowed.
  ad->show([&rewarded](const Reward&) { rewarded = true; });
  ad->destroy();
  EXPECT_FALSE(rewarded);
  EXPECT_FALSE(ad->canShow());
}

TEST_F(AdsSandboxTest, InitializeAndInspectorCompleteAtTheNextFrame) {
  services.ads.setRaiseEventsOnMainThread(true);
  bool initialized = false;
  services.ads.initialize([&] { initialized = true; });
  std::vector<std::string> inspector;
  // Asked before the error is set and delivered after it, yet it answers "ok": the outcome is
  // fixed when the inspector is requested, not when the answer is delivered.
  services.ads.openAdInspector([&](const std::optional<AdError>& e) { inspector.push_back(e ? e->message : "ok"); });
  sdk().setInspectorError("Ad inspector cannot be opened.");
  services.ads.openAdInspector([&](const std::optional<AdError>& e) { inspector.push_back(e ? e->message : "ok"); });
  // Nothing has completed inside the calls; one frame then delivers all three answers.
  EXPECT_FALSE(initialized);
  engine.step();
  EXPECT_TRUE(initialized);
  EXPECT_TRUE(sdk().initialized());
  EXPECT_TRUE(sdk().raisesEventsOnMainThread());
  EXPECT_EQ(inspector, (std::vector<std::string>{"ok", "Ad inspector cannot be opened."}));
  EXPECT_EQ(traced("ads", "call"), (std::vector<std::string>{"setRaiseEventsOnMainThread", "initialize",
                                                             "openAdInspector", "openAdInspector"}));
}

// Here the engine outlives the sandboxes, so it could still run work they left behind. The ad goes
// away with a show pending, and the banner is used again after its SDK has gone.
TEST(AdsSandboxLifetime, AdsHeldAfterTheSandboxesAreGoneAreInert) {
  Engine engine;
  std::shared_ptr<RewardedAd> ad;
  std::shared_ptr<BannerView> banner;
  {
    ServiceSandboxes sandboxes(engine);
    sandboxes.services().ads.loadRewarded(
        "unit-1", AdRequest{}, [&](std::shared_ptr<RewardedAd> a, const std::optional<AdError>&) { ad = a; });
    banner = sandboxes.services().ads.createBanner("unit-b", AdSize::banner(), AdPosition::Top);
    engine.runFor(1.0);
    ASSERT_TRUE(ad);
    ad->show();  // pending deliveries die with the sandboxes
  }
  ad->show();
  ad->destroy();
  banner->loadAd(AdRequest{});
  banner->destroy();
  // Gives leftover deliveries more than enough time to fire. A callback still queued for the
  // destroyed sandboxes would run during this call.
  engine.runFor(2.0);
  EXPECT_FALSE(ad->canShow());
}

}  // namespace
}  // namespace velmora::test
