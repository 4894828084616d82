/*
 * Runs the first scene up to the menu. loadImageForMenuAd receives the menu-ad setting and either
 * goes on to the menu or downloads the image, which becomes a full-screen object. While that
 * object exists, onGUI offers the close button and update passes pointer releases to
 * MovementControl; closing or tapping the ad removes the object and leads to loadmenusomedelay.
 * The same update feeds the progress bar, from the menu scene's load while it runs and otherwise
 * from the image download. gameConfigs reads the menu name through the static mee, which start
 * sets.
 */
#include "remoteconfig/ImageLoader.h"

#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/UiImage.h"
#include "platform/engine/present/UiText.h"
#include "platform/net/WebClient.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/Services.h"
#include "remoteconfig/ConfigDocument.h"
#include "remoteconfig/gameConfigs.h"

#include <fmt/format.h>

#include <algorithm>

velmora::Ref<ImageLoader> ImageLoader::mee;
bool ImageLoader::needChartBoost = true;

// The values repeat the two definitions above and have to stay equal to them.
VELMORA_STATIC_RESET(ImageLoader) {
  ImageLoader::mee = nullptr;
  ImageLoader::needChartBoost = true;
}

// loadMenuAfterDelay invokes loadmenusomedelay by the name given here, so the two spellings have
// to agree.
const velmora::MethodTable& ImageLoader::callableMethods() {
  static const velmora::MethodTable t{"ImageLoader",
                                      {
                                          velmora::method("loadmenusomedelay", &ImageLoader::loadmenusomedelay),
                                          velmora::method("menuClickFun", &ImageLoader::menuClickFun),
                                      }};
  return t;
}

namespace {
// The menu ad lies in front of every other GUI texture of the first scene.
constexpr float kMenuAdDepth = 11;
constexpr int kCloseSideDivisor = 15;
constexpr int kCloseInsetDivisor = 12;
constexpr float kCloseTop = 10;
constexpr float kLoadStretch = 1.15f;
constexpr std::string_view kMenuAdReferrerSuffix = "_menuad";
}  // namespace

// gameConfigs sends this id in its install and click reports; start stores it a second time.
void ImageLoader::awake() { gameConfigs::gamePackageID = gamePackageName; }

void ImageLoader::start() {
  const velmora::Screen& screen = engine().screen();
  if (Bg) Bg->setPixelInset({0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())});
  mee = this;
  gameConfigs::gamePackageID = gamePackageName;
  // A missing close image is only reported, by log and toast; catching the plug-in's exception
  // lets start finish either way.
  if (!closeBtn.background) {
    engine().log().warn("menu image: the close button has no image");
    try {
      app().services().android.callStatic(gameConfigs::kPluginClass, "showVexoMsg",
                                          {"Check: Close Button In ImageLoader."});
    } catch (const velmora::AndroidJavaException& e) {
      engine().log().warn("menu image: the plug-in's toast failed: {}", e.what());
    }
  }
}

// ---- the menu ad --------------------------------------------------------------------------

void ImageLoader::loadImageForMenuAd(std::string_view menuAdVal, std::string_view imageToLoad) {
  // Only the number 1 asks for the ad; text that yields no number counts as 0 and goes on towards
  // the menu.
  if (ConfigValues::toInt(menuAdVal).value_or(0) != 1) {
    engine().log().info("menu image: no menu ad ('{}')", menuAdVal);
    loadMenuAfterDelay();
    return;
  }
  // A location too short to be one leaves the launch to the configuration's fallback.
  if (imageToLoad.size() > 2) startRoutine(LoadImage(std::string(imageToLoad)));
}

velmora::Routine ImageLoader::LoadImage(std::string address) {
  isShowingMenuAd = true;
  // The address came with a downloaded document: the plain request never reads a local file.
  velmora::WebAwaiter request = app().web().start(velmora::WebRequest::getImage(std::move(address)));
  imageRequest_ = request.id();
  const velmora::WebResponse reply = co_await request;
  if (!reply.ok || !reply.texture) {
    // A failed download goes to the menu at once, without the menuLevelLoadTime wait.
    loadmenusomedelay();
    engine().log().warn("menu image: the menu ad could not be loaded: {}", reply.error);
    co_return;
  }
  const velmora::Screen& screen = engine().screen();
  velmora::SceneObject& image = engine().createObject("menuImg");
  image.transform().setPosition({0, 0, kMenuAdDepth});
  image.transform().setLocalScale({0, 0, 1});
  auto& texture = image.addComponent<velmora::GuiTexture>();
  texture.texture = reply.texture;
  texture.setPixelInset({0, 0, static_cast<float>(screen.width()), static_cast<float>(screen.height())});
  // Set last: onGUI and MovementControl do nothing until menuImg points to the finished image.
  menuImg = &image;
  engine().log().info("menu image: the menu ad is shown");
}

// Sizes come from the screen width in whole pixels. At a width of 1080 the side is 72 and the
// inset 90, so the button starts at 990 on the right, or at 90 on the left.
velmora::Rect ImageLoader::closeButtonGuiRect() const {
  const int width = engine().screen().width();
  const int side = width / kCloseSideDivisor;
  const int left = closeButtonIsLeftSide ? width / kCloseInsetDivisor : width - width / kCloseInsetDivisor;
  return {static_cast<float>(left), kCloseTop, static_cast<float>(side), static_cast<float>(side)};
}

