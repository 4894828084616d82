#include "platform/services/SandboxAdObjects.h"

#include "platform/services/SandboxAdsSdk.h"

namespace velmora {

SandboxBannerView::SandboxBannerView(std::string unit, AdSize size, AdPosition position,
                                     std::shared_ptr<SandboxAdsLink> link)
    : SandboxAdObject(size == AdSize::mediumRectangle() ? AdKind::Rect : AdKind::Banner, std::move(unit),
                      std::move(link)) {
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
