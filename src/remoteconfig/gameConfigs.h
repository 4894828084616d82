#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/schedule/Routine.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
class xml_document;
}  // namespace pugi

namespace velmora {
class App;
class SceneObject;
}  // namespace velmora

// The remote configuration: at launch it fetches the configuration document (from the
// primary address, else the backup), and the document decides which pages run which ad
// actions, how far apart the plug-in's interstitials must be, whether the menu ad shows,
// the exit page and the promotions. It paces those interstitials, offers the rating
// prompt, reports the install and menu-ad clicks to the maker's tracking server and
// wraps every call into the maker's Android plug-in. It lives on the first scene's object
// for the whole game; others reach it through `mee` and skip the call when it is absent.
//
// The interstitials paced here are the plug-in's own, not the ad controller's.
class gameConfigs : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  gameConfigs();
  ~gameConfigs() override;

  // ---- scene values (deployment settings) ----
  std::string xmlPaths3 = "s3bucketpath/allcomman.xml";
  std::string backupLink = "yourcompanypath/allcomman.xml";
  std::string xmlNameInResouse = "allcommon";
  int gameXML_ID = 0;  // 0 is taken as 1 at launch
  int AdmobTimer = 90;
  std::string adMobID = "admobid";
  std::string gameName = "yourgamename";
  bool testingBuild = true;
  int ratingTimeInSec = 0;
  std::string supportEmail;
  velmora::Ref<velmora::SceneObject> AsyncLoaderObj;
  // The maker's tracking server, "http(s)://host"; empty: tracking requests are skipped.
  std::string trackingServer;

  // ---- pacing state ----
  double adshowenAt = -90;
  int requestAt = 75;
  int nextRotAdIs = 1;
  bool needAdRotation = false;
  bool firstTimeImpression = false;
  double popUpTiming = 1;
  bool needMenuAd = false;
  std::string menuAdImgPath;
  std::string ExitPageURL;
  // The resource copy of the document, when there is one.
  std::optional<std::string> textAsset;
  std::vector<int> SubscribePopupInThisLevels;

  // ---- shared state ----
  static velmora::Ref<gameConfigs> mee;
  // Mobile build: install reporting and the distance achievements are active.
  static bool ForMobile;
  // The menu has been asked for; the launch's own paths load it only once.
  static bool LoadedNextScene;
  static std::vector<std::string> MENUfs;
  static std::vector<std::string> INGAMEfs;
  static std::vector<std::string> LEVELCOMPLETEfs;
  static std::vector<std::string> LEVELFAILfs;
  static std::vector<std::string> OTHERSfs;
  static constexpr std::string_view MENU_page = "menupage";
  static constexpr std::string_view INGAME_page = "ingamepage";
  static constexpr std::string_view LEVELCOMPLETE_page = "levelcompletpage";
  static constexpr std::string_view LEVELFAIL_page = "levelfailpage";
  static constexpr std::string_view OTHER_page = "otherspage";
  static constexpr std::string_view ACTION_Admob = "Actionadmob";
  static constexpr std::string_view ACTION_Chart = "Actionchartboost";
  static constexpr std::string_view NoAdsDone = "noadsdata";
  static bool firstTimeAdmob;
  static int currentLevelNumberU5;
  static std::string menuAdClickLink;
  static std::string MoreAdClickLink;
  static std::string gamePackageID;
  static float LcAdDelay;
  static float LfAdDelay;
  static std::string playStoreVersion;
  static int isFBShareCoinsGive;
  static bool ismoreGamesShowing;
  static bool IsSubscribePopupOpened;

  // The plug-in class every wrapper calls.
  static constexpr std::string_view kPluginClass = "com.example.passmsg.MainActivity";

  // ---- the document ----
  // The last document parsed, kept for the components that read further elements.
  const pugi::xml_document* xmlDoc() const { return xmlDoc_.get(); }
  // The attribute of the document's first element of that name, when both are there.
  std::optional<std::string> documentValue(std::string_view element, std::string_view attribute) const;
  // Parses a document and takes over what it says; false when the parse stopped early
  // (what it set before stays, and page actions already added stay added).
  bool xmlparseNSetData(std::string_view text);
  // Parses the resource copy, when there is one longer than 2 characters.
  void forlocalXML();

  // ---- pages and pacing ----
  // Runs the ad actions of a page. Virtual so that a screen's test can stand in for it.
  virtual void runActions(std::string_view page, int levelNumber);
  void loadActions(const std::vector<std::string>& actions);
  // One try at the plug-in's interstitial, or else the rating prompt.
  void showAbMobAdFinal5();
  void nextRequest();
  void loadAdmobForMenu();
  // Loads the menu once the document has led there, unless it is on its way already.
  void loadmenusomedelay();
  // The name of the menu scene, as the menu-image component holds it.
  std::string menuSceneName() const;

  // ---- plug-in calls ----
  virtual void jarToast(std::string_view message);
  void jarclass(std::string_view method, std::string_view message);
  void shareWhatsapp(std::string_view msg);
  void shareTwitter(std::string_view msg);
  void shareFBMessenger(std::string_view msg);
  void usePromoCode(std::string_view message, std::string_view codee);
  void showCustomPopup(std::string_view message, std::string_view yesbuttonname, std::string_view caclebutonname,
                       std::string_view titlee, std::string_view idd);
  void sendGmailFeebBack(std::string_view subject, std::string_view text);
  static bool isGameInstalled(velmora::App& app, std::string_view packageId);

  // ---- tracking requests and the rest ----
  void clickstorePHP(std::string_view target, std::string_view type);
  void moreGames();
  void showAsyncLoader();

  void awake() override;
  void start() override;
  void update() override;
  void onSceneLoaded(const std::string& sceneName) override;

 private:
  velmora::Routine launchSequence();
  velmora::Routine loadBackupUrl();
  velmora::Routine loadNextSceneForceFully(float seconds);
  velmora::Routine installstore();
  velmora::Routine clickstore(std::string target, std::string type);
  // A GET to the tracking server; the reply or the error is only logged.
  velmora::Routine trackingRequest(std::string what, std::string pathAndQuery);

  void addPageActions(std::string_view pages, std::string_view action);

  bool adRemovalBought() const;
  void ratingPrompt(double now);
  // A plug-in call; false (and a line) when the plug-in raised an error.
  bool plugin(std::string_view method, std::vector<std::string> args, std::optional<std::string>* reply = nullptr);
  double now() const;

  std::unique_ptr<pugi::xml_document> xmlDoc_;
  bool duplicate_ = false;
};
