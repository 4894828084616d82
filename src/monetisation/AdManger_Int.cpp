/*
 * Gathers what the game's screens ask of advertising pages, the store and the game services, and
 * passes it on to the objects that do the work. The page hooks record the level and, on Android,
 * run the matching page of the configuration, at once or after a delay. Store buttons start
 * purchases, and separate success methods write what was bought to the preferences. Results of
 * sign-ins and price queries come back through subscriptions, which are held as members and
 * dropped when the component is disabled. Delayed calls go by name and take their arguments from
 * fields.
 */
#include "monetisation/AdManger_Int.h"

#include "core/CoinBalance.h"
#include "core/GameEnums.h"
#include "core/GlobalVariables.h"
#include "monetisation/InAppPurchaseManager.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/GuiText.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/PlusOneButton.h"
#include "platform/services/Services.h"
#include "remoteconfig/GameConfigs2015.h"
#include "remoteconfig/gameConfigs.h"
#include "social/FBLoginButton.h"
#include "social/GSConfig.h"

#include <algorithm>

velmora::Ref<AdManger_Int> AdManger_Int::myScript;

// The position is the consumable id, so the order matters: id 0 pays the mini pack and id 5 the
// ultra pack.
const std::array<int, 6> AdManger_Int::kConsumableCoins = {
    GlobalVariables::iCoinsForMiniPack, GlobalVariables::iCoinsForBoosterPack, GlobalVariables::iCoinsForSuperPack,
    GlobalVariables::iCoinsForProPack,  GlobalVariables::iCoinsForMegaPack,    GlobalVariables::iCoinsForUltraPack,
};

VELMORA_STATIC_RESET(AdManger_Int) { AdManger_Int::myScript = nullptr; }

namespace {
constexpr std::string_view kAndroid = "Android";
constexpr float kScoreDelay = 1;
}  // namespace

// The delayed calls in this class look up "LC_Delay_Ad_INT", "LF_Delay_Ad_INT" and "PushScore" by
// these names, so a renamed method needs its entry and its invoke changed together.
const velmora::MethodTable& AdManger_Int::callableMethods() {
  using A = AdManger_Int;
  static const velmora::MethodTable t{"AdManger_Int",
                                      {
                                          velmora::method("Menu_Ad_INT", &A::Menu_Ad_INT),
                                          velmora::method("InGame_Ad_INT", &A::InGame_Ad_INT),
                                          velmora::method("LC_Ad_INT", &A::LC_Ad_INT),
                                          velmora::method("LC_Delay_Ad_INT", &A::LC_Delay_Ad_INT),
                                          velmora::method("LF_Ad_INT", &A::LF_Ad_INT),
                                          velmora::method("LF_Delay_Ad_INT", &A::LF_Delay_Ad_INT),
                                          velmora::method("Rate_INT", &A::Rate_INT),
                                          velmora::method("Share_INT", &A::Share_INT),
                                          velmora::method("Show_MoreGames", &A::Show_MoreGames),
                                          velmora::method("StoreBtnEvent", &A::StoreBtnEvent),
                                          velmora::method("InApp1_Succes", &A::InApp1_Succes),
                                          velmora::method("InApp2_Succes", &A::InApp2_Succes),
                                          velmora::method("InApp3_Succes", &A::InApp3_Succes),
                                          velmora::method("InApp4_Succes", &A::InApp4_Succes),
                                          velmora::method("OnConsumableSuccess", &A::OnConsumableSuccess),
                                          velmora::method("GP_SignIn", &A::GP_SignIn),
                                          velmora::method("GP_Authentication", &A::GP_Authentication),
                                          velmora::method("GP_AutoSignIn", &A::GP_AutoSignIn),
                                          velmora::method("Show_Ach", &A::Show_Ach),
                                          velmora::method("Show_Lb", &A::Show_Lb),
                                          velmora::method("LB_ScorePush", &A::LB_ScorePush),
                                          velmora::method("PushScore", &A::PushScore),
                                      }};
  return t;
}

void AdManger_Int::awake() { myScript = this; }

// The store tells its prices a few seconds into the game; the labels follow whenever it
// does, after the purchase manager has stored them.
void AdManger_Int::start() {
  if (priceLabels.empty()) return;
  // Fills the labels from the prices already stored, so they show something before the store
  // answers; the subscription below fills them again.
  GetStorePrices(priceLabels);
  prices_ = app().services().billing.queryInventorySucceeded().subscribe(
      [this](const std::vector<velmora::Purchase>&, const std::vector<velmora::ProductDetails>&) {
        GetStorePrices(priceLabels);
      });
}

