#include "app/RunRecorder.h"

#include "core/GameEnums.h"
#include "menus/HorseSelectionTween.h"
#include "platform/app/App.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"

#include <algorithm>

namespace velmora::cli {

namespace {

constexpr AdKind kAdKinds[] = {
    AdKind::Banner, AdKind::Rect, AdKind::Interstitial, AdKind::Rewarded, AdKind::RewardedInterstitial,
    AdKind::AppOpen};

// Runs recorded before the vector first has to grow.
constexpr size_t kExpectedRuns = 256;

}  // namespace

RunRecorder::RunRecorder(App& app, RunEvents& events) : app_(app), events_(events) {
  report_.runs.reserve(kExpectedRuns);
  events_.listen(*this);
}

RunRecorder::~RunRecorder() { events_.stopListening(*this); }

void RunRecorder::observe() {
  if (const int loads = app_.engine().scenes().loadsCompleted(); loads != sceneLoads_) {
    sceneLoads_ = loads;
    const std::string& name = app_.engine().scenes().activeSceneName();
    if (auto it = report_.scenes.find(name); it != report_.scenes.end())
      ++it->second;
    else
      report_.scenes.emplace(name, 1);
  }
  watchMenu();
}

// ---- the runs, from their events ------------------------------------------------------
// The distance counter drops back when a save-me sets the runner back, and the speed
// only grows: the record keeps the most of each that any event told.

void RunRecorder::runBegan(const RunBegan& e) {
  // A run that told no end is over when the next one begins.
  if (inRun_) endRun("left", e.at);
  inRun_ = true;
  RunRecord& r = report_.runs.emplace_back();
  r.startedAt = e.at;
  r.horse = e.horse;
  r.topSpeed = e.speed;
}

void RunRecorder::coinCollected(const CoinCollected& e) {
  if (inRun_) report_.runs.back().coins = e.coins;
}

void RunRecorder::runnerDied(const RunnerDied& e) {
  if (!inRun_) return;
  RunRecord& r = report_.runs.back();
  r.deaths = e.death;
  r.distance = std::max(r.distance, e.distance);
  r.coins = std::max(r.coins, e.coins);
  r.topSpeed = std::max(r.topSpeed, e.speed);
}

void RunRecorder::saveMeTaken(const SaveMeTaken&) {
  if (!inRun_) return;
  RunRecord& r = report_.runs.back();
  ++r.saveMes;
  ++r.keysUsed;  // a save-me costs one key
}

void RunRecorder::runRecorded(const RunRecorded& e) {
  if (!inRun_) return;
  RunRecord& r = report_.runs.back();
  r.distance = std::max(r.distance, e.distance);
}

void RunRecorder::runEnded(const RunEnded& e) {
  if (!inRun_) return;
  RunRecord& r = report_.runs.back();
  r.distance = std::max(r.distance, e.distance);
  r.coins = std::max(r.coins, e.coins);
  r.topSpeed = std::max(r.topSpeed, e.speed);
  r.deaths = std::max(r.deaths, e.deaths);
  endRun(runEndName(e.how), e.at);
}

void RunRecorder::endRun(std::string_view how, double at) {
  RunRecord& r = report_.runs.back();
  r.ended = how;
  r.seconds = at - r.startedAt;
  inRun_ = false;
}

// A horse bought in the menu hides its price tag; the balance says what it cost.
void RunRecorder::watchMenu() {
  HorseSelectionTween* menu = HorseSelectionTween::Inst.get();
  if (!menu) return;
  const int balance = app_.prefs().getInt(GameEnums::totalCoinsNSR);
  const bool fresh = menu_.get() != menu;
  menu_ = menu;
  for (size_t i = 1; i < tagShown_.size(); ++i) {
    const GuiTexture* tag = menu->CharCost[i].get();
    const bool shown = tag && tag->sceneObject().activeSelf();
    if (!fresh && tagShown_[i] && !shown)
      report_.horsePurchases.push_back({static_cast<int>(i) + 1, std::max(0, menuBalance_ - balance)});
    tagShown_[i] = shown;
  }
  menuBalance_ = balance;
}

RunReport RunRecorder::finish(double wallSeconds) {
  // A play that ends with the game still open leaves its run as the events last told it.
  if (inRun_) endRun("unfinished", app_.engine().time().time());
  RunReport out = report_;
  out.seconds = app_.engine().time().realtimeSinceStartup();
  out.frames = app_.engine().time().frameCount();
  out.seed = app_.engine().config().seed;
  out.lastScene = app_.engine().scenes().activeSceneName();
  out.wallSeconds = wallSeconds;

  const PrefsStore& prefs = app_.prefs();
  out.coinBalance = prefs.getInt(GameEnums::totalCoinsNSR);
  out.bestDistance = prefs.getInt(GameEnums::bestDistanceNSR);
  out.keys = prefs.getInt(GameEnums::keysNumber);
  out.horsesOwned = {1};
  for (int horse = 2; horse <= HorseSelectionTween::kHorses; ++horse)
    if (prefs.stringEquals(GameEnums::charUnlocked(horse), "true")) out.horsesOwned.push_back(horse);

  ServiceSandboxes& sandboxes = app_.sandboxes();
  for (AdKind kind : kAdKinds) out.adsShown[std::string(adKindName(kind))] = sandboxes.ads().impressions(kind);
  for (const Purchase& p : sandboxes.billing().completedPurchases())
    out.billingPurchases.push_back({p.productId, p.orderId});
  out.achievements = sandboxes.games().unlockedAchievements();
  return out;
}

}  // namespace velmora::cli
