// The pages' ad actions and the pacing of the plug-in's interstitials: at most one every
// `AdmobTimer` seconds of the game clock, the next one requested `requestAt` seconds after
// one was shown; an attempt that comes too early offers the rating prompt instead.
#include "remoteconfig/gameConfigs.h"

#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/Services.h"

#include <fmt/format.h>

namespace {
constexpr std::string_view kRelayMessage = "showInterstitial";
constexpr std::string_view kOldPluginToast = "Error you are using Old Jar file, Take latest Jar from Mirel TM ";
// A "SHOWADMOB" reply longer than this means an interstitial was shown.
constexpr size_t kShownReplyLength = 2;
}  // namespace

double gameConfigs::now() const { return engine().time().time(); }

bool gameConfigs::adRemovalBought() const { return app().prefs().stringEquals(NoAdsDone, "true"); }

void gameConfigs::runActions(std::string_view page, int levelNumber) {
  currentLevelNumberU5 = levelNumber;
  velmora::AnalyticsTracker& analytics = app().services().analytics;
  if (page == MENU_page) {
    loadActions(MENUfs);
  } else if (page == INGAME_page) {
    loadAdmobForMenu();
    loadActions(INGAMEfs);
    analytics.sendEventHit("pagesn", "INGame");
    sceneObject().sendMessage("onIngamePageEvent");
  } else if (page == LEVELCOMPLETE_page) {
    loadActions(LEVELCOMPLETEfs);
    analytics.sendEventHit("pagesn", "LComplete");
    sceneObject().sendMessage("onLevelCompletePageAdEvent");
  } else if (page == LEVELFAIL_page) {
    loadActions(LEVELFAILfs);
    analytics.sendEventHit("pagesn", "LFail");
    sceneObject().sendMessage("onLevelFailPageAdEvent");
  } else if (page == OTHER_page) {
    loadActions(OTHERSfs);
    sceneObject().sendMessage("onOthersPageAdEvent");
  }
}

void gameConfigs::loadActions(const std::vector<std::string>& actions) {
  // A copy: a page's actions may not change while they run, whatever a message does.
  const std::vector<std::string> list = actions;
  for (const std::string& action : list) {
    if (action == ACTION_Admob) {
      if (!needAdRotation || nextRotAdIs == 1) {
        showAbMobAdFinal5();
      } else if (nextRotAdIs == 2 && now() > adshowenAt + AdmobTimer && (!adRemovalBought() || testingBuild)) {
        nextRotAdIs = 1;
        sceneObject().sendMessage(kRelayMessage);
        adshowenAt = now();
      }
    } else if (action == ACTION_Chart) {
      if (!adRemovalBought() || testingBuild)
        sceneObject().sendMessage(kRelayMessage);
      else
        engine().log().info("configuration: ads removed; no {}", ACTION_Chart);
    }
  }
}

void gameConfigs::showAbMobAdFinal5() {
  const double t = now();
  // A test build forces ads on elsewhere, but never past a player's paid ad removal here.
  if (!(t > adshowenAt + AdmobTimer) || adRemovalBought()) {
    engine().log().info("configuration: no interstitial now ({:.1f} s since the last, {} s apart{})", t - adshowenAt,
                        AdmobTimer, adRemovalBought() ? ", ads removed" : "");
    ratingPrompt(t);
    return;
  }
  std::optional<std::string> reply;
  if (!plugin("SHOWADMOB", {}, &reply)) return;
  if (!reply) {
    jarToast(kOldPluginToast);
    return;
  }
  if (reply->empty()) jarToast(kOldPluginToast);
  if (reply->size() > kShownReplyLength) {
    firstTimeImpression = true;
    nextRotAdIs = 2;
    adshowenAt = t;
    invoke("nextRequest", static_cast<float>(requestAt));
    return;
  }
  engine().log().info("configuration: the plug-in had no interstitial ready");
  if (!firstTimeImpression) {
    nextRequest();
    firstTimeImpression = true;
  }
}

void gameConfigs::ratingPrompt(double t) {
  if (ratingTimeInSec == 0 || !(t > popUpTiming + ratingTimeInSec) || !app().prefs().stringEquals("rated", "false"))
    return;
  plugin("SHOWRATING",
         {fmt::format("If you enjoy playing {}, please take a moment to rate it. Thanks for the support!", gameName)});
  popUpTiming = t + 2.0 * ratingTimeInSec;
}

void gameConfigs::nextRequest() { plugin("LOADADMOB", {}); }

void gameConfigs::loadAdmobForMenu() {
  if (!firstTimeAdmob || adRemovalBought()) return;
  plugin("LOADADMOB", {});
  firstTimeAdmob = false;
}
