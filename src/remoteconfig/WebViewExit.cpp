/*
 * Answers the back key by hiding the exit page if it is up, showing it if gameConfigs names a web
 * address, and otherwise handing over to the level's controls or quitting. IsExitShowing carries
 * the page's state from one press to the next, while the address is read anew each time.
 */
#include "remoteconfig/WebViewExit.h"

#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/net/WebAddress.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/Services.h"
#include "remoteconfig/gameConfigs.h"

std::string WebViewExit::ExitPageURL;

VELMORA_STATIC_RESET(WebViewExit) { WebViewExit::ExitPageURL.clear(); }

namespace {
constexpr std::string_view kLevelScenes = "Level";
constexpr std::string_view kLevelComplete = "Levelcomplete";
constexpr std::string_view kLevelControls = "UIcontrols(Clone)";
}  // namespace

void WebViewExit::update() {
  if (engine().input().keyWentDown(velmora::kBackKey)) ShowExit();
}

void WebViewExit::ShowExit() {
  ExitPageURL = gameConfigs::mee ? gameConfigs::mee->ExitPageURL : std::string();
  velmora::AndroidBridge& plugin = app().services().android;
  try {
    // The flag changes only after the plug-in call returns, so a call that throws leaves it as it
    // was, and the press ends without quitting.
    if (IsExitShowing) {
      plugin.callStatic(kPluginClass, "hideWebView", {});
      IsExitShowing = false;
      return;
    }
    if (!ExitPageURL.empty()) {
      // The address comes with a downloaded document: a web page, never a local file or
      // a script, is what the web view may show.
      if (velmora::checkAddress(ExitPageURL).kind == velmora::AddressKind::Web) {
        plugin.callStatic(kPluginClass, "showWebView", {ExitPageURL, gameConfigs::gamePackageID});
        IsExitShowing = true;
        return;
      }
      engine().log().warn("exit page: '{}' is no web address; it is not shown", ExitPageURL);
    }
  } catch (const velmora::AndroidJavaException& e) {
    engine().log().warn("exit page: the web view failed: {}", e.what());
    return;
  }
  quitOrAskTheLevel();
}

void WebViewExit::quitOrAskTheLevel() {
  const std::string& scene = engine().scenes().activeSceneName();
  // "Levelcomplete" contains "Level" too and is excluded by name, so it quits, while "Level3" asks
  // its controls. A level scene without that object quits as well.
  if (scene.find(kLevelScenes) != std::string::npos && scene != kLevelComplete) {
    if (velmora::SceneObject* controls = engine().find(kLevelControls)) {
      controls->sendMessage("Quitpagefunc");
      return;
    }
  }
  app().services().device.quit();
}
