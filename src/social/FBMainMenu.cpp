/*
 * Holds the game's one social component, which relays logins, keeps the share links, hands
 * messages to other apps, checks the connection and serves the request and tournament panels. The
 * first instance to awake empties the shared lists, is kept across scene loads and starts the
 * connection check. A login change from the service is raised as an event first and may then
 * continue a share that was waiting for it. The share links are refreshed from the downloaded
 * configuration before a game link goes out. Lists, flags and events are static, so other
 * components share them and the static reset clears them.
 */
#include "social/FBMainMenu.h"

#include "core/DontDestroy.h"
#include "core/GameEnums.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/net/ImageCodec.h"
#include "platform/net/WebAddress.h"
#include "platform/net/WebClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/AndroidBridge.h"
#include "platform/services/Services.h"
#include "remoteconfig/gameConfigs.h"
#include "social/FBLoginButton.h"
#include "social/PushNotificator.h"

#include <algorithm>

velmora::Ref<FBMainMenu> FBMainMenu::instance;
std::vector<FriendsDetails> FBMainMenu::InvitableFriends;
std::vector<FriendsDetails> FBMainMenu::PlayingFriends;
std::vector<std::string> FBMainMenu::InvitionIds;
std::vector<std::string> FBMainMenu::AppFriendIds;
std::vector<std::string> FBMainMenu::AskLifeIds;
std::vector<std::string> FBMainMenu::SendLifeIds;
std::vector<std::string> FBMainMenu::AcceptLifeIds;
std::vector<std::string> FBMainMenu::SendRequestIds;
std::vector<std::string> FBMainMenu::AcceptRequestIds;
std::vector<std::string> FBMainMenu::RemovedRequestIDS;
std::map<std::string, std::string> FBMainMenu::PlayerNames;
std::map<std::string, std::shared_ptr<const velmora::Texture>> FBMainMenu::friendImages;
bool FBMainMenu::IsInternetON = false;
bool FBMainMenu::IsShareOnLoggedIn = false;
bool FBMainMenu::IsFBPopupOpened = false;
const std::vector<std::string> FBMainMenu::publishPermissions = {"publish_actions"};
velmora::EventSource<bool> FBMainMenu::LoggedInEvent;
velmora::EventSource<bool> FBMainMenu::SelectFriendEvent;
velmora::EventSource<> FBMainMenu::PopupEvent;
velmora::EventSource<> FBMainMenu::RequestPopupEvent;
velmora::EventSource<> FBMainMenu::ClosePopupEvent;
velmora::EventSource<> FBMainMenu::CloseRequestPopupEvent;
velmora::EventSource<> FBMainMenu::CloseFBPopupEvent;

namespace {

// Used by both the static reset and the first awake. The events are left out, so awake does not
// drop listeners that subscribed earlier.
void clearLists() {
  using M = FBMainMenu;
  M::InvitableFriends.clear();
  M::PlayingFriends.clear();
  for (auto* ids : {&M::InvitionIds, &M::AppFriendIds, &M::AskLifeIds, &M::SendLifeIds, &M::AcceptLifeIds,
                    &M::SendRequestIds, &M::AcceptRequestIds, &M::RemovedRequestIDS})
    ids->clear();
  M::PlayerNames.clear();
  M::friendImages.clear();
}

// Matches anywhere in the text and minds the case: "InviteFriend" counts, "invite" does not.
bool isInvitation(const RequestData& r) { return r.AskingFor.find("Invite") != std::string::npos; }

// A player who shares a screenshot boasts of their best run.
std::string boast(int bestDistance) {
  return "I rode " + std::to_string(bestDistance) + " m on my horse! Can you ride further?";
}

}  // namespace

VELMORA_STATIC_RESET(FBMainMenu) {
  using M = FBMainMenu;
  M::instance = nullptr;
  clearLists();
  M::IsInternetON = false;
  M::IsShareOnLoggedIn = false;
  M::IsFBPopupOpened = false;
  // The events without an argument have one type and fit in one list; the two that carry a bool
  // are cleared separately.
  for (auto* e :
       {&M::PopupEvent, &M::RequestPopupEvent, &M::ClosePopupEvent, &M::CloseRequestPopupEvent, &M::CloseFBPopupEvent})
    e->clearListeners();
  M::LoggedInEvent.clearListeners();
  M::SelectFriendEvent.clearListeners();
}

const velmora::MethodTable& FBMainMenu::callableMethods() {
  static const velmora::MethodTable t{
      "FBMainMenu",
      {
          velmora::method("SetInit", &FBMainMenu::SetInit),
          velmora::method("OnHideGame", &FBMainMenu::OnHideGame),
          velmora::method("InviteShare", &FBMainMenu::InviteShare),
          velmora::method("ShareLevelCompleteNormal", &FBMainMenu::ShareLevelCompleteNormal),
          velmora::method("ShareLevelComplete", &FBMainMenu::ShareLevelComplete),
          velmora::method("ShareNew", &FBMainMenu::ShareNew),
          velmora::method("TakeScreenshot", &FBMainMenu::TakeScreenshot),
          velmora::method("ShareGameLink", &FBMainMenu::ShareGameLink),
      }};
  return t;
}

