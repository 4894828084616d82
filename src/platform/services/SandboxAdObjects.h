#pragma once

#include "platform/services/AdObjects.h"

#include <memory>
#include <string>

namespace velmora {

class SandboxAdsSdk;

// How an ad object reaches its sandbox SDK. The SDK clears it when it goes away, so an ad
// the game still holds afterwards is inert instead of dangling.
struct SandboxAdsLink {
  SandboxAdsSdk* sdk = nullptr;
};

struct SandboxAdEvents {
  EventSource<> loaded;
  EventSource<const AdError&> loadFailed;
  EventSource<> opened;
  EventSource<> closed;
  EventSource<> impression;
  EventSource<> clicked;
  EventSource<const AdError&> showFailed;
  EventSource<const AdValue&> paid;
};

// The state of one ad object. The sandbox SDK owns the rules and changes the state; the
// object the game holds forwards its calls to the SDK.
class SandboxAd : public std::enable_shared_from_this<SandboxAd> {
 public:
  SandboxAd(AdKind kind, std::string unit, std::shared_ptr<SandboxAdsLink> link)
      : kind_(kind), unit_(std::move(unit)), link_(std::move(link)) {}
  virtual ~SandboxAd() = default;
  SandboxAd(const SandboxAd&) = delete;
  SandboxAd& operator=(const SandboxAd&) = delete;

  AdKind adKind() const { return kind_; }
  const std::string& unit() const { return unit_; }
  bool fullScreen() const { return kind_ != AdKind::Banner && kind_ != AdKind::Rect; }

  bool isLoaded = false;
  bool wasShown = false;            // full-screen: show was accepted once
  bool isShowing = false;           // full-screen: between show and closed
  bool isHidden = false;            // banner: hidden by the game
  bool impressionRecorded = false;  // banner: for the current load
  bool isDestroyed = false;
  AdSize bannerSize;                               // banner
  AdPosition bannerPosition = AdPosition::Bottom;  // banner
  SandboxAdEvents events;

 protected:
  SandboxAdsSdk* sdk() const { return link_->sdk; }

 private:
  AdKind kind_;
  std::string unit_;
  std::shared_ptr<SandboxAdsLink> link_;
};

template <class Interface>
class SandboxAdObject : public Interface, public SandboxAd {
 public:
  using SandboxAd::SandboxAd;

  Event<>& loaded() override { return events.loaded; }
  Event<const AdError&>& loadFailed() override { return events.loadFailed; }
  Event<>& opened() override { return events.opened; }
  Event<>& closed() override { return events.closed; }
  Event<>& impression() override { return events.impression; }
  Event<>& clicked() override { return events.clicked; }
  Event<const AdError&>& showFailed() override { return events.showFailed; }
  Event<const AdValue&>& paid() override { return events.paid; }
};

class SandboxBannerView final : public SandboxAdObject<BannerView> {
 public:
  SandboxBannerView(std::string unit, AdSize size, AdPosition position, std::shared_ptr<SandboxAdsLink> link);

  const std::string& unitId() const override { return unit(); }
  AdSize size() const override { return bannerSize; }
  AdPosition position() const override { return bannerPosition; }
  void loadAd(const AdRequest& request) override;
  void show() override;
  void hide() override;
  void destroy() override;
};

template <class Interface>
class SandboxFullScreenAd : public SandboxAdObject<Interface> {
 public:
  using SandboxAdObject<Interface>::SandboxAdObject;

  AdKind kind() const override { return this->adKind(); }
  const std::string& unitId() const override { return this->unit(); }
  bool canShow() const override { return this->isLoaded && !this->wasShown && !this->isDestroyed; }
  void destroy() override;

 protected:
  void showWith(Callback<void(const Reward&)> onReward);
};

class SandboxInterstitialAd final : public SandboxFullScreenAd<InterstitialAd> {
 public:
  using SandboxFullScreenAd::SandboxFullScreenAd;
  void show() override { showWith({}); }
};

class SandboxAppOpenAd final : public SandboxFullScreenAd<AppOpenAd> {
 public:
  using SandboxFullScreenAd::SandboxFullScreenAd;
  void show() override { showWith({}); }
};

class SandboxRewardedAd final : public SandboxFullScreenAd<RewardedAd> {
 public:
  using SandboxFullScreenAd::SandboxFullScreenAd;
  void show(Callback<void(const Reward&)> onReward = {}) override { showWith(std::move(onReward)); }
};

class SandboxRewardedInterstitialAd final : public SandboxFullScreenAd<RewardedInterstitialAd> {
 public:
  using SandboxFullScreenAd::SandboxFullScreenAd;
  void show(Callback<void(const Reward&)> onReward = {}) override { showWith(std::move(onReward)); }
};

extern template class SandboxFullScreenAd<InterstitialAd>;
extern template class SandboxFullScreenAd<AppOpenAd>;
extern template class SandboxFullScreenAd<RewardedAd>;
extern template class SandboxFullScreenAd<RewardedInterstitialAd>;

}  // namespace velmora
