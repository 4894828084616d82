// The configuration document's parse: what each element sets, in the order the document's
// writers rely on. A value missing or wrong stops the parse where it is; what came before
// stays in force, and the page actions added so far stay added (a second parse adds them
// again: the lists are never cleared).
#include "remoteconfig/gameConfigs.h"

#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "remoteconfig/ConfigDocument.h"
#include "remoteconfig/GameConfigs2015.h"
#include "remoteconfig/ImageLoader.h"

#include <pugixml.hpp>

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
  const ConfigReader in(log, xmlDoc_->child("gameconfigs"));
  const ImageLoader* menuImage = ImageLoader::mee.get();
  const bool portrait = menuImage && menuImage->isPortraitGame;

  // 2. The menu ad.
  const auto mpad = in.element("mpad");
  if (!mpad) return false;
  const auto need = in.attribute(*mpad, "need");
  if (!need) return false;
  if (*need == "true" || testingBuild) {
    const auto image = in.attribute(*mpad, portrait ? "img1" : "img2");
    if (!image) return false;
    menuAdImgPath = *image;
    needMenuAd = true;
    const auto link = in.attribute(*mpad, "linkto");
    if (!link) return false;
    menuAdClickLink = *link;
  }

  // 3. The exit page.
  const auto exitPage = in.element(portrait ? "mg1" : "mg2");
  if (!exitPage) return false;
  const auto exitLink = in.attribute(*exitPage, "exitlinkto");
  if (!exitLink) return false;
  ExitPageURL = *exitLink;

  // 4. This game's element and its switches.
  const auto game = in.element("g" + std::to_string(gameXML_ID));
  if (!game) return false;
  const auto stText = in.attribute(*game, "st");
  if (!stText) return false;
  const std::vector<std::string> st = ConfigValues::split(*stText, '_');

  // 5.-7. The interstitials' rhythm.
  requestAt = AdmobTimer - kRequestLead;
  adshowenAt = -AdmobTimer;
  if (const auto delay = ConfigReader::optionalAttribute(*game, "adtoaddelay"); delay && !delay->empty()) {
    if (const auto seconds = ConfigValues::toInt(*delay))
      AdmobTimer = *seconds;
    else
      log.warn("configuration document: no delay found in adtoaddelay '{}'; keeping {} s", *delay, AdmobTimer);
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
      loader->loadImageForMenuAd(st[0], menuAdImgPath);
    else
      log.warn("configuration: no menu-image component to show the menu ad");
  }

  // 9.-10. The pages' actions.
  if (!readPages(st)) return false;

  // 11.-12.
  popUpTiming = now();
  velmora::PrefsStore& prefs = app().prefs();
  for (std::string_view key : {NoAdsDone, std::string_view("rated"), std::string_view("ratedWithCoins")})
    if (!prefs.hasKey(key)) prefs.setString(key, "false");

  // 13. Without the menu ad the document leads on to the menu by itself.
  if (!needMenuAd) invoke("loadmenusomedelay", menuImage ? static_cast<float>(menuImage->menuLevelLoadTime) : 1.0f);

  // 14.-16., 18.-19. with 17. in between.
  return readSkip();
}

bool gameConfigs::readPages(const std::vector<std::string>& st) {
  if (st.size() < 2) {
    engine().log().warn("configuration document: st has no pages of {}; the parse stops here", ACTION_Chart);
    return false;
  }
  if (st[1] != "0")
    addPageActions(st[1], ACTION_Chart);
  else if (testingBuild)
    MENUfs.emplace_back(ACTION_Chart);
  if (st.size() < 3) {
    engine().log().warn("configuration document: st has no pages of {}; the parse stops here", ACTION_Admob);
    return false;
  }
  addPageActions(st[2], ACTION_Admob);
  return true;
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

bool gameConfigs::readSkip() {
  const ConfigReader in(engine().log(), xmlDoc_->child("gameconfigs"));
  velmora::PrefsStore& prefs = app().prefs();
  const auto skip = in.element("skip");
  if (!skip) return false;
  const auto version = in.attribute(*skip, "levelxmlversion");
  if (!version) return false;
  if (*version != prefs.getString(kXmlVersionKey)) {
    GameConfigs2015::ShouldUpdateXML(true);
    prefs.setString(kXmlVersionKey, *version);
  }
  GameConfigs2015::SetSkipLevel();

  const auto storeVersion = in.attribute(*skip, "gameversion");
  if (!storeVersion) return false;
  playStoreVersion = *storeVersion;
  const auto fullScreen = in.attribute(*skip, "isfullscreen");
  if (!fullScreen) return false;
  engine().screen().setFullScreen(*fullScreen == "true");
  const auto completeDelay = in.floatAttribute(*skip, "lcaddelay");
  if (!completeDelay) return false;
  LcAdDelay = *completeDelay;
  const auto failDelay = in.floatAttribute(*skip, "lfaddelay");
  if (!failDelay) return false;
  LfAdDelay = *failDelay;

  if (GameConfigs2015* promotions = GameConfigs2015::mee.get(); promotions && !promotions->setMoreGames()) return false;

  if (const auto levels = ConfigReader::optionalAttribute(*skip, "subcribeon"); levels && levels->size() > 1) {
    for (const std::string& part : ConfigValues::split(*levels, '_')) {
      const auto level = in.toInt("<skip> subcribeon level", part);
      if (!level) return false;
      SubscribePopupInThisLevels.push_back(*level);
    }
  }
  if (const auto coins = ConfigReader::optionalAttribute(*skip, "fbcoinsgive")) {
    if (coins->empty()) {
      isFBShareCoinsGive = 0;
    } else {
      const auto value = in.toInt("<skip> fbcoinsgive", *coins);
      if (!value) return false;
      isFBShareCoinsGive = *value;
    }
  }
  return true;
}
