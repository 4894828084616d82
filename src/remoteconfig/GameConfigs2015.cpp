/*
 * Sets up the promotions object at launch and keeps the game-services sign-in state in step with
 * the stored preferences. awake() lets one instance win, makes it outlive its scene and subscribes
 * to the sign-in events; start() then fills in missing preferences and counts the launch. The
 * sign-in handlers update the stored key, the CSignIn flag and the menu button together. The
 * statics defined here are the state and signals that the class's other methods and outside code
 * share.
 */
#include "remoteconfig/GameConfigs2015.h"

#include "core/CoinBalance.h"
#include "core/GameEnums.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/UiImage.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/Services.h"

velmora::Ref<GameConfigs2015> GameConfigs2015::mee;
// True until awake() finds the stored marker, so it holds for the whole of the first run.
bool GameConfigs2015::isNewUser = true;
bool GameConfigs2015::CSignIn = false;
bool GameConfigs2015::ShowLeaderBoardsOnSignIn = false;
bool GameConfigs2015::ShowAchievementsOnSignIn = false;
bool GameConfigs2015::ShowSavedGamessOnSignIn = false;
// The last referrer that myreferrer() accepted for reporting; one reported again from the
// preferences does not set it.
std::string GameConfigs2015::myrefff;
// Tells only of this run: onPromoCode() sets it on a successful grant, while the lasting mark that
// blocks a second grant is a preference.
bool GameConfigs2015::PromoCodeActivated = false;
std::string GameConfigs2015::newGamesPngLocation;
std::vector<std::string> GameConfigs2015::allgamesData;
std::string GameConfigs2015::currenGame;
GameConfigs2015::Image GameConfigs2015::newGamePic;
std::string GameConfigs2015::MoreGamesPngLocation;
std::vector<std::string> GameConfigs2015::allMoregamesImgData;
std::vector<std::string> GameConfigs2015::allMoregamesLinkData;
// The transparent comparator lets an image be looked up by string_view without building a string.
std::map<std::string, GameConfigs2015::Image, std::less<>> GameConfigs2015::MoreGameImages;
std::vector<std::string> GameConfigs2015::FreeCashGames;
std::vector<int> GameConfigs2015::FreeCashCoins;
bool GameConfigs2015::IsFreeCashPopupOpened = false;
std::optional<std::string> GameConfigs2015::DownLoadFreegameImg;
std::optional<std::string> GameConfigs2015::DownLoadFreegameData;
GameConfigs2015::Image GameConfigs2015::FreeDownloaadGamePic;
std::vector<int> GameConfigs2015::RateLevels_ex;
int GameConfigs2015::Coins_rate = 0;
int GameConfigs2015::FBShare_Coins = 0;
std::optional<std::string> GameConfigs2015::Rate_text;
std::optional<std::string> GameConfigs2015::FBShare_text;
velmora::EventSource<> GameConfigs2015::UpdateXMLEvent;
velmora::EventSource<> GameConfigs2015::CheckSkipLevelEvent;
velmora::EventSource<> GameConfigs2015::UpdateLangXMLEvent;
velmora::EventSource<> GameConfigs2015::ClaimedSuccessEvent;
velmora::EventSource<> GameConfigs2015::DownloadFreeCashGame;
// The one signal with a value; applyBuiltInCode() raises it with true for the tester code.
velmora::EventSource<bool> GameConfigs2015::TesterEventIm;

// Repeats the initial values of the definitions above, so a static added or changed there needs
// the same change here, or its old value survives the reset.
VELMORA_STATIC_RESET(GameConfigs2015) {
  using G = GameConfigs2015;
  G::mee = nullptr;
  G::isNewUser = true;
  G::CSignIn = false;
  G::ShowLeaderBoardsOnSignIn = false;
  G::ShowAchievementsOnSignIn = false;
  G::ShowSavedGamessOnSignIn = false;
  G::myrefff.clear();
  G::PromoCodeActivated = false;
  G::newGamesPngLocation.clear();
  G::allgamesData.clear();
  G::currenGame.clear();
  G::newGamePic = nullptr;
  G::MoreGamesPngLocation.clear();
  G::allMoregamesImgData.clear();
  G::allMoregamesLinkData.clear();
  G::MoreGameImages.clear();
  G::FreeCashGames.clear();
  G::FreeCashCoins.clear();
  G::IsFreeCashPopupOpened = false;
  G::DownLoadFreegameImg.reset();
  G::DownLoadFreegameData.reset();
  G::FreeDownloaadGamePic = nullptr;
  G::RateLevels_ex.clear();
  G::Coins_rate = 0;
  G::FBShare_Coins = 0;
  G::Rate_text.reset();
  G::FBShare_text.reset();
  // Dropping the listeners keeps a later raise from calling into objects from before the reset.
  // The loop can hold only signals of one type, so the bool signal is cleared on its own.
  for (auto* signal : {&G::UpdateXMLEvent, &G::CheckSkipLevelEvent, &G::UpdateLangXMLEvent, &G::ClaimedSuccessEvent,
                       &G::DownloadFreeCashGame})
    signal->clearListeners();
  G::TesterEventIm.clearListeners();
}

