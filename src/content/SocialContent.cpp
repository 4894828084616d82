#include "content/SocialContent.h"

#include "platform/app/App.h"
#include "social/PushNotificator.h"

void buildSocial(velmora::App& app) {
  const velmora::Settings& s = app.settings();
  auto& push = app.engine().createObject("PushNotificator").addComponent<PushNotificator>();
  push.appId = s.get("push.appId");
  push.senderNumber = s.get("push.senderNumber");
}
