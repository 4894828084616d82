/*
 * Fetches the configuration document at launch, answers queries on it, and wraps calls to the
 * Android plug-in and the tracking server. One instance survives scene changes and is reached
 * through mee. Its awake arms a timed way out of the first scene, then start runs launchSequence,
 * which tries the main address and turns to the backup if that fails. LoadedNextScene is shared
 * with ImageLoader: whichever starts the menu load sets it, and the timer and this class's
 * loadmenusomedelay then stand down. Plug-in exceptions and failed requests end as log lines.
 */
#include "remoteconfig/gameConfigs.h"

#include "core/SceneFlow.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/net/PercentEncoding.h"
#include "platform/net/WebClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/PlusOneButton.h"
#include "platform/services/Services.h"
#include "remoteconfig/ImageLoader.h"

#include <pugixml.hpp>

velmora::Ref<gameConfigs> gameConfigs::mee;
bool gameConfigs::ForMobile = true;
bool gameConfigs::LoadedNextScene = false;
std::vector<std::string> gameConfigs::MENUfs;
std::vector<std::string> gameConfigs::INGAMEfs;
std::vector<std::string> gameConfigs::LEVELCOMPLETEfs;
std::vector<std::string> gameConfigs::LEVELFAILfs;
std::vector<std::string> gameConfigs::OTHERSfs;
bool gameConfigs::firstTimeAdmob = true;
int gameConfigs::currentLevelNumberU5 = 0;
std::string gameConfigs::menuAdClickLink;
std::string gameConfigs::MoreAdClickLink;
std::string gameConfigs::gamePackageID;
float gameConfigs::LcAdDelay = 1.3f;
float gameConfigs::LfAdDelay = 0.7f;
std::string gameConfigs::playStoreVersion = "0.1";
int gameConfigs::isFBShareCoinsGive = 0;
bool gameConfigs::ismoreGamesShowing = false;
bool gameConfigs::IsSubscribePopupOpened = false;

// Has to repeat the initial values of the definitions above, so a changed default must be changed
// in both places.
VELMORA_STATIC_RESET(gameConfigs) {
  gameConfigs::mee = nullptr;
  gameConfigs::ForMobile = true;
  gameConfigs::LoadedNextScene = false;
  for (auto* list : {&gameConfigs::MENUfs, &gameConfigs::INGAMEfs, &gameConfigs::LEVELCOMPLETEfs,
                     &gameConfigs::LEVELFAILfs, &gameConfigs::OTHERSfs})
    list->clear();
  gameConfigs::firstTimeAdmob = true;
  gameConfigs::currentLevelNumberU5 = 0;
  gameConfigs::menuAdClickLink.clear();
  gameConfigs::MoreAdClickLink.clear();
  gameConfigs::gamePackageID.clear();
  gameConfigs::LcAdDelay = 1.3f;
  gameConfigs::LfAdDelay = 0.7f;
  gameConfigs::playStoreVersion = "0.1";
  gameConfigs::isFBShareCoinsGive = 0;
  gameConfigs::ismoreGamesShowing = false;
  gameConfigs::IsSubscribePopupOpened = false;
}

const velmora::MethodTable& gameConfigs::callableMethods() {
  static const velmora::MethodTable t{"gameConfigs",
                                      {
                                          velmora::method("loadmenusomedelay", &gameConfigs::loadmenusomedelay),
                                          velmora::method("nextRequest", &gameConfigs::nextRequest),
                                          velmora::method("forlocalXML", &gameConfigs::forlocalXML),
                                          velmora::method("moreGames", &gameConfigs::moreGames),
                                          velmora::method("showAsyncLoader", &gameConfigs::showAsyncLoader),
                                      }};
  return t;
}

namespace {
constexpr float kFallbackSeconds = 10;
constexpr std::string_view kFirstTimeInstall = "firsttimeinstall";
// The older screens' scene that keeps the social +1 buttons on screen.
constexpr std::string_view kSceneWithPlusOne = SceneNames::Menu;
}  // namespace

gameConfigs::gameConfigs() = default;
gameConfigs::~gameConfigs() = default;

// ---- creation and launch ------------------------------------------------------------------

void gameConfigs::awake() {
  // One configuration for the whole game: a later copy goes at once, the first stays.
  if (mee && mee.get() != this) {
    // Both start and onSceneLoaded test this flag, so a copy that still receives them begins no
    // second launch.
    duplicate_ = true;
    engine().destroy(sceneObject());
    return;
  }
  // Keeps the object that mee refers to through the change to the menu scene.
  engine().dontDestroyOnLoad(sceneObject());
  mee = this;
  // The first scene is left even when no document ever arrives.
  startRoutine(loadNextSceneForceFully(kFallbackSeconds));
}

