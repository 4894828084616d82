#pragma once

#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/UiImage.h"
#include "platform/engine/present/UiText.h"
#include "platform/net/WebClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"
#include "remoteconfig/GameConfigs2015.h"
#include "remoteconfig/ImageLoader.h"
#include "remoteconfig/gameConfigs.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace launchtest {

using velmora::Json;

// A configuration document with every element, as the maker writes them. Tests take
// elements out or change values with `with`.
inline const std::string kDocument = R"(<?xml version="1.0" encoding="utf-8"?>
<gameconfigs>
  <mpad need="false" img1="http://promo.test/portrait.png" img2="http://promo.test/landscape.png" linkto="market://details?id=com.promo.loopride"/>
  <mg1 exitlinkto="http://promo.test/exit-portrait.html"/>
  <mg2 exitlinkto="http://promo.test/exit-landscape.html"/>
  <g1 st="0_0_24" adtoaddelay="60"/>
  <g2 st="1_1_3"/>
  <skip levelxmlversion="7" gameversion="1.4" isfullscreen="false" lcaddelay="1.5" lfaddelay="0.25" subcribeon="5_10" fbcoinsgive="500"/>
  <ratepopup levelNums="3_8" ratecoins="1000" ratemsg="Rate us"/>
  <DownLoadFreegame FreegameImg="http://promo.test/free.png" FreegameLink="market://details?id=com.promo.free"/>
  <moregamepngs FolderLocation="http://promo.test/more/"/>
  <moregame packageID="com.promo.loopride"/>
  <moregame packageID="com.promo.cartrush"/>
  <moregame packageID="com.promo.skyherd" downloadcoins="2000"/>
  <gamepngs FolderLocation="http://promo.test/new/"/>
  <newgame packageID="com.promo.loopride"/>
  <newgame packageID="com.promo.cartrush"/>
  <exitpopupimg img="http://promo.test/exit.png" linkto="market://details?id=com.promo.cartrush"/>
  <shareLink urlFB2="http://store.test/details?id=com.orvane.herdrush" urlICON="http://promo.test/icon.png"/>
</gameconfigs>
)";

// The document with `from` replaced by `to` (every occurrence); fails the test when
// `from` is not there, so a case cannot go stale silently.
inline std::string with(std::string doc, std::string_view from, std::string_view to) {
  const size_t at = doc.find(from);
  EXPECT_NE(at, std::string::npos) << "the document has no " << from;
  if (at == std::string::npos) return doc;
  for (size_t p = at; p != std::string::npos; p = doc.find(from, p + to.size())) doc.replace(p, from.size(), to);
  return doc;
}

// The first scene's values, as the content sets them from the settings.
struct LaunchValues {
  std::string primary = "http://config.test/allcommon.xml";
  std::string backup = "http://backup.test/allcommon.xml";
  std::string gameName = "Velmora";
  std::string adId = "plugin-unit";
  int xmlId = 1;
  bool testingBuild = false;
  int ratingTime = 0;
  std::string trackingServer = "http://track.test";
  std::string emailServer = "http://mail.test";
  std::string supportEmail = "support@velmora.test";
  std::string package = "com.orvane.herdrush";
  std::string menu = "HorseSelection";
  int menuLoadTime = 1;
  bool portrait = false;
  bool closeLeft = false;
  bool closeImage = true;
  GameConfigs2015::PromoCodes codes;
};

inline velmora::AppConfig rigConfig(bool toTheNetwork) {
  velmora::AppConfig c;
  c.settings.set("analytics.endpoint", "http://collect.test/collect");
  c.settings.set("web.sandboxOnly", toTheNetwork ? "false" : "true");
  c.settings.set("web.connectTimeout", "5");
  return c;
}

// Stands where the relay's receiver stands, counting the relay messages the configuration
// sends to its own object.
class RelayCounter : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  int received = 0;
  void showInterstitial() { ++received; }
};

inline const velmora::MethodTable& RelayCounter::callableMethods() {
  static const velmora::MethodTable t{"RelayCounter",
                                      {velmora::method("showInterstitial", &RelayCounter::showInterstitial)}};
  return t;
}

// A game whose first scene is built from the launch components, the way the shipped
// content builds it, and whose menu is an empty scene.
class LaunchRig {
 public:
  explicit LaunchRig(LaunchValues values = {}, bool toTheNetwork = false, velmora::AppConfig config = {})
      : values_(std::move(values)), app_(merged(std::move(config), toTheNetwork)) {
    engine().trace().keepInMemory(true);
    app_.sandboxes().analytics().initialize({"UA-1-1", "client", "Velmora", "1.0", false});
    engine().scenes().registerScene("Launch", [this](velmora::Engine& e) { buildLaunch(e); });
    for (const char* name : {"HorseSelection", "Menu", "Game", "Elsewhere"})
      engine().scenes().registerScene(name, [](velmora::Engine&) {});
  }

  velmora::App& app() { return app_; }
  velmora::Engine& engine() { return app_.engine(); }
  velmora::PrefsStore& prefs() { return app_.prefs(); }
  velmora::WebClient& web() { return app_.web(); }
  gameConfigs& configs() { return *gameConfigs::mee; }
  GameConfigs2015& promotions() { return *GameConfigs2015::mee; }
  ImageLoader& loader() { return *loader_; }
  const LaunchValues& values() const { return values_; }

