/*
 * Recycles memory blocks for ad objects, keeps one copy of each ad unit id, and forwards the
 * game's calls on an ad to the SDK. Each forwarded call looks the SDK up through the shared link;
 * once that pointer is null, loads and shows do nothing and destroy only sets the ad's own flag.
 * The link owns the blocks and ids, so ads that outlive the SDK still have both.
 */
#include "platform/services/SandboxAdObjects.h"

#include "platform/services/SandboxAdsSdk.h"

#include <utility>

namespace velmora {

SandboxAdBlocks::~SandboxAdBlocks() {
  for (Spares& s : spares_)
    while (s.head) ::operator delete(std::exchange(s.head, *static_cast<void**>(s.head)));
}

void* SandboxAdBlocks::take(size_t size) {
  for (Spares& s : spares_)
    if (s.size == size && s.head) return std::exchange(s.head, *static_cast<void**>(s.head));
  return ::operator new(size);
}

void SandboxAdBlocks::give(void* block, size_t size) {
  for (Spares& s : spares_) {
    // The first block of a new size claims an empty slot for good; once other sizes hold all
    // eight, the block goes back to the heap.
    if (s.size == 0) s.size = size;
    if (s.size != size) continue;
    *static_cast<void**>(block) = s.head;
    s.head = block;
    return;
  }
  ::operator delete(block);
}

const std::string& SandboxAdsLink::unit(std::string_view id) {
  for (const std::string& u : units)
    if (u == id) return u;
  // Ads keep a pointer to this string, and a list never moves its elements as it grows.
  return units.emplace_back(id);
}

SandboxBannerView::SandboxBannerView(const std::string& unit, AdSize size, AdPosition position,
                                     std::shared_ptr<SandboxAdsLink> link)
    : SandboxAdObject(size == AdSize::mediumRectangle() ? AdKind::Rect : AdKind::Banner, unit, std::move(link)) {
  bannerSize = size;
  bannerPosition = position;
}

void SandboxBannerView::loadAd(const AdRequest& request) {
  if (SandboxAdsSdk* s = sdk()) s->loadBanner(*this, request);
}

void SandboxBannerView::show() {
  if (SandboxAdsSdk* s = sdk()) s->setBannerShown(*this, true);
}

void SandboxBannerView::hide() {
  if (SandboxAdsSdk* s = sdk()) s->setBannerShown(*this, false);
}

void SandboxBannerView::destroy() {
  if (SandboxAdsSdk* s = sdk())
    s->destroyAd(*this);
  else
    isDestroyed = true;
}

template <class Interface>
void SandboxFullScreenAd<Interface>::destroy() {
  if (SandboxAdsSdk* s = this->sdk())
    s->destroyAd(*this);
  else
    this->isDestroyed = true;
}

template <class Interface>
void SandboxFullScreenAd<Interface>::showWith(Callback<void(const Reward&)> onReward) {
  if (SandboxAdsSdk* s = this->sdk()) s->showAd(*this, std::move(onReward));
}

template class SandboxFullScreenAd<InterstitialAd>;
template class SandboxFullScreenAd<AppOpenAd>;
template class SandboxFullScreenAd<RewardedAd>;
template class SandboxFullScreenAd<RewardedInterstitialAd>;

}  // namespace velmora
