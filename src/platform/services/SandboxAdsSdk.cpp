/*
 * Simulates an ads SDK: calls from the game are traced and checked at once, and their results come
 * back later through the service queue. Full-screen loads and shows wait in reusable records, and
 * the queued tasks carry only a record's number; banner tasks hold the view itself. State can
 * change while a task waits, so the deliveries check again whether the ad was destroyed before
 * raising an event. Handlers may call straight back into the SDK, which is why records are freed
 * and flags set before they run. The steering calls set what later loads and shows will get.
 */
#include "platform/services/SandboxAdsSdk.h"

#include "platform/engine/base/Log.h"
#include "platform/engine/base/Trace.h"
#include "platform/services/ServiceQueue.h"
#include "platform/services/ServiceSettings.h"

#include <fmt/format.h>
#include <algorithm>

namespace velmora {

namespace {
// Keywords are joined with a leading space each, so "a" and "b" give "keywords: a b".
std::string requestText(const AdRequest& request) {
  if (request.plain()) return "plain request";
  std::string out = "keywords:";
  for (const std::string& k : request.keywords) out += " " + k;
  return out;
}

std::string rewardText(const Reward& reward) { return fmt::format("{} {}", reward.type, reward.amount); }

bool rewardedKind(AdKind kind) { return kind == AdKind::Rewarded || kind == AdKind::RewardedInterstitial; }

// A record of `records` to fill: one freed earlier if there is one, else a new one.
template <class Record>
size_t takeRecord(std::vector<Record>& records, std::vector<size_t>& freed) {
  if (freed.empty()) {
    records.emplace_back();
    return records.size() - 1;
  }
  // A reused record still has its old contents, so the caller must set every field. Adding a
  // record can move the vector, so a reference to one must not be kept across another take.
  const size_t record = freed.back();
  freed.pop_back();
  return record;
}

}  // namespace

SandboxAdsSdk::SandboxAdsSdk(Trace& trace, Log& log, ServiceQueue& queue, const ServiceSettings& settings)
    : trace_(trace),
      log_(log),
      queue_(queue),
      loadDelay_(settings.adLoadDelay),
      showDuration_(settings.adShowDuration),
      link_(std::make_shared<SandboxAdsLink>()),
      reward_(settings.adReward) {
  // The ad objects find the SDK through this pointer, so it is set before any is made.
  link_->sdk = this;
  fill_.fill(AdFill::On);
  // Room made at launch for what a game has at once: a few ads held, a few loads waiting.
  ads_.reserve(32);
  // The reserved sizes are no limit: a ninth waiting load makes the vector grow, which is harmless
  // because tasks refer to records by index.
  loads_.reserve(8);
  freeLoads_.reserve(8);
  shows_.reserve(4);
  freeShows_.reserve(4);
  // Blocks for the ad objects of each kind: the one the game holds, the fresh one loading
  // to replace it and one whose show is still closing.
  constexpr int kBlocksPerKind = 3;
  std::vector<std::shared_ptr<SandboxAd>> warm;
  static const std::string kNoUnit;
  // The ads are all held until the constructor ends, so each needs a block of its own: 3 rounds of
  // 5 objects take 15 blocks. Dropping each ad before making the next would only pass the same
  // block around. When `warm` goes, the blocks return to the link as spares.
  for (int i = 0; i < kBlocksPerKind; ++i) {
    warm.push_back(makeAd<SandboxInterstitialAd>(AdKind::Interstitial, kNoUnit, link_));
    warm.push_back(makeAd<SandboxRewardedAd>(AdKind::Rewarded, kNoUnit, link_));
    warm.push_back(makeAd<SandboxRewardedInterstitialAd>(AdKind::RewardedInterstitial, kNoUnit, link_));
    warm.push_back(makeAd<SandboxAppOpenAd>(AdKind::AppOpen, kNoUnit, link_));
    warm.push_back(makeAd<SandboxBannerView>(kNoUnit, AdSize::banner(), AdPosition::Bottom, link_));
  }
}

template <class Impl, class... Rest>
std::shared_ptr<Impl> SandboxAdsSdk::makeAd(Rest&&... rest) {
  // The allocator's copy of the link is kept with the shared count, so the blocks still exist when
  // the last holder lets the ad go, even after the SDK.
  return std::allocate_shared<Impl>(SandboxAdAllocator<Impl>(link_), std::forward<Rest>(rest)...);
}

SandboxAdsSdk::~SandboxAdsSdk() { link_->sdk = nullptr; }

// ---- the SDK ----------------------------------------------------------------------------

void SandboxAdsSdk::setRaiseEventsOnMainThread(bool onMainThread) {
  mainThreadEvents_ = onMainThread;
  traceCall("setRaiseEventsOnMainThread", onMainThread ? "true" : "false");
  // The sandbox has no other thread; a phone would raise events on its own threads.
  if (!onMainThread) log_.warn("ads: events off the main thread asked for; the sandbox raises them on the main thread");
}

void SandboxAdsSdk::initialize(Callback<void()> done) {
  traceCall("initialize");
  queue_.post([this, done = std::move(done)] {
    // Set before the callback, so that code run by it already sees initialized() as true.
    initialized_ = true;
    traceSdkEvent("initialized");
    done();
  });
}

void SandboxAdsSdk::openAdInspector(Callback<void(const std::optional<AdError>& error)> done) {
  traceCall("openAdInspector");
  std::optional<AdError> error;
  // The error is fixed at the call; setInspectorError made while the answer waits affects only the
  // next call.
  if (inspectorError_) error = AdError{adErrorCode::kInternalError, *inspectorError_};
  queue_.post([this, error, done = std::move(done)] {
    traceSdkEvent("inspectorClosed", error ? error->message : "opened");
    done(error);
  });
}

// ---- loads ------------------------------------------------------------------------------

SandboxAdsSdk::LoadOutcome SandboxAdsSdk::requestLoad(AdKind kind, const std::string& unit, const AdRequest& request) {
  // Counted before any check, so loads that fail or have an empty id are included.
  ++loadRequests_[index(kind)];
  traceCall("load", kind, unit, requestText(request));
  LoadOutcome out;
  // Tested ahead of the fill setting, so an empty id fails even with AdFill::On.
  if (unit.empty()) {
    out.error = AdError{adErrorCode::kInvalidRequest, "Invalid request: the ad unit id is empty."};
    return out;
  }
  switch (fill_[index(kind)]) {
    case AdFill::On:
      out.fill = true;
      break;
    case AdFill::Off:
      out.error = AdError{adErrorCode::kNoFill, noFillMessage_};
      break;
    // Leaves both fields unset: the load will answer with no ad and no error.
    case AdFill::Empty:
      break;
  }
  return out;
}

template <class Impl, class Ad>
void SandboxAdsSdk::loadFullScreen(AdKind kind, const std::string& unit, const AdRequest& request,
                                   LoadCallback<Ad> done) {
  // The outcome is decided now, not when the answer is due. With fill On at the request and Off
  // during the delay, this load still delivers an ad.
  LoadOutcome outcome = requestLoad(kind, unit, request);
  const size_t record = takeRecord(loads_, freeLoads_);
  PendingLoad& load = loads_[record];
  load.kind = kind;
  // The link's copy is stored because the caller's string may be gone by the time of the answer,
  // and the new ad keeps pointing at it.
  load.unit = &link_->unit(unit);
  load.outcome = std::move(outcome);
  load.done = std::move(done);
  queue_.post(loadDelay_, [this, record] { answerLoad<Impl, Ad>(record); });
}

template <class Impl, class Ad>
void SandboxAdsSdk::answerLoad(size_t record) {
  // Taken out and the record freed first: the completion may ask for the next ad.
  PendingLoad& load = loads_[record];
  const AdKind kind = load.kind;
  // Refers to the link's string, not to the record, so it stays valid after the record is reused.
  const std::string& unit = *load.unit;
  const LoadOutcome outcome = std::move(load.outcome);
  // std::get throws if the variant holds another type; the task was posted by loadFullScreen with
  // the same Ad, so the types match.
  LoadCallback<Ad> done = std::move(std::get<LoadCallback<Ad>>(load.done));
  load.done = std::monostate{};
  freeLoads_.push_back(record);
  if (outcome.fill) {
    auto ad = makeAd<Impl>(kind, unit, link_);
    // The ad must be loaded and remembered before the callback, which may show it or look it up at
    // once. The SDK keeps only a weak reference: unless the callback stores the ad, it is gone
    // afterwards.
    ad->isLoaded = true;
    remember(ad);
    traceEvent("loaded", kind, unit);
    done(ad, std::nullopt);
  } else {
    traceEvent("loadFailed", kind, unit, outcome.error ? outcome.error->message : "no ad and no error");
    done(nullptr, outcome.error);
  }
}

void SandboxAdsSdk::loadInterstitial(const std::string& unitId, const AdRequest& request,
                                     LoadCallback<InterstitialAd> done) {
  loadFullScreen<SandboxInterstitialAd>(AdKind::Interstitial, unitId, request, std::move(done));
}

void SandboxAdsSdk::loadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback<RewardedAd> done) {
  loadFullScreen<SandboxRewardedAd>(AdKind::Rewarded, unitId, request, std::move(done));
}

