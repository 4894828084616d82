#include "app/RunRecorder.h"

#include "core/GameEnums.h"
#include "menus/HorseSelectionTween.h"
#include "platform/app/App.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"
#include "run/Gui_PlayArea.h"
#include "run/LoopTrackCs.h"
#include "run/PlyerMStright.h"
#include "run/SmoothFollowCs.h"

#include <algorithm>
#include <charconv>

namespace velmora::cli {

namespace {

// "Player3" rides horse 3.
int horseOf(const std::string& runnerTemplate) {
  constexpr std::string_view kPrefix = "Player";
  int horse = 1;
  if (runnerTemplate.starts_with(kPrefix))
    std::from_chars(runnerTemplate.data() + kPrefix.size(), runnerTemplate.data() + runnerTemplate.size(), horse);
  return horse;
}

constexpr AdKind kAdKinds[] = {AdKind::Banner,       AdKind::Rect,
                               AdKind::Interstitial, AdKind::Rewarded,
                               AdKind::RewardedInterstitial, AdKind::AppOpen};

// Runs recorded before the vector first has to grow.
constexpr size_t kExpectedRuns = 256;

}  // namespace

RunRecorder::RunRecorder(App& app) : app_(app) { report_.runs.reserve(kExpectedRuns); }

void RunRecorder::observe() {
  if (const int loads = app_.engine().scenes().loadsCompleted(); loads != sceneLoads_) {
    sceneLoads_ = loads;
    const std::string& name = app_.engine().scenes().activeSceneName();
    if (auto it = report_.scenes.find(name); it != report_.scenes.end()) ++it->second;
    else report_.scenes.emplace(name, 1);
  }
  PlyerMStright* runner = PlyerMStright::mee.get();
  if (inRun_ && !runner_) endRun("left");
  if (runner && !runner_) beginRun(*runner);
  if (inRun_ && runner_) followRun(*runner_);
  watchMenu();
}

void RunRecorder::beginRun(PlyerMStright& runner) {
  runner_ = &runner;
  inRun_ = true;
  RunRecord& r = report_.runs.emplace_back();
  r.startedAt = app_.engine().time().time();
  r.horse = LoopTrackCs::mee ? horseOf(LoopTrackCs::mee->ChartoLoad) : 1;
  wasStopped_ = runner.StopRun;
  lastKeys_ = PlyerMStright::totalKeysNSR;
}

void RunRecorder::followRun(PlyerMStright& runner) {
  RunRecord& r = report_.runs.back();
  if (SmoothFollowCs::mee) r.distance = std::max(r.distance, SmoothFollowCs::mee->distanceTraveled);
  if (Gui_PlayArea::gui) r.coins = Gui_PlayArea::gui->Coins;
  r.topSpeed = std::max(r.topSpeed, runner.PlayerVelocity);
  r.deaths = runner.deaths();
  if (wasStopped_ && !runner.StopRun) ++r.saveMes;
  wasStopped_ = runner.StopRun;
  // A save-me takes a key; a key picked up adds one.
  if (PlyerMStright::totalKeysNSR < lastKeys_) r.keysUsed += lastKeys_ - PlyerMStright::totalKeysNSR;
  lastKeys_ = PlyerMStright::totalKeysNSR;
  const LoopTrackCs* loop = LoopTrackCs::mee.get();
  if (loop && loop->TryAgainGUI && loop->TryAgainGUI->activeSelf()) endRun("declined");
}

void RunRecorder::endRun(const char* how) {
  RunRecord& r = report_.runs.back();
  r.ended = how;
  r.seconds = app_.engine().time().time() - r.startedAt;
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
  if (inRun_) endRun("unfinished");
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
  for (const Purchase& p : sandboxes.billing().completedPurchases()) out.billingPurchases.push_back({p.productId, p.orderId});
  out.achievements = sandboxes.games().unlockedAchievements();
  return out;
}

}  // namespace velmora::cli