// Gives no value for an address the checker does not class as web, so a result from here holds a
// checked address together with its scheme.
std::optional<FBMainMenu::WebUri> FBMainMenu::WebUri::parse(std::string_view address) {
  const velmora::AddressCheck check = velmora::checkAddress(address);
  if (check.kind != velmora::AddressKind::Web) return std::nullopt;
  return WebUri{std::string(address), check.scheme};
}

// ---- the one social component -----------------------------------------------------------

FBMainMenu& FBMainMenu::Instance(velmora::Engine& engine) {
  // Tries three places in turn: the cached reference, a component already among the scene's
  // objects, and last a new object. Callers therefore get a component in every case.
  if (instance) return *instance;
  for (const auto& object : engine.objects())
    if (auto* found = object->getComponent<FBMainMenu>(); found && !found->destroyed()) {
      instance = found;
      return *found;
    }
  velmora::SceneObject& holder = engine.createObject("FBMainMenu");
  auto& made = holder.addComponent<FBMainMenu>();
  // Only a holder made here is given this component; one found in the scene is left as it is.
  holder.addComponent<DontDestroy>();
  instance = &made;
  return made;
}

void FBMainMenu::awake() {
  if (instance && instance.get() != this) {
    // Read by onEnable, which would otherwise subscribe this second component and pass each login
    // on twice.
    duplicate_ = true;
    engine().destroy(sceneObject());
    return;
  }
  engine().log().info("Awake");
  instance = this;
  // The lists are static, so entries from an earlier component would still be in them.
  clearLists();
  engine().dontDestroyOnLoad(sceneObject());
  engine().screen().setNeverSleep(true);
  HasInternetConnection();
}

void FBMainMenu::onEnable() {
  if (duplicate_) return;
  loginButtonEvent_ = FBLoginButton::LoginEvent.subscribe([this] { LoginEventHandler(); });
  sdkLogin_ = app().services().social.loginChanged().subscribe(
      [this](const velmora::SocialLogin& login) { onLoginChanged(login); });
}

void FBMainMenu::onDisable() {
  // Both callbacks capture this component, so they are dropped as soon as it is disabled.
  loginButtonEvent_.reset();
  sdkLogin_.reset();
}

void FBMainMenu::onDestroy() {
  // A duplicate being destroyed must not clear the reference to the one that stays.
  if (instance.get() == this) instance = nullptr;
}

void FBMainMenu::SetInit() {
  engine().log().info("SetInit");
  setEnabled(true);
}

// The argument says whether the game is shown, the opposite of the name: false stops game time
// with a scale of 0, true runs it at 1.
void FBMainMenu::OnHideGame(bool isGameShown) {
  engine().log().info("social: the game is {}", isGameShown ? "shown again" : "hidden behind an overlay");
  engine().time().setTimeScale(isGameShown ? 1.0f : 0.0f);
}

// ---- login --------------------------------------------------------------------------------

// What the network tells of the player goes no further than whether they are logged in.
void FBMainMenu::onLoginChanged(const velmora::SocialLogin& login) {
  engine().log().info("social: the player logged {}", login.loggedIn ? "in" : "out");
  // Listeners hear of the change before a waiting share goes on, so the login buttons have been
  // updated by then.
  LoggedInEvent.raise(login.loggedIn);
  if (login.loggedIn) OnLoggedIn();
}

void FBMainMenu::OnLoggedIn() {
  if (IsShareOnLoggedIn) {
    // Cleared before the share is handled, so one request leads to one share and the next login
    // does not repeat it.
    IsShareOnLoggedIn = false;
    // An invite button only needs fresh links; otherwise the share goes on only if neither of the
    // two named pop-ups is in the scene.
    if (FBLoginButton::Obj && FBLoginButton::Obj->InviteFbShare)
      getDynamicGameURL();
    else if (!engine().find("FBShareBeatedpopup") && !engine().find("Fact_share"))
      ApiShare();
  }
  PushNotificator::setPushTag(app(), "FB", "1");
}

// ---- share links --------------------------------------------------------------------------