void SandboxAdsSdk::loadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                             LoadCallback<RewardedInterstitialAd> done) {
  loadFullScreen<SandboxRewardedInterstitialAd>(AdKind::RewardedInterstitial, unitId, request, std::move(done));
}

void SandboxAdsSdk::loadAppOpen(const std::string& unitId, const AdRequest& request, LoadCallback<AppOpenAd> done) {
  loadFullScreen<SandboxAppOpenAd>(AdKind::AppOpen, unitId, request, std::move(done));
}

// ---- banners ----------------------------------------------------------------------------

std::shared_ptr<BannerView> SandboxAdsSdk::createBanner(const std::string& unitId, AdSize size, AdPosition position) {
  auto view = makeAd<SandboxBannerView>(link_->unit(unitId), size, position, link_);
  remember(view);
  traceCall("create", view->adKind(), unitId,
            fmt::format("{}x{} {}", size.width, size.height, adPositionName(position)));
  return view;
}

void SandboxAdsSdk::loadBanner(SandboxAd& banner, const AdRequest& request) {
  if (banner.isDestroyed) {
    traceCall("load", banner.adKind(), banner.unit(), "ignored: destroyed");
    return;
  }
  LoadOutcome outcome = requestLoad(banner.adKind(), banner.unit(), request);
  // Keeps the view alive until the answer, even if the game lets go of it meanwhile.
  auto self = banner.shared_from_this();
  queue_.post(loadDelay_, [this, self, outcome = std::move(outcome)] {
    if (self->isDestroyed) return;
    // A failed reload returns before isLoaded is touched, so a banner loaded earlier still counts
    // as loaded.
    if (!outcome.fill) {
      // AdFill::Empty carries no error, but the event needs one, so a general internal error
      // stands in.
      const AdError error = outcome.error.value_or(AdError{adErrorCode::kInternalError, "Internal error."});
      traceEvent("loadFailed", *self, error.message);
      self->events.loadFailed.raise(error);
      return;
    }
    self->isLoaded = true;
    // Each load may record one impression, so a reload starts afresh.
    self->impressionRecorded = false;
    traceEvent("loaded", *self);
    self->events.loaded.raise();
    // A view hidden by the loaded handler is never seen, so it records no impression.
    if (!self->isDestroyed && !self->isHidden) {
      // Set before the event is raised, so a show() from the handler does not queue a second
      // impression for this load.
      self->impressionRecorded = true;
      ++impressions_[index(self->adKind())];
      traceEvent("impression", *self);
      self->events.impression.raise();
    }
  });
}