// Flips the y axis to match pointer positions: at a height of 1920 and a side of 72, the top
// offset 10 becomes a lower edge at 1920 - 10 - 72 = 1838.
velmora::Rect ImageLoader::closeButtonRect() const {
  const velmora::Rect g = closeButtonGuiRect();
  return {g.x, static_cast<float>(engine().screen().height()) - g.y - g.height, g.width, g.height};
}

void ImageLoader::onGUI() {
  if (!menuImg) return;
  if (engine().gui().button(closeButtonGuiRect(), "", closeBtn)) menuClickFun();
}

void ImageLoader::menuClickFun() {
  if (menuImg) engine().destroy(*menuImg);
  menuImg = nullptr;
  setEnabled(false);
  loadmenusomedelay();
  app().services().analytics.sendEventHit("NewAd", "MenuAdClosed");
}

void ImageLoader::MovementControl(velmora::Vec2 position) {
  if (!menuImg) return;
  const auto* texture = menuImg->getComponent<velmora::GuiTexture>();
  if (!texture || !texture->hitTest(position)) return;
  // The close button lies on the image; a release on it closes the ad and opens nothing.
  if (closeButtonRect().contains(position)) return;
  velmora::AnalyticsTracker& analytics = app().services().analytics;
  // Counted before the link is looked at; MenuAdClicked or MenuAdNotfound then tells whether there
  // was one to open.
  analytics.sendEventHit("NewAd", "MenuAdClick");
  const std::string& link = gameConfigs::menuAdClickLink;
  if (link.size() > 2) {
    setEnabled(false);
    engine().destroy(*menuImg);
    menuImg = nullptr;
    analytics.sendEventHit("NewAd", "MenuAdClicked");
    // The promoted game's id is what stands between the link's first and second "=".
    std::string target;
    // With a single "=" the id runs to the end of the link, so "details?id=com.a" gives com.a;
    // with none the target stays empty.
    if (const size_t first = link.find('='); first != std::string::npos) {
      const size_t second = link.find('=', first + 1);
      target = link.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
    }
    if (gameConfigs::mee) gameConfigs::mee->clickstorePHP(target, "menuad");
    // A link that already names a referrer is opened as it is. To others this game's package name
    // and the suffix are added with "&", which relies on the link having a query already.
    const std::string address = link.find("referrer") != std::string::npos
                                    ? link
                                    : fmt::format("{}&referrer={}{}", link, gamePackageName, kMenuAdReferrerSuffix);
    app().services().device.openUrl(address);
    loadmenusomedelay();
    return;
  }
  engine().log().warn("menu image: the menu ad has no link");
  engine().destroy(*menuImg);
  menuImg = nullptr;
  setEnabled(false);
  loadMenuAfterDelay();
  analytics.sendEventHit("NewAd", "MenuAdNotfound");
}

// ---- on to the menu -----------------------------------------------------------------------

void ImageLoader::loadMenuAfterDelay() {
  if (menuLevelLoadTime == 0)
    loadmenusomedelay();
  else
    invoke("loadmenusomedelay", static_cast<float>(menuLevelLoadTime));
}

void ImageLoader::loadmenusomedelay() {
  if (gameConfigs::mee) gameConfigs::mee->showAsyncLoader();
  // Setting the flag makes the timed fallback in gameConfigs and its own loadmenusomedelay do
  // nothing, so they start no second load.
  gameConfigs::LoadedNextScene = true;
  sceneLoad_ = engine().scenes().loadSceneAsync(menuLevelName);
}

void ImageLoader::update() {
  if (engine().input().pointerWentUp()) MovementControl(engine().input().pointerPosition());
  if (sceneLoad_ && !sceneLoad_->isDone)
    showProgress(loadingFraction(sceneLoad_->progress));
  else if (isShowingMenuAd && imageRequest_)
    showProgress(std::clamp(app().web().progress(imageRequest_), 0.0f, 1.0f));
}

// A reported 0.5 shows as 0.575, and 0.9 gives 1.035, which the clamp cuts to 1.
float ImageLoader::loadingFraction(float sceneProgress) { return std::clamp(sceneProgress * kLoadStretch, 0.0f, 1.0f); }

std::string ImageLoader::percentText(float fraction) {
  // Float noise (0.6 x 1.15 comes out as 0.68999994) must not cut a whole percent off.
  return fmt::format("{}%", static_cast<int>(fraction * 100.0f + 1e-4f));
}

// The bar, the fill image and the text are each optional. The bar is scaled along x only, and
// shown_ is kept even when none of them is set.
void ImageLoader::showProgress(float fraction) {
  shown_ = fraction;
  if (ProgressBar) {
    const velmora::Vec3 scale = ProgressBar->transform().localScale();
    ProgressBar->transform().setLocalScale({fraction, scale.y, scale.z});
  }
  if (fillbar) fillbar->setFillAmount(fraction);
  if (ProgressStatus) ProgressStatus->setText(percentText(fraction));
}
