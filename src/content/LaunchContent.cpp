#include "content/LaunchContent.h"
#include "core/SceneFlow.h"

#include "content/LaunchConfiguration.h"
#include "content/MenuContent.h"
#include "content/SocialContent.h"
#include "core/EventManager.h"
#include "monetisation/GoogleAdMobController_Single.h"
#include "platform/app/App.h"
#include "social/GSConfig.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace {

std::optional<velmora::AdPosition> adPositionNamed(std::string_view name) {
  using velmora::AdPosition;
  constexpr std::array kPositions{AdPosition::Top,      AdPosition::Bottom,     AdPosition::TopLeft,
                                  AdPosition::TopRight, AdPosition::BottomLeft, AdPosition::BottomRight,
                                  AdPosition::Center};
  for (AdPosition p : kPositions)
    if (velmora::adPositionName(p) == name) return p;
  return std::nullopt;
}

// A missing anchor keeps the controller's own; a misspelt one says so and keeps it too.
void readBannerPosition(velmora::App& app, std::string_view key, velmora::AdPosition& position) {
  if (!app.settings().has(key)) return;
  const std::string name = app.settings().get(key);
  if (auto p = adPositionNamed(name))
    position = *p;
  else
    app.engine().log().error("setting {} = '{}' is no banner position; keeping '{}'", key, name,
                             velmora::adPositionName(position));
}

void buildAdController(velmora::App& app) {
  const velmora::Settings& s = app.settings();
  auto& ads = app.engine().createObject("GoogleAdMobController").addComponent<GoogleAdMobController_Single>();
  ads.interstitialAd_ID = s.get("ads.interstitialUnit");
  ads._rewarded_VideoAd_ID = s.get("ads.rewardedUnit");
  ads._rewarded_interstitialAd_ID = s.get("ads.rewardedInterstitialUnit");
  ads.rectBannerAd_ID = s.get("ads.rectBannerUnit");
  ads.Right_bannerAd_ID = s.get("ads.rightBannerUnit");
  readBannerPosition(app, "ads.rightBannerPosition", ads.Right_BannerPosition);
  ads.Left_bannerAd_ID = s.get("ads.leftBannerUnit");
  readBannerPosition(app, "ads.leftBannerPosition", ads.Left_BannerPosition);
  ads.appOpenAd_ID = s.get("ads.appOpenUnit");
}

void buildLaunchScene(velmora::App& app) {
  buildAdController(app);
  // The purchase manager starts once per launch: the first scene is opened only once.
  buildPurchaseManager(app.engine());
  app.engine().createObject("GSConfig").addComponent<GSConfig>();
  // The event dispatcher is a shared service from the first scene on; it keeps itself.
  app.engine().createObject("EventManager").addComponent<EventManager>();
  buildSocial(app);
  buildClickSoundPlayer(app.engine());
  // The configuration leads on to the menu once its document has said whether a menu ad
  // comes first (or after ten seconds without a document).
  buildLaunchFlow(app);
}

}  // namespace

void registerLaunchContent(velmora::App& app) {
  GSConfig::configure(app.settings());
  app.engine().scenes().registerScene(std::string(SceneNames::Launch),
                                      [&app](velmora::Engine&) { buildLaunchScene(app); });
}