void SandboxAdsSdk::setBannerShown(SandboxAd& banner, bool shown) {
  const std::string_view call = shown ? "show" : "hide";
  if (banner.isDestroyed) {
    traceCall(call, banner.adKind(), banner.unit(), "ignored: destroyed");
    return;
  }
  traceCall(call, banner.adKind(), banner.unit());
  banner.isHidden = !shown;
  // Only a banner that loaded while hidden gets its impression here. Loaded hidden, then shown:
  // one impression; hidden and shown again: none until the next load.
  if (!shown || !banner.isLoaded || banner.impressionRecorded) return;
  banner.impressionRecorded = true;
  queue_.post([this, self = banner.shared_from_this()] {
    if (self->isDestroyed || self->isHidden) return;
    ++impressions_[index(self->adKind())];
    traceEvent("impression", *self);
    self->events.impression.raise();
  });
}

// ---- full-screen shows --------------------------------------------------------------------

void SandboxAdsSdk::showAd(SandboxAd& ad, Callback<void(const Reward&)> onReward) {
  if (ad.isDestroyed) {
    traceCall("show", ad.adKind(), ad.unit(), "ignored: destroyed");
    log_.warn("ads: show of a destroyed {} ad ignored", adKindName(ad.adKind()));
    return;
  }
  traceCall("show", ad.adKind(), ad.unit());
  auto self = ad.shared_from_this();
  // The ad's own history is tested first, so a second show of the ad now on screen reports
  // "already been shown" and not "another ad".
  std::string failure;
  if (ad.wasShown)
    failure = "The ad has already been shown.";
  else if (showingFullScreen())
    failure = "Another ad is already showing.";
  // The failure is queued, not raised inside the game's show call, and onReward is dropped without
  // being called.
  if (!failure.empty()) {
    queue_.post([this, self, failure] {
      if (self->isDestroyed) return;
      traceEvent("showFailed", *self, failure);
      self->events.showFailed.raise(AdError{adErrorCode::kInternalError, failure});
    });
    return;
  }
  // Nothing clears this flag again: an ad object gets one accepted show.
  ad.wasShown = true;
  ad.isShowing = true;
  // Must come before `self` is moved into the record; afterwards it would be empty and
  // showingFullScreen() would miss this show.
  showing_ = self;
  const size_t record = takeRecord(shows_, freeShows_);
  PendingShow& show = shows_[record];
  show.ad = std::move(self);
  // Outcome, order and reward are copied at the show. Switching to Skip while the ad is on screen
  // changes the next show, not this one.
  show.earned = rewardedKind(ad.adKind()) && rewardOutcome_ == RewardOutcome::Earn;
  show.order = rewardOrder_;
  show.reward = reward_;
  show.onReward = std::move(onReward);
  // Both deliveries hold only the record's number; the close frees it.
  queue_.post([this, record] { deliverOpen(record); });
  // The record's strong reference keeps the ad, and with it showing_, alive until the close, even
  // if the game drops its own.
  queue_.post(showDuration_, [this, record] { deliverClose(record); });
}

