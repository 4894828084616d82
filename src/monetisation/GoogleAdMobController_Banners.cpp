// The controller's two small banners and its medium rectangle.
#include "monetisation/GoogleAdMobController_Single.h"

#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"

#include <fmt/format.h>

// Keeps three banner views, each in its own field. The right and left banners run through two
// shared helpers: showBanner shows a held view or asks that side to request one, and requestBanner
// replaces the view and attaches its handlers. The caller starts the load last, once the handlers
// can hear its result. The rectangle shares requestBanner but has no request on show, so
// RequestRect_BannerAd must run before Show_Rect_BannerAd can do anything.
const GoogleAdMobController_Single::AdLogTexts GoogleAdMobController_Single::kBannerTexts{
    .loaded = "Banner ad loaded.",
    .loadFailedWithError = "Banner ad failed to load with error: ",
    .loadFailed = "",
    .opening = "Banner ad opening.",
    .closed = "Banner ad closed.",
    .showFailedWithError = "",
    .impression = "Banner ad recorded an impression.",
    .click = "Banner ad recorded a click.",
    .paid = "Banner ad received a paid event.",
};

// These constants need static lifetime: the handlers subscribed to a view keep references to them
// long after requestBanner has returned.
const GoogleAdMobController_Single::ShowHandlers GoogleAdMobController_Single::kRightBannerShow{
    &kBannerTexts, &GoogleAdMobController_Single::Right_Request_Banners};
const GoogleAdMobController_Single::ShowHandlers GoogleAdMobController_Single::kLeftBannerShow{
    &kBannerTexts, &GoogleAdMobController_Single::Left_Request_Banners};
const GoogleAdMobController_Single::ShowHandlers GoogleAdMobController_Single::kRectBannerShow{&kBannerTexts, nullptr};

// Takes the field by reference, so the new view replaces the old one there, and returns a shared
// pointer to that same view. Nothing is loaded yet: the caller must call loadAd.
std::shared_ptr<velmora::BannerView> GoogleAdMobController_Single::requestBanner(
    std::shared_ptr<velmora::BannerView>& view, const std::string& unit, velmora::AdSize size,
    velmora::AdPosition position, const ShowHandlers& show) {
  PrintStatus("Requesting Banner ad.");
  if (view) view->destroy();
  view = app().services().ads.createBanner(unit, size, position);
  const AdLogTexts& texts = kBannerTexts;
  view->loaded().subscribe(this, [this, &texts] {
    PrintStatus(texts.loaded);
    OnAdLoadedEvent.raise();
  });
  view->loadFailed().subscribe(this, [this, &texts](const velmora::AdError& error) {
    PrintStatus(fmt::format("{}{}", texts.loadFailedWithError, error.message));
    OnAdFailedToLoadEvent.raise();
  });
  subscribeShowHandlers(*view, show);
  return view;
}

// Only the pointer is tested, not whether an ad has loaded. With no view held, the side's own
// request fills the field and this call ends without a show.
void GoogleAdMobController_Single::showBanner(const std::shared_ptr<velmora::BannerView>& view,
                                              std::string_view foundLine, Handler requestBanners) {
  if (!adsAllowed()) return;
  if (view) {
    engine().log().error("{}", foundLine);
    view->show();
  } else {
    engine().log().error("loadbanner");
    (this->*requestBanners)();
  }
}

// ---- right and left -------------------------------------------------------------------------

void GoogleAdMobController_Single::Right_RequestBannerAd() {
  // Replaces the view without checking network, ad removal or an existing banner;
  // Right_Request_Banners is the entry that checks first.
  requestBanner(Right_bannerView, Right_bannerAd_ID, velmora::AdSize::banner(), Right_BannerPosition, kRightBannerShow)
      ->loadAd(velmora::AdRequest{});
}

void GoogleAdMobController_Single::Left_RequestBannerAd() {
  requestBanner(Left_bannerView, Left_bannerAd_ID, velmora::AdSize::banner(), Left_BannerPosition, kLeftBannerShow)
      ->loadAd(velmora::AdRequest{});
}

void GoogleAdMobController_Single::Right_Request_Banners() {
  // A filled field counts as already requested, loaded or not, so repeated calls don't replace a
  // banner that is in use.
  if (!adsAllowed() || Right_bannerView) return;
  engine().log().error("Request_Banner");
  Right_RequestBannerAd();
}

void GoogleAdMobController_Single::Left_Request_Banners() {
  if (!adsAllowed() || Left_bannerView) return;
  engine().log().error("Left_Request_Banner1");
  Left_RequestBannerAd();
}

void GoogleAdMobController_Single::Right_ShowBannerAd() {
  showBanner(Right_bannerView, "bannerView_1", &GoogleAdMobController_Single::Right_Request_Banners);
}

void GoogleAdMobController_Single::Left_ShowBannerAd() {
  showBanner(Left_bannerView, "bannerView", &GoogleAdMobController_Single::Left_Request_Banners);
}

void GoogleAdMobController_Single::Right_HideBanner() {
  // Hiding keeps the view, so the next show reuses it without a load. The ads gate isn't
  // consulted, so a banner can still be taken down after ad removal is bought.
  if (Right_bannerView) Right_bannerView->hide();
}

void GoogleAdMobController_Single::Left_HideBanner() {
  if (Left_bannerView) Left_bannerView->hide();
}

// The field keeps the destroyed view, so a later request of that side finds it and asks
// for nothing.
void GoogleAdMobController_Single::Right_DestroyBannerAd() {
  if (Right_bannerView) Right_bannerView->destroy();
}

void GoogleAdMobController_Single::Left_DestroyBannerAd() {
  if (Left_bannerView) Left_bannerView->destroy();
}

// ---- rectangle ------------------------------------------------------------------------------

void GoogleAdMobController_Single::RequestRect_BannerAd() {
  auto view = requestBanner(bannerViewRect, rectBannerAd_ID, velmora::AdSize::mediumRectangle(),
                            velmora::AdPosition::BottomLeft, kRectBannerShow);
  // Loaded hidden: the rectangle only appears when a screen asks for it.
  view->loaded().subscribe(this, [weak = std::weak_ptr<velmora::BannerView>(view)] {
    // Capturing a shared pointer would make the view own a handler that in turn owns the view,
    // keeping both alive. With the weak one, the handler does nothing once the view is gone.
    if (auto v = weak.lock()) v->hide();
  });
  view->loadAd(velmora::AdRequest{});
}

void GoogleAdMobController_Single::Show_Rect_BannerAd() {
  if (bannerViewRect) bannerViewRect->show();
}

void GoogleAdMobController_Single::Hide_Rect_BannerAd() {
  if (bannerViewRect) bannerViewRect->hide();
}
