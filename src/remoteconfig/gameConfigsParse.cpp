// The configuration document's parse: what each step of the document sets, in the order
// its writers rely on. A value missing or wrong stops the parse where it is; what came
// before stays in force, and the page actions added so far stay added (a second parse
// adds them again: the lists are never cleared).
#include "remoteconfig/gameConfigs.h"

#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "remoteconfig/ConfigDocument.h"
#include "remoteconfig/GameConfigs2015.h"
#include "remoteconfig/ImageLoader.h"

namespace {
constexpr int kRequestLead = 15;  // seconds before the pause ends that the next interstitial is requested
constexpr std::string_view kXmlVersionKey = "XMLVersionNew";
}  // namespace

bool gameConfigs::xmlparseNSetData(std::string_view text) {
  velmora::Log& log = engine().log();
  // 1. The document, kept for the components that read further elements. A text that is
  //    no XML leaves the one before (if any) in place.
  auto doc = std::make_unique<pugi::xml_document>();
  const pugi::xml_parse_result parsed = doc->load_buffer(text.data(), text.size());
  if (!parsed || !doc->document_element()) {
    log.warn("configuration document: not an XML document ({}); the parse stops here", parsed.description());
    return false;
  }
  xmlDoc_ = std::move(doc);
  const ImageLoader* menuImage = ImageLoader::mee.get();
  GameConfigs2015* promotions = GameConfigs2015::mee.get();
  const DocumentValues v = readConfigDocument(
      *xmlDoc_, {menuImage && menuImage->isPortraitGame, gameXML_ID, testingBuild, promotions != nullptr});
  const auto stopsAt = [&](int step) {
    if (v.stoppedAt != step) return false;
    log.warn("configuration document: {}; the parse stops here", v.why);
    return true;
  };

  // 2. The menu ad.
  if (v.menuAdImage) {
    menuAdImgPath = *v.menuAdImage;
    needMenuAd = true;
  }
  if (v.menuAdLink) menuAdClickLink = *v.menuAdLink;
  if (stopsAt(DocumentValues::kMenuAd)) return false;

  // 3. The exit page.
  if (stopsAt(DocumentValues::kExitPage)) return false;
  ExitPageURL = *v.exitPage;

  // 4.-7. This game's element and the interstitials' rhythm.
  if (stopsAt(DocumentValues::kGame)) return false;
  requestAt = AdmobTimer - kRequestLead;
  adshowenAt = -AdmobTimer;
  if (v.adDelay) {
    if (const auto seconds = ConfigValues::toInt(*v.adDelay))
      AdmobTimer = *seconds;
    else
      log.warn("configuration document: no delay found in adtoaddelay '{}'; keeping {} s", *v.adDelay, AdmobTimer);
  }
  if (AdmobTimer < kRequestLead) {
    requestAt = 1;
    adshowenAt = -1;
  } else {
    requestAt = AdmobTimer - kRequestLead;
    adshowenAt = -AdmobTimer;
  }

  // 8. The menu ad's image goes to the menu-image component.
  if (needMenuAd || testingBuild) {
    if (ImageLoader* loader = ImageLoader::mee.get())
      loader->loadImageForMenuAd(v.st[0], menuAdImgPath);
    else
      log.warn("configuration: no menu-image component to show the menu ad");
  }

  // 9.-10. The pages' actions.
  if (stopsAt(DocumentValues::kRelayPages)) return false;
  if (v.st[1] != "0")
    addPageActions(v.st[1], ACTION_Chart);
  else if (testingBuild)
    MENUfs.emplace_back(ACTION_Chart);
  if (stopsAt(DocumentValues::kPluginPages)) return false;
  addPageActions(v.st[2], ACTION_Admob);

  // 11.-12.
  popUpTiming = now();
  velmora::PrefsStore& prefs = app().prefs();
  for (std::string_view key : {NoAdsDone, std::string_view("rated"), std::string_view("ratedWithCoins")})
    if (!prefs.hasKey(key)) prefs.setString(key, "false");

  // 13. Without the menu ad the document leads on to the menu by itself.
  if (!needMenuAd) invoke("loadmenusomedelay", menuImage ? static_cast<float>(menuImage->menuLevelLoadTime) : 1.0f);

  // 14.-15. The content version and the skip-level signal.
  if (stopsAt(DocumentValues::kVersion)) return false;
  if (*v.levelXmlVersion != prefs.getString(kXmlVersionKey)) {
    GameConfigs2015::ShouldUpdateXML(true);
    prefs.setString(kXmlVersionKey, *v.levelXmlVersion);
  }
  GameConfigs2015::SetSkipLevel();

  // 16. The store's version, the screen and the page delays.
  if (v.storeVersion) playStoreVersion = *v.storeVersion;
  if (v.fullScreen) engine().screen().setFullScreen(*v.fullScreen == "true");
  if (v.completeDelay) LcAdDelay = *v.completeDelay;
  if (v.failDelay) LfAdDelay = *v.failDelay;
  if (stopsAt(DocumentValues::kStoreAndDelays)) return false;

  // 17. The promotions' elements.
  if (promotions) promotions->setMoreGames(v.promotions);
  if (stopsAt(DocumentValues::kPromotions)) return false;

  // 18.-19.
  SubscribePopupInThisLevels.insert(SubscribePopupInThisLevels.end(), v.subscribeLevels.begin(),
                                    v.subscribeLevels.end());
  if (stopsAt(DocumentValues::kSubscribe)) return false;
  if (v.shareCoins) isFBShareCoinsGive = *v.shareCoins;
  return !stopsAt(DocumentValues::kShareCoins);
}

void gameConfigs::addPageActions(std::string_view pages, std::string_view action) {
  for (char page : pages) {
    switch (page) {
      case '1':
        MENUfs.emplace_back(action);
        break;
      case '2':
        INGAMEfs.emplace_back(action);
        break;
      case '3':
        LEVELCOMPLETEfs.emplace_back(action);
        break;
      case '4':
        LEVELFAILfs.emplace_back(action);
        break;
      case '5':
        OTHERSfs.emplace_back(action);
        break;
      case 'r':
        needAdRotation = true;
        break;
      default:
        break;  // other characters name no page
    }
  }
}