void SandboxAdsSdk::deliverOpen(size_t record) {
  // A copy, not a move: the record must still hold the ad for deliverClose.
  const std::shared_ptr<SandboxAd> self = shows_[record].ad;
  if (self->isDestroyed) return;
  traceEvent("opened", *self);
  self->events.opened.raise();
  // The opened handler may destroy the ad; then no impression is counted.
  if (self->isDestroyed) return;
  ++impressions_[index(self->adKind())];
  traceEvent("impression", *self);
  self->events.impression.raise();
}

void SandboxAdsSdk::deliverClose(size_t record) {
  PendingShow& show = shows_[record];
  // Everything is taken out and the record freed before any handler runs, since a handler may show
  // the next ad and reuse this record or grow the vector. `show` must not be used after that.
  const std::shared_ptr<SandboxAd> ad = std::move(show.ad);
  const bool earned = show.earned;
  const RewardOrder order = show.order;
  const Reward reward = std::move(show.reward);
  const Callback<void(const Reward&)> onReward = std::move(show.onReward);
  show.onReward = {};
  freeShows_.push_back(record);
  deliverClose(ad, earned, order, reward, onReward);
}

void SandboxAdsSdk::deliverClose(const std::shared_ptr<SandboxAd>& ad, bool earned, RewardOrder order,
                                 const Reward& reward, const Callback<void(const Reward&)>& onReward) {
  // Cleared ahead of the destroyed check, so an ad destroyed during its show still gives up the
  // screen here. Cleared ahead of the events too, so the reward callback or closed handler can
  // show another ad straight away.
  ad->isShowing = false;
  if (showing_.lock() == ad) showing_.reset();
  if (ad->isDestroyed) return;
  // The reward is traced whether or not a callback takes it; a false result from the callback is
  // only logged.
  auto pay = [&] {
    traceEvent("reward", *ad, rewardText(reward));
    if (!onReward(reward)) log_.debug("ads: reward of a {} ad has no live callback", adKindName(ad->adKind()));
  };
  if (earned && order == RewardOrder::BeforeClose) pay();
  // The detail is "rewarded" when earned, "skipped" for a rewarded kind that was not, and empty
  // for an interstitial or app open ad.
  traceEvent("closed", *ad, earned ? "rewarded" : (rewardedKind(ad->adKind()) ? "skipped" : ""));
  ad->events.closed.raise();
  // The destroyed flag is not tested again, so a closed handler that destroys the ad does not lose
  // a reward due after the close.
  if (earned && order == RewardOrder::AfterClose) pay();
}

void SandboxAdsSdk::destroyAd(SandboxAd& ad) {
  traceCall("destroy", ad.adKind(), ad.unit(), ad.isDestroyed ? "already destroyed" : "");
  // Raises no event itself; deliveries already queued find the flag and stop.
  ad.isDestroyed = true;
}

// ---- steering -----------------------------------------------------------------------------

void SandboxAdsSdk::setFill(AdFill fill) { fill_.fill(fill); }