// The handlers capture this component, so their subscriptions must not outlive its active time.
void AdManger_Int::onDisable() {
  signedIn_.reset();
  signInFailed_.reset();
  prices_.reset();
  engine().log().info("This is On Disable");
}

// ---- the configuration's pages ----------------------------------------------------------

bool AdManger_Int::onAndroid() const { return app().services().device.platformName() == kAndroid; }

// Without a configuration object the page is skipped silently, so callers needn't test for one.
void AdManger_Int::runPage(std::string_view page, int level) {
  if (gameConfigs::mee) gameConfigs::mee->runActions(page, level);
}

// Goes through all objects of the engine, so it's meant for a page change and not for every frame.
void AdManger_Int::hidePlusOne() {
  for (const auto& object : engine().objects())
    if (auto* plusOne = object->getComponent<velmora::PlusOneButton>()) plusOne->hide();
}

void AdManger_Int::Menu_Ad_INT(int CurrentLevel) {
  // Stored before the platform test, so the level is up to date on other platforms too.
  LevelCount = CurrentLevel;
  if (!onAndroid()) return;
  runPage(gameConfigs::MENU_page, CurrentLevel);
  hidePlusOne();
}

void AdManger_Int::InGame_Ad_INT(int CurrentLevel) {
  LevelCount = CurrentLevel;
  if (!onAndroid()) return;
  runPage(gameConfigs::INGAME_page, CurrentLevel);
}

void AdManger_Int::LC_Ad_INT(int CurrentLevel) {
  LevelCount = CurrentLevel;
  if (!onAndroid()) return;
  // A negative configured delay is raised to 0: -1 runs the page without waiting, 2.5 waits two
  // and a half seconds.
  invoke("LC_Delay_Ad_INT", std::max(0.0f, gameConfigs::LcAdDelay));
}

// The level is read when the delay is over: a later hook within it changes what is told.
void AdManger_Int::LC_Delay_Ad_INT() {
  // The platform is tested again because the method table lets this be called without going
  // through LC_Ad_INT.
  if (onAndroid()) runPage(gameConfigs::LEVELCOMPLETE_page, LevelCount);
}

// Takes the same path as level completion: the level is kept in LevelCount and read when the
// delayed call runs.
void AdManger_Int::LF_Ad_INT(int CurrentLevel) {
  LevelCount = CurrentLevel;
  if (!onAndroid()) return;
  invoke("LF_Delay_Ad_INT", gameConfigs::LfAdDelay);
}

void AdManger_Int::LF_Delay_Ad_INT() {
  if (onAndroid()) runPage(gameConfigs::LEVELFAIL_page, LevelCount);
}

// ---- rating, sharing, more games --------------------------------------------------------

void AdManger_Int::Rate_INT() {
  // An address without a package name would lead to no app, so nothing is opened.
  if (PackageNameForRate.empty()) {
    engine().log().warn("facade: no package name to rate is set");
    return;
  }
  app().services().device.openUrl(std::string(kRateAddress) + PackageNameForRate);
}

void AdManger_Int::Share_INT() {
  if (FBLoginButton::Obj) FBLoginButton::Obj->extClick(std::string(FBLoginButton::kShareOnly));
}

void AdManger_Int::Show_MoreGames() {
  if (GameConfigs2015::mee) GameConfigs2015::mee->moreGames();
}

// ---- store --------------------------------------------------------------------------------

void AdManger_Int::GetStorePrices(std::span<const velmora::Ref<velmora::GuiText>> BuyPrices) {
  const velmora::PrefsStore& prefs = app().prefs();
  // Label i belongs to product i, and the shorter list sets the count. With six labels and four
  // products, the last two labels keep their text.
  const size_t n = std::min(BuyPrices.size(), InAppPurchaseManager::allSkus.size());
  for (size_t i = 0; i < n; ++i)
    if (velmora::GuiText* label = BuyPrices[i].get())
      label->setText(prefs.getString(InAppPurchaseManager::allSkus[i], kNoPrice));
}

void AdManger_Int::StoreBtnEvent(int BtnCount) {
  engine().log().info("store index {}", BtnCount);
  // The negative test comes before the cast, since -1 as a size_t would be a huge number. With
  // four products, buttons 0 to 3 pass.
  if (BtnCount < 0 || static_cast<size_t>(BtnCount) >= StoreItemString.size()) {
    engine().log().warn("facade: no product for store button {} (the scene lists {})", BtnCount,
                        StoreItemString.size());
    return;
  }
  // Only starts the purchase; nothing is granted at this point.
  app().services().billing.purchase(StoreItemString[static_cast<size_t>(BtnCount)]);
}