// The document is downloaded: only a web address replaces a link, and a link changes
// only together with its parsed address, so a bad one leaves the working one in place.
void FBMainMenu::getDynamicGameURL() {
  velmora::Log& log = engine().log();
  const gameConfigs* configs = gameConfigs::mee.get();
  if (!configs || !configs->xmlDoc()) {
    log.info("social: no configuration document; the share links stay as they are");
    return;
  }
  const std::optional<std::string> link = configs->documentValue("shareLink", "urlFB2");
  if (!link) {
    log.warn("social: the document has no shareLink urlFB2; the share links stay as they are");
    return;
  }
  std::optional<WebUri> linkUri = WebUri::parse(*link);
  if (!linkUri) {
    log.warn("social: the document's share link '{}' is no web address; the share links stay as they are", *link);
    return;
  }
  GAME_URL = *link;
  GAME_URL_URI = std::move(linkUri);
  // The icon is optional: the game link has been taken over by now and stays, whatever becomes of
  // the icon.
  if (const std::optional<std::string> icon = configs->documentValue("shareLink", "urlICON")) {
    if (std::optional<WebUri> iconUri = WebUri::parse(*icon)) {
      GAME_ICON_URL = *icon;
      GAME_ICON_URL_URI = std::move(iconUri);
      return;
    }
    log.warn("social: the document's share icon '{}' is no web address; the icon stays as it is", *icon);
  }
  // Reached when the document gave no usable icon. The address already held is parsed here, unless
  // an earlier call has done so.
  if (!GAME_ICON_URL_URI) GAME_ICON_URL_URI = WebUri::parse(GAME_ICON_URL);
}

void FBMainMenu::InviteShare() { getDynamicGameURL(); }

void FBMainMenu::ShareLevelCompleteNormal() {
  engine().log().info("lvl complete Normal share");
  getDynamicGameURL();
}

void FBMainMenu::ShareLevelComplete() { engine().log().info("--- ApiShare --------"); }

void FBMainMenu::ApiShare(std::function<void()>) { engine().log().info("--- ApiShare --------"); }

// The upload is the network's business, which this game leaves alone: the form is made
// and kept, and goes nowhere.
void FBMainMenu::TakeScreenshot() {
  const velmora::Screen& screen = engine().screen();
  // The headless game draws nothing, so its screen reads black; a window would hand over
  // what it shows.
  velmora::Texture shot;
  shot.name = "Screenshot";
  shot.width = screen.width();
  shot.height = screen.height();
  // Four bytes a pixel, so 1920 by 1080 takes 8294400 bytes. Both sides are widened before the
  // multiplication, which keeps a large screen from overflowing an int.
  shot.rgba.resize(static_cast<size_t>(shot.width) * static_cast<size_t>(shot.height) * 4, 0);
  for (size_t i = 3; i < shot.rgba.size(); i += 4) shot.rgba[i] = 0xff;  // an RGB image: opaque
  std::string error;
  std::vector<std::uint8_t> png = velmora::encodePng(shot, &error);
  // An empty result is the sign of failure, with the reason in the error text; the form of an
  // earlier screenshot then stays in place.
  if (png.empty()) {
    engine().log().warn("social: the screenshot could not be encoded: {}", error);
    return;
  }
  UploadForm form;
  form.fields["message"] = boast(app().prefs().getInt(GameEnums::bestDistanceNSR));
  // The bytes are moved into the form, so their size is read from there afterwards and no longer
  // from the local vector.
  form.files.push_back({"image", "Screenshot.png", std::move(png)});
  engine().log().info("social: screenshot form ready, {} bytes of image", form.files.back().bytes.size());
  screenshotForm = std::move(form);
}

// ---- messaging shares ---------------------------------------------------------------------

void FBMainMenu::messagingShare(std::string_view method, const std::string& info, const std::string& url) {
  // Text and link travel as a single argument, on two lines. A Java exception is not caught here
  // but goes up to the caller.
  app().services().android.callStatic(kShareClass, method, {info + "\n" + url});
}

void FBMainMenu::WhatsappShare(const std::string& info, const std::string& url) {
  messagingShare("WhatsAppShare", info, url);
}

void FBMainMenu::TwitterShare(const std::string& info, const std::string& url) {
  messagingShare("shareTwitter", info, url);
}

void FBMainMenu::FBMessangerShare(const std::string& info, const std::string& url) {
  messagingShare("shareFBMessenger", info, url);
}

void FBMainMenu::ShareGameLink(std::string messagingApp) {
  // Refreshed first, so the message carries the newest link; if the configuration has no usable
  // one, the previous link is sent.
  getDynamicGameURL();
  try {
    // The names are compared exactly, in lower case; anything else ends in the warning below.
    if (messagingApp == "whatsapp") {
      WhatsappShare(shareText, GAME_URL);
    } else if (messagingApp == "twitter") {
      TwitterShare(shareText, GAME_URL);
    } else if (messagingApp == "messenger") {
      FBMessangerShare(shareText, GAME_URL);
    } else {
      engine().log().warn("social: no messaging app '{}' to share with (whatsapp, twitter, messenger)", messagingApp);
    }
  } catch (const velmora::AndroidJavaException& e) {
    engine().log().warn("social: the share to {} failed: {}", messagingApp, e.what());
    // The toast needs the configuration component, so without one the failure shows only in the
    // log.
    if (gameConfigs::mee) gameConfigs::mee->jarToast("Sharing is not available right now..");
  }
}