// The later call wins: setFill(Off) followed by setFill(Rewarded, On) leaves only rewarded loads
// filled, while the reverse order turns all off.
void SandboxAdsSdk::setFill(AdKind kind, AdFill fill) { fill_[index(kind)] = fill; }

void SandboxAdsSdk::remember(const std::shared_ptr<SandboxAd>& ad) {
  // Dropping dead entries on each addition keeps the list short, and erasing preserves the order
  // of creation that latest() relies on.
  std::erase_if(ads_, [](const std::weak_ptr<SandboxAd>& w) { return w.expired(); });
  ads_.push_back(ad);
}

std::shared_ptr<SandboxAd> SandboxAdsSdk::latest(AdKind kind) const {
  // Walks from the newest end, passing over ads already released or destroyed.
  for (auto it = ads_.rbegin(); it != ads_.rend(); ++it)
    if (auto ad = it->lock(); ad && ad->adKind() == kind && !ad->isDestroyed) return ad;
  return nullptr;
}

bool SandboxAdsSdk::bannerVisible(AdKind kind) const {
  auto ad = latest(kind);
  // Only the newest banner of the kind is judged: if it is hidden, an older visible one does not
  // make this true. Full-screen kinds give false.
  return ad && !ad->fullScreen() && ad->isLoaded && !ad->isHidden;
}

bool SandboxAdsSdk::raisePaid(AdKind kind, AdValue value) {
  auto ad = latest(kind);
  if (!ad || !ad->isLoaded) return false;
  // The task holds the ad strongly, so it lives until the event; true means the event was queued,
  // and a destroy before then still cancels it.
  queue_.post([this, ad, value = std::move(value)] {
    if (ad->isDestroyed) return;
    traceEvent("paid", *ad, fmt::format("{} {}", value.currencyCode, value.value));
    ad->events.paid.raise(value);
  });
  return true;
}

bool SandboxAdsSdk::clickAd(AdKind kind) {
  auto ad = latest(kind);
  if (!ad) return false;
  // A full-screen ad is on screen between show and close, a banner whenever it is loaded and not
  // hidden.
  const bool onScreen = ad->fullScreen() ? ad->isShowing : (ad->isLoaded && !ad->isHidden);
  if (!onScreen) return false;
  queue_.post([this, ad] {
    if (ad->isDestroyed) return;
    traceEvent("clicked", *ad);
    ad->events.clicked.raise();
    // A full-screen ad gets its opened and closed events from its show, so only banners go on. The
    // clicked handler may also have destroyed the banner.
    if (ad->fullScreen() || ad->isDestroyed) return;
    // A banner's click opens the advertiser's page over the game until the player returns.
    traceEvent("opened", *ad);
    ad->events.opened.raise();
    queue_.post(showDuration_, [this, ad] {
      if (ad->isDestroyed) return;
      traceEvent("closed", *ad);
      ad->events.closed.raise();
    });
  });
  return true;
}

// ---- trace ----------------------------------------------------------------------------------

void SandboxAdsSdk::traceCall(std::string_view call, AdKind kind, std::string_view unit, std::string_view detail) {
  // Tested first so that no Json is built while tracing is off.
  if (!trace_.enabled()) return;
  trace_.emit("ads", Json{{"call", call}, {"kind", adKindName(kind)}, {"unit", unit}, {"detail", detail}});
}

void SandboxAdsSdk::traceCall(std::string_view call, std::string_view detail) {
  if (!trace_.enabled()) return;
  trace_.emit("ads", Json{{"call", call}, {"kind", ""}, {"unit", ""}, {"detail", detail}});
}

void SandboxAdsSdk::traceEvent(std::string_view event, const SandboxAd& ad, std::string_view detail) {
  traceEvent(event, ad.adKind(), ad.unit(), detail);
}

void SandboxAdsSdk::traceEvent(std::string_view event, AdKind kind, std::string_view unit, std::string_view detail) {
  if (!trace_.enabled()) return;
  trace_.emit("ads", Json{{"event", event}, {"kind", adKindName(kind)}, {"unit", unit}, {"detail", detail}});
}

// Kind and unit are written as empty strings, so SDK events have the same four keys as ad events.
void SandboxAdsSdk::traceSdkEvent(std::string_view event, std::string_view detail) {
  if (!trace_.enabled()) return;
  trace_.emit("ads", Json{{"event", event}, {"kind", ""}, {"unit", ""}, {"detail", detail}});
}

}  // namespace velmora
