#pragma once

#include "platform/services/AdsSdk.h"
#include "platform/services/SandboxAdObjects.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace velmora {

class Log;
class ServiceQueue;
class Trace;
struct ServiceSettings;

// What a load request gets: an ad, a load error ("No fill" by default), or neither.
enum class AdFill { On, Off, Empty };
enum class RewardOutcome { Earn, Skip };
enum class RewardOrder { BeforeClose, AfterClose };

// The ads SDK in test mode. Loads answer after the ad load delay; a shown full-screen ad
// raises opened and impression at the next frame and closed after the show duration,
// with the reward (for the rewarded kinds, when earned) just before or just after the
// close. A second show of the same ad, or a show while another ad is on screen, raises
// showFailed and pays nothing. A banner view raises impression once per load while it is
// visible. An empty ad unit id fails its load with an invalid-request error.
class SandboxAdsSdk final : public AdsSdk {
 public:
  SandboxAdsSdk(Trace& trace, Log& log, ServiceQueue& queue, const ServiceSettings& settings);
  ~SandboxAdsSdk() override;
  SandboxAdsSdk(const SandboxAdsSdk&) = delete;
  SandboxAdsSdk& operator=(const SandboxAdsSdk&) = delete;

  // AdsSdk.
  void setRaiseEventsOnMainThread(bool onMainThread) override;
  void initialize(Callback<void()> done) override;
  std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;
  void loadInterstitial(const std::string& unitId, const AdRequest& request,
                        LoadCallback<InterstitialAd> done) override;
  void loadRewarded(const std::string& unitId, const AdRequest& request, LoadCallback<RewardedAd> done) override;
  void loadRewardedInterstitial(const std::string& unitId, const AdRequest& request,
                                LoadCallback<RewardedInterstitialAd> done) override;
  void loadAppOpen(const std::string& unitId, const AdRequest& request, LoadCallback<AppOpenAd> done) override;
  void openAdInspector(Callback<void(const std::optional<AdError>& error)> done) override;

  // Steering. Fill and reward settings apply to requests and shows made after them.
  void setFill(AdFill fill);
  void setFill(AdKind kind, AdFill fill);
  void setNoFillMessage(std::string message) { noFillMessage_ = std::move(message); }
  void setRewardOutcome(RewardOutcome outcome) { rewardOutcome_ = outcome; }
  void setRewardOrder(RewardOrder order) { rewardOrder_ = order; }
  void setReward(Reward reward) { reward_ = std::move(reward); }
  void setInspectorError(std::optional<std::string> message) { inspectorError_ = std::move(message); }
  // Raises paid on the newest live ad of that kind at the next frame; false when none.
  bool raisePaid(AdKind kind, AdValue value);
  // The player taps the newest live ad of that kind: clicked; for a banner also opened
  // and, after the show duration, closed. False when there is no such ad on screen.
  bool clickAd(AdKind kind);

  // Queries.
  bool initialized() const { return initialized_; }
  bool raisesEventsOnMainThread() const { return mainThreadEvents_; }
  // The newest ad object of that kind that is still held by someone and not destroyed.
  std::shared_ptr<SandboxAd> latest(AdKind kind) const;
  // The newest banner view of that kind is loaded, not hidden and not destroyed.
  bool bannerVisible(AdKind kind) const;
  // A full-screen ad is between its show and its close.
  bool showingFullScreen() const { return !showing_.expired(); }
  int loadRequests(AdKind kind) const { return loadRequests_[index(kind)]; }
  // Impressions raised so far: each full-screen show that went on screen, each banner
  // load that was seen.
  int impressions(AdKind kind) const { return impressions_[index(kind)]; }

  // Called by the ad objects.
  void loadBanner(SandboxAd& banner, const AdRequest& request);
  void setBannerShown(SandboxAd& banner, bool shown);
  void showAd(SandboxAd& ad, Callback<void(const Reward&)> onReward);
  void destroyAd(SandboxAd& ad);

 private:
  static constexpr size_t kKinds = 6;
  static size_t index(AdKind kind) { return static_cast<size_t>(kind); }

  struct LoadOutcome {
    bool fill = false;
    std::optional<AdError> error;
  };

  LoadOutcome requestLoad(AdKind kind, const std::string& unit, const AdRequest& request);
  // A full-screen load waiting for its answer. The records are kept and reused, so a load
  // hands the queue only the record's number (small enough for the queue's task to hold
  // without the heap).
  struct PendingLoad {
    AdKind kind = AdKind::Interstitial;
    const std::string* unit = nullptr;
    LoadOutcome outcome;
    std::variant<std::monostate, LoadCallback<InterstitialAd>, LoadCallback<RewardedAd>,
                 LoadCallback<RewardedInterstitialAd>, LoadCallback<AppOpenAd>>
        done;
  };

  // A full-screen show between its acceptance and its close, kept and reused like the loads.
  struct PendingShow {
    std::shared_ptr<SandboxAd> ad;
    bool earned = false;
    RewardOrder order = RewardOrder::BeforeClose;
    Reward reward;
    Callback<void(const Reward&)> onReward;
  };
  void deliverOpen(size_t record);
  void deliverClose(size_t record);

  template <class Impl, class Ad>
  void loadFullScreen(AdKind kind, const std::string& unit, const AdRequest& request, LoadCallback<Ad> done);
  template <class Impl, class Ad>
  void answerLoad(size_t record);
  // Makes an ad object in the link's blocks.
  template <class Impl, class... Rest>
  std::shared_ptr<Impl> makeAd(Rest&&... rest);
  void remember(const std::shared_ptr<SandboxAd>& ad);
  void deliverClose(const std::shared_ptr<SandboxAd>& ad, bool earned, RewardOrder order, const Reward& reward,
                    const Callback<void(const Reward&)>& onReward);
  void traceCall(std::string_view call, AdKind kind, std::string_view unit, std::string_view detail = {});
  void traceCall(std::string_view call, std::string_view detail = {});
  void traceEvent(std::string_view event, const SandboxAd& ad, std::string_view detail = {});
  void traceEvent(std::string_view event, AdKind kind, std::string_view unit, std::string_view detail = {});
  void traceSdkEvent(std::string_view event, std::string_view detail = {});

  Trace& trace_;
  Log& log_;
  ServiceQueue& queue_;
  double loadDelay_;
  double showDuration_;
  std::shared_ptr<SandboxAdsLink> link_;
  std::array<AdFill, kKinds> fill_{};
  std::array<int, kKinds> loadRequests_{};
  std::array<int, kKinds> impressions_{};
  std::string noFillMessage_ = "No fill";
  RewardOutcome rewardOutcome_ = RewardOutcome::Earn;
  RewardOrder rewardOrder_ = RewardOrder::BeforeClose;
  Reward reward_;
  std::optional<std::string> inspectorError_;
  bool mainThreadEvents_ = false;
  bool initialized_ = false;
  std::weak_ptr<SandboxAd> showing_;
  std::vector<std::weak_ptr<SandboxAd>> ads_;
  std::vector<PendingLoad> loads_;
  std::vector<size_t> freeLoads_;
  std::vector<PendingShow> shows_;
  std::vector<size_t> freeShows_;
};

}  // namespace velmora
