/*
 * Turns the deployment settings into the objects of the first scene. Three builders run in a fixed
 * order, and each creates its objects and copies settings into the fields of their components.
 * Where a read passes the field's present value as its fallback, a missing key leaves the
 * component's own default in place. The last builder also links its objects: the background, bar
 * and status text are made first, because the image loader is then given pointers to them.
 */
#include "content/LaunchConfiguration.h"

#include "core/SceneFlow.h"
#include "platform/app/App.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/UiImage.h"
#include "platform/engine/present/UiText.h"
#include "remoteconfig/CBMessages.h"
#include "remoteconfig/GameConfigs2015.h"
#include "remoteconfig/ImageLoader.h"
#include "remoteconfig/gameConfigs.h"
#include "social/Analytics.h"

#include <string>
#include <string_view>

namespace {

// The loading bar across the lower part of the first scene, its text above it.
constexpr velmora::Vec3 kBarPosition{0.2f, 0.12f, 1};
// The x scale starts at zero, so the bar has a height but no width when the scene opens.
constexpr velmora::Vec3 kBarScale{0, 0.02f, 1};
constexpr velmora::Vec3 kStatusPosition{0.5f, 0.16f, 1};
constexpr int kStatusFontSize = 28;
constexpr int kCloseImageSide = 128;
constexpr size_t kLevelCodeLength = 7;

// The property id is read without a fallback, while the name, version and HTTPS choice keep the
// component's own values when unset.
void buildAnalytics(velmora::App& app) {
  const velmora::Settings& s = app.settings();
  auto& analytics = app.engine().createObject("Analytics").addComponent<Analytics>();
  analytics.trackingID = s.get("analytics.propertyId");
  analytics.appName = s.get("analytics.appName", analytics.appName);
  analytics.appVersion = s.get("analytics.appVersion", analytics.appVersion);
  analytics.useHTTPS = s.getBool("analytics.useHttps", analytics.useHTTPS);
}

// Only the exact word "portrait" gives true. An absent setting reads as landscape without a
// message, while "Portrait" with a capital is logged and also ends as landscape.
bool portraitGame(velmora::App& app) {
  const std::string orientation = app.settings().get("remoteconfig.orientation", "landscape");
  if (orientation == "portrait") return true;
  if (orientation != "landscape")
    app.engine().log().error(
        "setting remoteconfig.orientation = '{}' is neither portrait nor landscape; landscape it is", orientation);
  return false;
}

GameConfigs2015::PromoCodes promoCodes(velmora::App& app) {
  const velmora::Settings& s = app.settings();
  // The values are matched to the struct's fields by position, so the keys must stay in the order
  // in which the fields are declared.
  GameConfigs2015::PromoCodes codes{s.get("promotions.codes.levels35"), s.get("promotions.codes.levels15"),
                                    s.get("promotions.codes.coins"), s.get("promotions.codes.tester"),
                                    s.get("promotions.codes.levelCode")};
  // An empty level code passes quietly and means the feature is unused. Any other length than
  // seven is logged and the code emptied, so a six-character code turns off level codes but leaves
  // the other four codes as they were read.
  if (!codes.levelCode.empty() && codes.levelCode.size() != kLevelCodeLength) {
    app.engine().log().error("setting promotions.codes.levelCode must be {} characters long; level codes are off",
                             kLevelCodeLength);
    codes.levelCode.clear();
  }
  return codes;
}

void buildConfiguration(velmora::App& app) {
  const velmora::Settings& s = app.settings();
  // Configuration, promotions and messages share this one object, so they live and die together.
  velmora::SceneObject& holder = app.engine().createObject("gameConfigs");
  auto& configs = holder.addComponent<gameConfigs>();
  configs.xmlPaths3 = s.get("remoteconfig.primaryUrl", configs.xmlPaths3);
  configs.backupLink = s.get("remoteconfig.backupUrl", configs.backupLink);
  configs.xmlNameInResouse = s.get("remoteconfig.resourceCopy", configs.xmlNameInResouse);
  configs.gameXML_ID = s.getInt("remoteconfig.gameXmlId", configs.gameXML_ID);
  configs.adMobID = s.get("remoteconfig.adId", configs.adMobID);
  configs.gameName = s.get("remoteconfig.gameName", configs.gameName);
  configs.testingBuild = s.getBool("remoteconfig.testingBuild", configs.testingBuild);
  configs.ratingTimeInSec = s.getInt("remoteconfig.ratingTimeInSec", configs.ratingTimeInSec);
  // These two have no fallback, unlike the fields above, so whatever the component held before is
  // overwritten even when the key is absent.
  configs.supportEmail = s.get("remoteconfig.supportEmail");
  configs.trackingServer = s.get("remoteconfig.trackingServer");
  auto& promotions = holder.addComponent<GameConfigs2015>();
  promotions.promoCodes = promoCodes(app);
  promotions.emailServer = s.get("remoteconfig.emailServer");
  holder.addComponent<CBMessages>();
}

void buildMenuImage(velmora::App& app) {
  velmora::Engine& e = app.engine();
  const velmora::Settings& s = app.settings();
  velmora::SceneObject& background = e.createObject("LaunchBg");
  // For a GUI texture the local scale is an offset added to its size, so zero here means no
  // offset, not an invisible picture.
  background.transform().setLocalScale({0, 0, 1});
  auto& bg = background.addComponent<velmora::GuiTexture>();
  bg.texture = e.resources().texture("LaunchBg");

  velmora::SceneObject& bar = e.createObject("ProgressBar");
  bar.transform().setPosition(kBarPosition);
  bar.transform().setLocalScale(kBarScale);
  auto& fill = bar.addComponent<velmora::UiImage>();
  fill.sprite = e.resources().texture("ProgressFill");
  velmora::SceneObject& status = e.createObject("ProgressStatus");
  status.transform().setPosition(kStatusPosition);
  auto& text = status.addComponent<velmora::UiText>();
  text.fontSize = kStatusFontSize;

  auto& loader = e.createObject("ImageLoader").addComponent<ImageLoader>();
  loader.menuLevelName = s.get("game.menuScene", SceneNames::HorseSelection);
  loader.menuLevelLoadTime = s.getInt("remoteconfig.menuLoadTime", loader.menuLevelLoadTime);
  loader.gamePackageName = s.get("remoteconfig.packageId", loader.gamePackageName);
  loader.isPortraitGame = portraitGame(app);
  // Any value but exactly "left" puts the button on the right, and unlike the orientation a
  // misspelling is not logged.
  loader.closeButtonIsLeftSide = s.get("remoteconfig.closeButtonSide", "right") == "left";
  loader.closeBtn.background = e.resources().texture("closeBtn", kCloseImageSide, kCloseImageSide);
  // These are plain pointers to objects built above, so those must outlast the loader's use of
  // them. The bar is handed over twice, once as the object and once as its image.
  loader.Bg = &bg;
  loader.ProgressBar = &bar;
  loader.fillbar = &fill;
  loader.ProgressStatus = &text;
}

}  // namespace

void buildLaunchFlow(velmora::App& app) {
  // The tracker is set up first, so every hit of the launch finds it ready.
  buildAnalytics(app);
  buildConfiguration(app);
  buildMenuImage(app);
}