void gameConfigs::start() {
  if (duplicate_) return;
  startRoutine(launchSequence());
}

velmora::Routine gameConfigs::loadNextSceneForceFully(float seconds) {
  co_await velmora::WaitSeconds{seconds};
  // Tested after the wait, since the menu load may have begun in the meantime. The flag is set
  // before loading so that loadmenusomedelay does not load again.
  if (LoadedNextScene) co_return;
  LoadedNextScene = true;
  engine().log().warn("configuration: no document led on to the menu within {} s; loading it now", seconds);
  engine().scenes().loadSceneAsync(menuSceneName());
}

// Counts the install, checks the setup values, fetches the document, then gives the ids to the
// plug-in and loads the local text. The setup checks show toasts and do not stop the launch.
velmora::Routine gameConfigs::launchSequence() {
  engine().screen().setNeverSleep(true);
  velmora::PrefsStore& prefs = app().prefs();
  if (ForMobile && !prefs.hasKey(kFirstTimeInstall)) {
    // Written before the request is sent, so a report that fails is not tried again at the next
    // launch while the key is there.
    prefs.setString(kFirstTimeInstall, "true");
    startRoutine(installstore());
  }
  if (gameName == "yourgamename") jarToast("Check: Game name Not mentioned..");
  if (testingBuild) jarToast("Check: Its Only For Testing, Not a Release Build, All Ads are ON");
  // An id of 0 counts as unset and is replaced by 1.
  if (gameXML_ID == 0) {
    gameXML_ID = 1;
    jarToast("Check: Xml ID not Mentioned.");
  }
  if (adMobID == "admobid") jarToast("Check: Admob ID not Mentioned.");

  // The document's addresses are the deployment's own, so a local copy may stand in.
  const velmora::WebResponse reply = co_await app().web().start(velmora::WebRequest::getOwnFile(xmlPaths3));
  // The backup runs as its own routine, so after a failed fetch this one goes on to the plug-in
  // and the local text without waiting. A fetched document for which the parse returns false ends
  // the routine before those two steps.
  if (!reply.ok) {
    engine().log().warn("configuration: the document could not be fetched: {}", reply.error);
    startRoutine(loadBackupUrl());
    app().services().analytics.sendEventHit("gamexml", "s3error");
  } else if (!xmlparseNSetData(reply.text())) {
    co_return;
  }
  plugin("SetIDsToJar", {adMobID, gameName});
  textAsset = engine().resources().loadText(xmlNameInResouse);
  if (!textAsset) jarToast("Check: Not Found " + xmlNameInResouse + " XML in Resource");
}

// If this fails as well, the timer started in awake still leads on to the menu.
velmora::Routine gameConfigs::loadBackupUrl() {
  const velmora::WebResponse reply = co_await app().web().start(velmora::WebRequest::getOwnFile(backupLink));
  if (!reply.ok) {
    engine().log().warn("configuration: the backup document could not be fetched either: {}", reply.error);
    app().services().analytics.sendEventHit("gamexml", "backupsiteerror");
    co_return;
  }
  engine().log().info("configuration: the backup document came");
  xmlparseNSetData(reply.text());
}

void gameConfigs::forlocalXML() {
  // Needs the text that launchSequence loads near its end; without it, or with two characters or
  // fewer, nothing happens and nothing is logged.
  if (textAsset && textAsset->size() > 2) xmlparseNSetData(*textAsset);
}

std::string gameConfigs::menuSceneName() const {
  if (ImageLoader::mee) return ImageLoader::mee->menuLevelName;
  // Without the menu-image component the first scene would never be left.
  return std::string(SceneNames::HorseSelection);
}

// Unlike ImageLoader's method of the same name, this one tests LoadedNextScene and loads only if
// no other path has begun to.
void gameConfigs::loadmenusomedelay() {
  if (LoadedNextScene) return;
  LoadedNextScene = true;
  engine().scenes().loadSceneAsync(menuSceneName());
}

void gameConfigs::showAsyncLoader() {
  if (AsyncLoaderObj) AsyncLoaderObj->sendMessage("showme");
}

void gameConfigs::moreGames() { engine().log().info("configuration: more games"); }

// An empty optional means no document, element or attribute, while an attribute that is present
// but blank gives an empty string. A missing element needs no test, as pugixml returns a null node
// whose attributes are null too. The copies to std::string supply the terminating zero that a
// string_view does not promise.
std::optional<std::string> gameConfigs::documentValue(std::string_view element, std::string_view attribute) const {
  if (!xmlDoc_) return std::nullopt;
  const pugi::xml_node node = xmlDoc_->child("gameconfigs").child(std::string(element).c_str());
  const pugi::xml_attribute a = node.attribute(std::string(attribute).c_str());
  if (!a) return std::nullopt;
  return std::string(a.value());
}