void FBMainMenu::LikeONFB(velmora::App& app) {
  // This may create the component, so the call also works before one exists in the scene.
  const FBMainMenu& menu = Instance(app.engine());
  if (menu.facebookPageId.empty()) {
    app.engine().log().warn("social: no page id is set; the maker's page is not opened");
    return;
  }
  app.services().device.openUrl("fb://page/" + menu.facebookPageId);
}

// ---- connectivity -------------------------------------------------------------------------

void FBMainMenu::HasInternetConnection() {
  // Reachability only tells whether there is a network at all; whether a page really answers is
  // tested in the second step.
  if (app().services().device.reachability() == velmora::NetworkReachability::NotReachable) {
    IsInternetON = false;
    engine().log().info("social: no network");
    return;
  }
  engine().log().info("Has internet... Check Authentication");
  checkAuthentication();
}

void FBMainMenu::checkAuthentication() {
  // Without a page to ask nothing can be confirmed, so the state falls back to offline.
  if (connectivityCheckPage.empty()) {
    IsInternetON = false;
    engine().log().warn("social: no connectivity check page is set; taken as offline");
    return;
  }
  checking_ = true;
  // The answer can arrive after this component is gone. The reference is tested before use, where
  // a captured this pointer would dangle; an answer that comes too late changes nothing.
  velmora::Ref<FBMainMenu> self = this;
  // An address of the game's own settings, which is a web page, never a local file.
  const velmora::WebRequestId id =
      app().web().send(velmora::WebRequest::getText(connectivityCheckPage), [self](const velmora::WebResponse& r) {
        if (!self) return;
        self->checking_ = false;
        IsInternetON = r.ok;
        if (r.ok)
          self->engine().log().info("social: online");
        else
          self->engine().log().info("social: the check page did not answer ({}); taken as offline", r.error);
      });
  // Started after the request, because the routine needs its id to cancel it.
  startRoutine(giveUpOnTheCheck(id, connectivityTimeout));
}

velmora::Routine FBMainMenu::giveUpOnTheCheck(velmora::WebRequestId request, float seconds) {
  // Real seconds pass even at a time scale of 0, so the check also times out while the game is
  // paused.
  co_await velmora::WaitRealSeconds{seconds};
  // The request ends as cancelled in the next frame, and its answer says offline.
  if (app().web().cancel(request)) engine().log().info("social: no answer from the check page within {} s", seconds);
}

// ---- requests and the tournament panel ----------------------------------------------------

int FBMainMenu::NoOfRequests() {
  // With a recent result the count also takes off the removed requests; without one only
  // invitations are left out, so 5 requests with 2 invitations give 3.
  if (!recentFBRequestsResult.empty()) return RemoveIDsCount();
  const auto invitations = std::count_if(requestsDetails.begin(), requestsDetails.end(), isInvitation);
  return static_cast<int>(requestsDetails.size()) - static_cast<int>(invitations);
}

int FBMainMenu::RemoveIDsCount() {
  int count = static_cast<int>(requestsDetails.size());
  for (const RequestData& r : requestsDetails) {
    // Runs for each request on each count, so a caller that asks every frame fills the log.
    engine().log().info("request data : {}", r.AskingFor);
    if (std::find(RemovedRequestIDS.begin(), RemovedRequestIDS.end(), r.RequestID) != RemovedRequestIDS.end()) --count;
    if (isInvitation(r)) --count;
  }
  return count;
}

bool FBMainMenu::IsInTournamentArea(velmora::Vec2 point) const {
  // The area is a strip along the right edge, its border not included: with a screen of 1000 and a
  // strip of 300, x = 700 is outside and 701 inside.
  return point.x > static_cast<float>(engine().screen().width()) - tournamentWidth;
}

void FBMainMenu::ScrollTournament(float delta) {
  scrollPosition.y += delta;
  const float end = tournamentLength - static_cast<float>(engine().screen().height());
  // The lower limit is applied first and zero last, which matters for a list shorter than the
  // screen: a length of 500 on a height of 800 gives an end of -300, and the position still
  // settles at 0.
  if (scrollPosition.y > end) scrollPosition.y = end;
  if (scrollPosition.y < 0) scrollPosition.y = 0;
}

bool FBMainMenu::OnEscape() {
  // The result tells the caller whether the key was used: with nobody listening no pop-up can
  // answer, and escape is free for something else.
  if (CloseFBPopupEvent.listenerCount() == 0) return false;
  CloseFBPopupEvent.raise();
  return true;
}
