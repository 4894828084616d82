#pragma once

#include "platform/services/AdObjects.h"

#include <array>
#include <cstddef>
#include <list>
#include <memory>
#include <string>
#include <string_view>

namespace velmora {

class SandboxAdsSdk;

// Room for ad objects that outlives the SDK: each ad object and its shared count live in
// one block, and a block let go waits here for the next ad of the same size. Ads come and
// go all game long (every shown video is replaced by a fresh one), so after the first few
// the SDK makes them without the heap. Blocks of an unforeseen size use the heap.
class SandboxAdBlocks {
 public:
  SandboxAdBlocks() = default;
  SandboxAdBlocks(const SandboxAdBlocks&) = delete;
  SandboxAdBlocks& operator=(const SandboxAdBlocks&) = delete;
  ~SandboxAdBlocks();

  void* take(size_t size);
  void give(void* block, size_t size);

 private:
  // A spare block holds the next spare of its size.
  struct Spares {
    size_t size = 0;
    void* head = nullptr;
  };
  std::array<Spares, 8> spares_{};
};

// How an ad object reaches its sandbox SDK. The SDK clears it when it goes away, so an ad
// the game still holds afterwards is inert instead of dangling. It also keeps what the ad
// objects share beyond the SDK's life: the ad unit ids they name (a handful, each kept once)
// and their blocks.
struct SandboxAdsLink {
  SandboxAdsSdk* sdk = nullptr;
  // The kept copy of that ad unit id, made on its first use.
  const std::string& unit(std::string_view id);
  std::list<std::string> units;
  SandboxAdBlocks blocks;
};

// What the SDK makes its ad objects with (std::allocate_shared): the link's blocks.
template <class T>
class SandboxAdAllocator {
 public:
  using value_type = T;
  explicit SandboxAdAllocator(std::shared_ptr<SandboxAdsLink> link) : link_(std::move(link)) {}
  template <class U>
  SandboxAdAllocator(const SandboxAdAllocator<U>& other) : link_(other.link()) {}

  T* allocate(size_t n) { return static_cast<T*>(link_->blocks.take(n * sizeof(T))); }
  void deallocate(T* p, size_t n) { link_->blocks.give(p, n * sizeof(T)); }
  const std::shared_ptr<SandboxAdsLink>& link() const { return link_; }

  template <class U>
  bool operator==(const SandboxAdAllocator<U>& other) const {
    return link_ == other.link();
  }

 private:
  std::shared_ptr<SandboxAdsLink> link_;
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
  // `unit` is the link's kept copy (SandboxAdsLink::unit).
  SandboxAd(AdKind kind, const std::string& unit, std::shared_ptr<SandboxAdsLink> link)
      : kind_(kind), unit_(&unit), link_(std::move(link)) {}
  virtual ~SandboxAd() = default;
  SandboxAd(const SandboxAd&) = delete;
  SandboxAd& operator=(const SandboxAd&) = delete;

  AdKind adKind() const { return kind_; }
  const std::string& unit() const { return *unit_; }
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
  const std::string* unit_;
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
  SandboxBannerView(const std::string& unit, AdSize size, AdPosition position, std::shared_ptr<SandboxAdsLink> link);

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
