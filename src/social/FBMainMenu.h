#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/schedule/Routine.h"
#include "platform/net/WebRequest.h"
#include "platform/services/Callback.h"
#include "platform/services/Event.h"
#include "social/FriendsDetails.h"
#include "social/RequestData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
class App;
class Engine;
struct SocialLogin;
struct Texture;
}  // namespace velmora

// The game's social side, for the whole game: the friend and request lists, the share
// links (the configuration document may replace the defaults), the login events the
// login buttons follow, shares to messaging apps through the maker's web-view plug-in, a
// link to the maker's page on the network, and a check that the phone is really online.
// The network's SDK is reached only through hooks: the game asks it for nothing, and
// hears only that the player logged in or out.
class FBMainMenu : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  // An address read as a web address: http or https, with a host.
  struct WebUri {
    std::string address;
    std::string scheme;
    static std::optional<WebUri> parse(std::string_view address);
  };
  // A form for an upload: text fields, and files with their field and file names.
  struct UploadForm {
    struct File {
      std::string field;
      std::string fileName;
      std::vector<std::uint8_t> bytes;
    };
    std::map<std::string, std::string> fields;
    std::vector<File> files;
  };

  // The maker's plug-in class that opens the messaging apps.
  static constexpr std::string_view kShareClass = "com.quessa.moregames.webViewClass";

  // ---- scene values (deployment settings) ----
  std::string GAME_URL;       // the share landing page
  std::string GAME_ICON_URL;  // the share image
  std::string facebookPageId;
  // The public page the connectivity check opens, and how long it waits for it (real
  // seconds); no answer by then counts as offline.
  std::string connectivityCheckPage;
  float connectivityTimeout = 3;
  // What a share of the game's link says before the link.
  std::string shareText = "Ride the endless track with me!";

  // ---- per instance ----
  std::optional<WebUri> GAME_URL_URI;
  std::optional<WebUri> GAME_ICON_URL_URI;
  std::vector<RequestData> requestsDetails;
  std::string recentFBRequestsResult;
  float tournamentWidth = 512;
  float tournamentLength = 0;
  velmora::Vec2 scrollPosition{0, 0};
  // The last form TakeScreenshot made; it is handed to nobody.
  std::optional<UploadForm> screenshotForm;

  // ---- shared state ----
  static velmora::Ref<FBMainMenu> instance;
  static std::vector<FriendsDetails> InvitableFriends;
  static std::vector<FriendsDetails> PlayingFriends;
  static std::vector<std::string> InvitionIds, AppFriendIds, AskLifeIds, SendLifeIds, AcceptLifeIds, SendRequestIds,
      AcceptRequestIds, RemovedRequestIDS;
  static std::map<std::string, std::string> PlayerNames;
  static std::map<std::string, std::shared_ptr<const velmora::Texture>> friendImages;
  static bool IsInternetON;
  static bool IsShareOnLoggedIn;
  static bool IsFBPopupOpened;
  static const std::vector<std::string> publishPermissions;
  static constexpr std::string_view meQueryString =
      "/me?fields=id,first_name,friends.limit(30).fields(first_name,id,picture.width(128).height(128)),"
      "invitable_friends.limit(30).fields(first_name,id,picture.width(128).height(128),devices)";

  // ---- events (subscribe to listen; drop the token to stop) ----
  static velmora::EventSource<bool> LoggedInEvent;
  static velmora::EventSource<bool> SelectFriendEvent;
  static velmora::EventSource<> PopupEvent;
  static velmora::EventSource<> RequestPopupEvent;
  static velmora::EventSource<> ClosePopupEvent;
  static velmora::EventSource<> CloseRequestPopupEvent;
  static velmora::EventSource<> CloseFBPopupEvent;

  // The live social component; made, kept for the whole game, when there is none.
  static FBMainMenu& Instance(velmora::Engine& engine);

  void SetInit();
  // The game hidden behind an overlay stands still.
  void OnHideGame(bool isGameShown);
  void OnLoggedIn();
  // Takes the share links from the configuration document when it has them.
  void getDynamicGameURL();
  void InviteShare();
  void ShareLevelCompleteNormal();
  void ShareLevelComplete();
  void ApiShare(std::function<void()> callback = {});
  void PromptForPublish(std::function<void()> /*callback*/ = {}) {}
  void QueryScores() {}
  void RefreshRequests() {}
  void LoginEventHandler() {}
  bool HavePublishActions() const { return false; }
  void setHavePublishActions(bool) {}
  void ShareNew() {}
  void TakeScreenshot();

  // Shares through the messaging app: the text, a line break, the address. A failing
  // plug-in call reaches the caller as the plug-in's exception.
  void WhatsappShare(const std::string& info, const std::string& url);
  void TwitterShare(const std::string& info, const std::string& url);
  void FBMessangerShare(const std::string& info, const std::string& url);
  // A share button's action: the game's link, fresh from the document, to "whatsapp",
  // "twitter" or "messenger". A failure is a diagnostic line and a toast.
  void ShareGameLink(std::string messagingApp);

  static void LikeONFB(velmora::App& app);

  // Starts the connectivity check: IsInternetON follows once the check page answers,
  // fails, or the timeout passes. No frame waits for it.
  void HasInternetConnection();
  bool checkingConnection() const { return checking_; }

  int NoOfRequests();
  int RemoveIDsCount();
  bool IsInTournamentArea(velmora::Vec2 point) const;
  void ScrollTournament(float delta);
  // The back key on a social pop-up closes it: true when one was open.
  static bool OnEscape();

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;

 private:
  void checkAuthentication();
  velmora::Routine giveUpOnTheCheck(velmora::WebRequestId request, float seconds);
  void onLoginChanged(const velmora::SocialLogin& login);
  void messagingShare(std::string_view method, const std::string& info, const std::string& url);

  bool duplicate_ = false;
  bool checking_ = false;
  velmora::Subscription loginButtonEvent_;
  velmora::Subscription sdkLogin_;
};