const velmora::MethodTable& GameConfigs2015::callableMethods() {
  using G = GameConfigs2015;
  // Callers find these methods by the strings, so a string must keep its spelling even when the
  // C++ method is renamed.
  static const velmora::MethodTable t{"GameConfigs2015",
                                      {
                                          velmora::method("myreferrer", &G::myreferrer),
                                          velmora::method("onPromoCode", &G::onPromoCode),
                                          velmora::method("OnEmail", &G::OnEmail),
                                          velmora::method("OnRateClicked", &G::OnRateClicked),
                                          velmora::method("OnPopupClicked", &G::OnPopupClicked),
                                          velmora::method("OnNoAdsMessageOkay", &G::OnNoAdsMessageOkay),
                                          velmora::method("fbdone", &G::fbdone),
                                          velmora::method("finishedSharingEvent", &G::finishedSharingEvent),
                                          velmora::method("trythis", &G::trythis),
                                          velmora::method("onIngamePageEvent", &G::onIngamePageEvent),
                                          velmora::method("onLevelCompletePageAdEvent", &G::onLevelCompletePageAdEvent),
                                          velmora::method("onLevelFailPageAdEvent", &G::onLevelFailPageAdEvent),
                                          velmora::method("onOthersPageAdEvent", &G::onOthersPageAdEvent),
                                      }};
  return t;
}

namespace {
// Only the presence of this key is tested; the stored text is not read here.
constexpr std::string_view kNewUser = "newuser";
constexpr std::string_view kGameOpenCount = "gameOpenCount";
constexpr std::string_view kLaunchCount = "fbloginandinvite";
// The scene whose sign-in button shows the sign-in state.
constexpr std::string_view kSignInScene = "MenuScene";
constexpr std::string_view kSignInButton = "SignIn";
}  // namespace

// The argument is ignored: false raises the signal just as true does.
void GameConfigs2015::ShouldUpdateXML(bool) { UpdateXMLEvent.raise(); }

void GameConfigs2015::SetSkipLevel() { CheckSkipLevelEvent.raise(); }

// ---- creation and first frame -------------------------------------------------------------

void GameConfigs2015::awake() {
  // A second instance leaves before it replaces mee, subscribes or touches the preferences. The
  // flag is needed besides destroy() so that start(), should it still run on this object, does not
  // count the launch twice.
  if (mee && mee.get() != this) {
    duplicate_ = true;
    engine().destroy(sceneObject());
    return;
  }
  mee = this;
  // The object must outlive its scene because mee and the sign-in subscriptions refer to it for
  // the rest of the run.
  engine().dontDestroyOnLoad(sceneObject());
  velmora::PrefsStore& prefs = app().prefs();
  // On the first launch the key is missing, so isNewUser stays true and the key is written; the
  // second launch finds it and turns the flag false.
  if (prefs.hasKey(kNewUser))
    isNewUser = false;
  else
    prefs.setString(kNewUser, "false");

  velmora::GameServices& games = app().services().games;
  // All three handlers are subscribed before authenticate() is called below, so even an immediate
  // answer reaches them.
  games.authenticationSucceeded().subscribe(this, [this](const std::string& text) { onSignedIn(text); });
  games.signedOut().subscribe(this, [this] { onSignedOut(); });
  games.authenticationFailed().subscribe(this, [this](const std::string& text) { onSignInFailed(text); });
  // A player who signed in before is signed in again at every launch.
  if (prefs.hasKey(PGS_KEY)) games.authenticate();
}

void GameConfigs2015::start() {
  if (duplicate_) return;
  velmora::PrefsStore& prefs = app().prefs();
  // Each default is written only when its key is absent, so a returning player's values are kept.
  // A new player starts with 10 coins, 3 keys and 1 unlocked mission.
  if (!prefs.hasKey(GameEnums::NoAdsDone)) prefs.setString(GameEnums::NoAdsDone, "false");
  if (!prefs.hasKey(GameEnums::Distance)) prefs.setInt(GameEnums::Distance, 0);
  if (!prefs.hasKey(GameEnums::Coins)) prefs.setInt(GameEnums::Coins, 10);
  if (!prefs.hasKey(GameEnums::Keys)) prefs.setInt(GameEnums::Keys, 3);
  if (!prefs.hasKey(GameEnums::missionsUnlocked)) prefs.setInt(GameEnums::missionsUnlocked, 1);
  Balance::add(prefs, kGameOpenCount, 1);
  // The first launch stores 1 directly and later ones add 1, so the third launch leaves 3.
  if (prefs.hasKey(kLaunchCount))
    Balance::add(prefs, kLaunchCount, 1);
  else
    prefs.setInt(kLaunchCount, 1);
}

// ---- game-services sign-in ----------------------------------------------------------------

void GameConfigs2015::onSignedIn(const std::string& text) {
  // The presence of this key is what makes awake() sign the player in again at the next launch;
  // the text itself is not examined there.
  app().prefs().setString(PGS_KEY, text);
  CSignIn = true;
  showSignInLook(1);
}

void GameConfigs2015::onSignedOut() {
  // With the key gone, the next launch no longer signs in by itself.
  app().prefs().deleteKey(PGS_KEY);
  CSignIn = false;
  showSignInLook(0);
}

// The stored key is left alone, so a player who signed in before is tried again at the next launch
// even after a failure.
void GameConfigs2015::onSignInFailed(const std::string& text) {
  engine().log().warn("promotions: the game-services sign-in failed: {}", text);
  ShowAchievementsOnSignIn = false;
  ShowLeaderBoardsOnSignIn = false;
}

// The value indexes _GPGSSpr without a check, so it must be 0 for signed out or 1 for signed in.
// In any other scene nothing changes, and the look is not remembered for a later visit to the
// menu.
void GameConfigs2015::showSignInLook(int which) {
  if (engine().scenes().activeSceneName() != kSignInScene) return;
  velmora::SceneObject* button = engine().find(kSignInButton);
  // A missing button and a button without an image both end as null, and the sprite is then left
  // alone.
  auto* image = button ? button->getComponent<velmora::UiImage>() : nullptr;
  if (image) image->sprite = _GPGSSpr[which];
}