// ---- the second family of purchases ------------------------------------------------------

void AdManger_Int::InApp1_Succes() { app().prefs().setString(GameEnums::NoAdsDone, "true"); }

void AdManger_Int::InApp2_Succes() {
  // Writes the total as the unlocked count, so running it again for the same purchase changes
  // nothing.
  app().prefs().setInt(GlobalVariables::sTotalUnlockedLevels, GlobalVariables::iTotalLevels);
}

void AdManger_Int::InApp3_Succes() {
  app().prefs().setInt(GlobalVariables::sTotalTrainsUnlocked, GlobalVariables::iTotalTrainsAvalaiable);
}

// Calls the two single unlocks instead of repeating their writes, so the bundle stays equal to
// buying both.
void AdManger_Int::InApp4_Succes() {
  InApp2_Succes();
  InApp3_Succes();
}

// An id outside the table is no pack: it pays nothing (the last credit is not paid again).
void AdManger_Int::OnConsumableSuccess(int consumableID) {
  engine().log().error("OnConsumableSuccess {}", consumableID);
  if (consumableID < 0 || static_cast<size_t>(consumableID) >= kConsumableCoins.size()) {
    engine().log().warn("facade: no coin pack {}; nothing credited", consumableID);
    return;
  }
  // coinVal first holds the pack's size and then what Balance::add returns, so after the call read
  // it as the result of the credit and not as the table entry.
  coinVal = kConsumableCoins[static_cast<size_t>(consumableID)];
  if (coinVal > 0) coinVal = Balance::add(app().prefs(), GlobalVariables::sTotalCoinsAvaliable, coinVal);
}

// ---- game services ------------------------------------------------------------------------

void AdManger_Int::GP_SignIn() {
  velmora::GameServices& games = app().services().games;
  // One button serves both ways: the current state decides whether a press signs out or in.
  if (games.isSignedIn()) {
    engine().log().info("out??");
    games.signOut();
  } else {
    engine().log().info("in??");
    games.authenticate();
  }
}

void AdManger_Int::GP_Authentication() {
  velmora::PrefsStore& prefs = app().prefs();
  // The key has to be tested before it's written below, or this condition could never hold. It's
  // written whatever the sign-in leads to, so later calls don't ask again while it stays stored.
  if (!prefs.hasKey(kPlayingForFirstTime)) app().services().games.authenticate();
  prefs.setInt(kPlayingForFirstTime, 1);
}

// Only listens and starts no sign-in itself, so it has to run before GP_SignIn or
// GP_Authentication for their result to be handled here.
void AdManger_Int::GP_AutoSignIn() {
  velmora::GameServices& games = app().services().games;
  // A second call replaces the first subscriptions, so each sign-in is heard once.
  signedIn_ = games.authenticationSucceeded().subscribe(
      [this](const std::string& text) { HandleauthenticationSucceededEvent(text); });
  signInFailed_ = games.authenticationFailed().subscribe(
      [this](const std::string& text) { HandleauthenticationFailedEvent(text); });
  engine().log().info("This is On GP_Authentication");
}

void AdManger_Int::HandleauthenticationSucceededEvent(const std::string&) {
  // The two flags are independent; with both set, the achievements are asked for first and the
  // leaderboard straight after.
  if (GameConfigs2015::ShowAchievementsOnSignIn) Show_Ach();
  if (GameConfigs2015::ShowLeaderBoardsOnSignIn) Show_Lb();
}

void AdManger_Int::HandleauthenticationFailedEvent(const std::string& obj) {
  engine().log().info("Authentication failed :: {}", obj);
}

void AdManger_Int::Show_Ach() { GSConfig::ShowAchievements(app()); }

void AdManger_Int::Show_Lb() { GSConfig::ShowLeaderBoard(app()); }

void AdManger_Int::LB_ScorePush(int Score) {
  // The delayed call carries no argument, so the score waits in this field. If 300 is pushed and
  // 450 follows half a second later, the first submission already sends 450.
  ScoreToPush = Score;
  invoke("PushScore", kScoreDelay);
}

void AdManger_Int::PushScore() { app().services().games.submitScore(GSConfig::LeaderBoardID, ScoreToPush, ""); }
