#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/schedule/Routine.h"
#include "platform/services/Event.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmora {
struct Texture;
}  // namespace velmora

struct PromotionValues;

// The promotions: beside the configuration on the first scene's object, for the whole
// game. It keeps the cross-promotion data the document carries (more games, new-game and
// free-download offers, free cash, the rate-with-coins data) and loads their images; runs
// the install-reward flow (install a promoted game, come back, claim); reports the
// install referrer and a player's e-mail address to the maker's servers; applies promo
// codes; keeps the game-services sign-in state; and raises signals others subscribe to.
// Its one-text entry points are the answers of the maker's Android plug-in, which calls
// them by name; nothing in the game calls them.
class GameConfigs2015 : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  using Image = std::shared_ptr<const velmora::Texture>;

  // The built-in promo codes and the prefix of the level codes: deployment settings, none
  // of them in the code. An empty one is never matched.
  struct PromoCodes {
    std::string levels35;   // sets the unlocked levels to 35
    std::string levels15;   // ... to 15
    std::string coins;      // 100000 coins
    std::string tester;     // marks the device as a tester's
    std::string levelCode;  // seven characters; the number after the seventh is the level count
  };

  static constexpr std::string_view PGS_KEY = "PGSSignedIn";
  // Referrer given to a promoted game installed through the install-reward flow.
  static constexpr std::string_view kRewardReferrer = "Railwick_2lives";
  static constexpr int kPromoCoins = 45000;
  static constexpr int kCodeCoins = 100000;

  // ---- scene values ----
  PromoCodes promoCodes;
  // The e-mail collection server, "http(s)://host"; empty: addresses are not sent.
  std::string emailServer;
  // The sign-in button's look when signed out and signed in.
  Image _GPGSSpr[2];

  // ---- shared state ----
  static velmora::Ref<GameConfigs2015> mee;
  static bool isNewUser;
  static bool CSignIn;
  static bool ShowLeaderBoardsOnSignIn;
  static bool ShowAchievementsOnSignIn;
  static bool ShowSavedGamessOnSignIn;
  static std::string myrefff;
  static bool PromoCodeActivated;
  static std::string newGamesPngLocation;
  static std::vector<std::string> allgamesData;
  static std::string currenGame;
  static Image newGamePic;
  static std::string MoreGamesPngLocation;
  static std::vector<std::string> allMoregamesImgData;
  static std::vector<std::string> allMoregamesLinkData;
  static std::map<std::string, Image, std::less<>> MoreGameImages;
  static std::vector<std::string> FreeCashGames;
  static std::vector<int> FreeCashCoins;
  static bool IsFreeCashPopupOpened;
  static std::optional<std::string> DownLoadFreegameImg;
  static std::optional<std::string> DownLoadFreegameData;
  static Image FreeDownloaadGamePic;
  static std::vector<int> RateLevels_ex;
  static int Coins_rate;
  static int FBShare_Coins;
  static std::optional<std::string> Rate_text;
  static std::optional<std::string> FBShare_text;

  // ---- signals ----
  static velmora::EventSource<> UpdateXMLEvent;
  static velmora::EventSource<> CheckSkipLevelEvent;
  static velmora::EventSource<> UpdateLangXMLEvent;
  static velmora::EventSource<> ClaimedSuccessEvent;
  static velmora::EventSource<> DownloadFreeCashGame;
  static velmora::EventSource<bool> TesterEventIm;

  // The document's content version changed.
  static void ShouldUpdateXML(bool value);
  static void SetSkipLevel();

  // "market://details?id=" + the package id.
  static std::string getLinkToUrl(std::string_view packageId);
  // The more-games image of a package id: the base location + the third dot-separated part
  // + ".jpg"; nothing for a package id with fewer than three parts.
  static std::optional<std::string> getPngUrl(std::string_view packageId);

  // Takes the promotion elements of the document being parsed, as far as they could be
  // read, and loads their images. The lists are never cleared: a second parse appends.
  void setMoreGames(const PromotionValues& values);
  // Opens the more-games link (which nothing sets).
  void moreGames();

  // ---- the plug-in's answers ----
  void myreferrer(std::string myref);
  void onPromoCode(std::string dataa);
  void OnEmail(std::string email);
  void OnRateClicked(std::string clicked);
  void OnPopupClicked(std::string dataa);
  void OnNoAdsMessageOkay(std::string strr);
  void fbdone();
  void finishedSharingEvent(std::string errorOrNull);

  // ---- offers for screens ----
  void onMenuPageAdEvent();
  void refreshNewGameData();
  void downLoadNewGame();
  bool cliamNow();
  void trythis();

  // The configuration's page messages; nothing in this game acts on them.
  void onIngamePageEvent() {}
  void onLevelCompletePageAdEvent() {}
  void onLevelFailPageAdEvent() {}
  void onOthersPageAdEvent() {}

  void awake() override;
  void start() override;

 private:
  // Loads an image into `into` (kept only when the request succeeds).
  velmora::Routine loadImage(std::string address, Image* into, std::string what);
  velmora::Routine loadMoreGameImage(std::string address);
  velmora::Routine reportReferrer(std::string referrer);
  velmora::Routine sendEmail(std::string url);
  void onSignedIn(const std::string& text);
  void onSignedOut();
  void onSignInFailed(const std::string& text);
  void showSignInLook(int which);
  void applyBuiltInCode(const std::string& code);
  void openStore(std::string_view link);

  bool processingRef = false;
  bool duplicate_ = false;
};
