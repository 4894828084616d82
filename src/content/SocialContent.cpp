#include "content/SocialContent.h"

#include "platform/app/App.h"
#include "social/FBMainMenu.h"
#include "social/PushNotificator.h"

namespace {
constexpr double kLongestCheck = 30;
}  // namespace

void buildSocial(velmora::App& app) {
  const velmora::Settings& s = app.settings();
  velmora::Engine& e = app.engine();

  auto& push = e.createObject("PushNotificator").addComponent<PushNotificator>();
  push.appId = s.get("push.appId");
  push.senderNumber = s.get("push.senderNumber");
  // The tester tag is named by the tester's promo code.
  push.testerCode = s.get("promotions.codes.tester");

  auto& social = e.createObject("FBMainMenu").addComponent<FBMainMenu>();
  social.GAME_URL = s.get("social.shareUrl");
  social.GAME_ICON_URL = s.get("social.shareIconUrl");
  social.facebookPageId = s.get("social.facebookPageId");
  social.connectivityCheckPage = s.get("social.connectivityCheckPage");
  // Long enough for a slow phone network, short enough that a player never waits on it.
  const double timeout = s.getDouble("social.connectivityTimeout", social.connectivityTimeout);
  if (timeout > 0 && timeout <= kLongestCheck)
    social.connectivityTimeout = static_cast<float>(timeout);
  else
    app.engine().log().error("setting social.connectivityTimeout = {} is not seconds from 0 to {}; keeping {}", timeout,
                             kLongestCheck, social.connectivityTimeout);
  social.shareText = s.get("social.shareText", social.shareText);
}