// ---- every frame and every scene ----------------------------------------------------------

void gameConfigs::update() {
  if (engine().input().keyWentDown(velmora::kBackKey) && !IsSubscribePopupOpened)
    ismoreGamesShowing = !ismoreGamesShowing;
}

// The scene that keeps its +1 buttons returns early; in the others each button found is hidden.
void gameConfigs::onSceneLoaded(const std::string& sceneName) {
  if (duplicate_ || sceneName == kSceneWithPlusOne) return;
  for (const auto& object : engine().objects())
    if (auto* plusOne = object->getComponent<velmora::PlusOneButton>()) plusOne->hide();
}

// ---- the plug-in --------------------------------------------------------------------------

bool gameConfigs::plugin(std::string_view method, std::vector<std::string> args, std::optional<std::string>* reply) {
  try {
    std::optional<std::string> answer = app().services().android.callStatic(kPluginClass, method, args);
    if (reply) *reply = std::move(answer);
    return true;
  } catch (const velmora::AndroidJavaException& e) {
    engine().log().warn("configuration: the plug-in's {} failed: {}", method, e.what());
    return false;
  }
}

void gameConfigs::jarToast(std::string_view message) { plugin("showVexoMsg", {std::string(message)}); }

void gameConfigs::jarclass(std::string_view method, std::string_view message) {
  plugin(method, {std::string(message)});
}

void gameConfigs::shareWhatsapp(std::string_view msg) { plugin("shareWhatsapp", {std::string(msg)}); }

void gameConfigs::shareTwitter(std::string_view msg) { plugin("shareTwitter", {std::string(msg)}); }

void gameConfigs::shareFBMessenger(std::string_view msg) { plugin("shareFBMessenger", {std::string(msg)}); }

void gameConfigs::usePromoCode(std::string_view message, std::string_view codee) {
  plugin("showPromoCode", {std::string(message), std::string(codee)});
}

void gameConfigs::showCustomPopup(std::string_view message, std::string_view yesbuttonname,
                                  std::string_view caclebutonname, std::string_view titlee, std::string_view idd) {
  std::vector<std::string> args{std::string(message), std::string(yesbuttonname), std::string(caclebutonname),
                                std::string(titlee)};
  // Without an id the plug-in gets four arguments, with one it gets five.
  if (!idd.empty()) args.emplace_back(idd);
  plugin("SHOWPOPUP", std::move(args));
}

void gameConfigs::sendGmailFeebBack(std::string_view subject, std::string_view text) {
  plugin("sendGmail", {std::string(subject), std::string(text), supportEmail});
}

// Only the exact answer "true" counts as installed: no answer, other text and a plug-in exception
// all give false. The app is passed in, so this works without a gameConfigs instance.
bool gameConfigs::isGameInstalled(velmora::App& app, std::string_view packageId) {
  try {
    const auto answer = app.services().android.callStatic(kPluginClass, "isInstalled", {std::string(packageId)});
    return answer && *answer == "true";
  } catch (const velmora::AndroidJavaException& e) {
    app.engine().log().warn("configuration: the plug-in's isInstalled failed: {}", e.what());
    return false;
  }
}

// ---- tracking requests --------------------------------------------------------------------

velmora::Routine gameConfigs::trackingRequest(std::string what, std::string pathAndQuery) {
  if (trackingServer.empty()) {
    engine().log().warn("configuration: no tracking server is set; the {} is not reported", what);
    co_return;
  }
  const velmora::WebResponse reply = co_await app().web().get(trackingServer + pathAndQuery);
  if (reply.ok)
    engine().log().info("configuration: {} reported: {}", what, reply.text().substr(0, 200));
  else
    engine().log().warn("configuration: {} not reported: {}", what, reply.error);
}

// Not a coroutine itself: it builds the query and passes on the routine of trackingRequest, which
// launchSequence starts.
velmora::Routine gameConfigs::installstore() {
  return trackingRequest("install",
                         "/gamedownload/installcount.php?" + velmora::buildQuery({{"gamesid", gamePackageID}}));
}

velmora::Routine gameConfigs::clickstore(std::string target, std::string type) {
  return trackingRequest(
      "click", "/gamedownload/click.php?" +
                   velmora::buildQuery({{"click_from", gamePackageID}, {"click_to", target}, {"click_type", type}}));
}

// Copies both views into strings for the routine and returns without waiting for the report.
void gameConfigs::clickstorePHP(std::string_view target, std::string_view type) {
  startRoutine(clickstore(std::string(target), std::string(type)));
}