  // The first frame of the game: the first scene loads and its components start.
  void launch() {
    engine().scenes().loadScene("Launch");
    engine().step();
    engine().step();
  }
  // Serves the document at the primary address and launches, up to the frame in which
  // the reply is parsed.
  void launchWith(const std::string& document) {
    web().serve(values_.primary, document);
    launch();
    engine().step();
  }
  // Launches with both document addresses failing, so that nothing goes to the network.
  void launchWithoutDocument() {
    web().serveError(values_.primary, "down");
    web().serveError(values_.backup, "down");
    launch();
    engine().step();
  }
  std::string scene() { return engine().scenes().activeSceneName(); }

  // Frames until `done` holds, letting the network work; false when it never does
  // within a few seconds of the wall clock (a broken build, not a slow one).
  bool stepUntil(const std::function<bool()>& done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
      if (std::chrono::steady_clock::now() > giveUp) return false;
      web().waitForNetwork(std::chrono::milliseconds(5));
      engine().step();
    }
    return true;
  }

  // ---- what happened ----
  std::vector<Json> events(std::string_view kind) { return engine().trace().eventsOf(kind); }
  std::vector<std::vector<std::string>> pluginCalls(std::string_view method) {
    std::vector<std::vector<std::string>> out;
    for (const auto& c : app_.sandboxes().android().callsOf(gameConfigs::kPluginClass, method)) out.push_back(c.args);
    return out;
  }
  size_t count(std::string_view method) { return pluginCalls(method).size(); }
  std::vector<std::string> toasts() { return app_.sandboxes().mainActivity().toasts(); }
  // "category/action" of every event hit, in order.
  std::vector<std::string> analyticsEvents() {
    std::vector<std::string> out;
    for (const Json& h : events("analytics"))
      if (h["hit"] == "event")
        out.push_back(h["params"]["ec"].get<std::string>() + "/" + h["params"]["ea"].get<std::string>());
    return out;
  }
  std::vector<std::string> opened() { return app_.sandboxes().device().openedUrls(); }
  std::vector<std::string> requested(std::string_view prefix) {
    std::vector<std::string> out;
    for (const Json& e : events("web"))
      if (e["phase"] == "start" && e["url"].get<std::string>().starts_with(prefix)) out.push_back(e["url"]);
    return out;
  }
  bool logged(std::string_view fragment) {
    for (const Json& e : events("log"))
      if (e["text"].get<std::string>().find(fragment) != std::string::npos) return true;
    return false;
  }
  int relayMessages() { return relays_ ? relays_->received : 0; }

 private:
  static velmora::AppConfig merged(velmora::AppConfig config, bool toTheNetwork) {
    velmora::AppConfig base = rigConfig(toTheNetwork);
    for (const auto& [k, v] : config.settings.all()) base.settings.set(k, v);
    base.prefsPath = config.prefsPath;
    base.engine = config.engine;
    return base;
  }

  void buildLaunch(velmora::Engine& e) {
    velmora::SceneObject& holder = e.createObject("gameConfigs");
    auto& c = holder.addComponent<gameConfigs>();
    c.xmlPaths3 = values_.primary;
    c.backupLink = values_.backup;
    c.gameName = values_.gameName;
    c.adMobID = values_.adId;
    c.gameXML_ID = values_.xmlId;
    c.testingBuild = values_.testingBuild;
    c.ratingTimeInSec = values_.ratingTime;
    c.supportEmail = values_.supportEmail;
    c.trackingServer = values_.trackingServer;
    auto& p = holder.addComponent<GameConfigs2015>();
    p.promoCodes = values_.codes;
    p.emailServer = values_.emailServer;
    relays_ = &holder.addComponent<RelayCounter>();

    velmora::SceneObject& bg = e.createObject("Bg");
    bg.transform().setLocalScale({0, 0, 1});
    auto& bgTexture = bg.addComponent<velmora::GuiTexture>();
    velmora::SceneObject& bar = e.createObject("ProgressBar");
    bar.transform().setLocalScale({0, 0.5f, 1});
    auto& l = e.createObject("ImageLoader").addComponent<ImageLoader>();
    l.menuLevelName = values_.menu;
    l.menuLevelLoadTime = values_.menuLoadTime;
    l.gamePackageName = values_.package;
    l.isPortraitGame = values_.portrait;
    l.closeButtonIsLeftSide = values_.closeLeft;
    if (values_.closeImage) l.closeBtn.background = e.resources().texture("closeBtn", 64, 64);
    l.Bg = &bgTexture;
    l.ProgressBar = &bar;
    l.fillbar = &bar.addComponent<velmora::UiImage>();
    l.ProgressStatus = &e.createObject("ProgressStatus").addComponent<velmora::UiText>();
    loader_ = &l;
  }

  LaunchValues values_;
  velmora::App app_;
  velmora::Ref<ImageLoader> loader_;
  velmora::Ref<RelayCounter> relays_;
};

}  // namespace launchtest
