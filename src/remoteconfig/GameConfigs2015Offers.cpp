// The cross-promotion data of the configuration document and the offers made from it:
// more games, free cash, the free download, the new-game offer and its install reward.
#include "remoteconfig/GameConfigs2015.h"

#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/net/WebClient.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/PlusOneButton.h"
#include "platform/services/Services.h"
#include "remoteconfig/ConfigDocument.h"
#include "remoteconfig/gameConfigs.h"

#include <fmt/format.h>

namespace {
// Preference keys of the new-game offer: kClaiming holds the package waiting for its reward, or an
// empty string, and kClaimed the one rewarded last.
constexpr std::string_view kClaiming = "CClaiming";
constexpr std::string_view kClaimed = "Cdone";
constexpr std::string_view kOffered = "newgames";
constexpr std::string_view kFreeCashIndex = "CurrentFreeCashGame";
constexpr std::string_view kInstalling = "IsGameInstalling";
constexpr float kRetryStoreSeconds = 1;
}  // namespace

std::string GameConfigs2015::getLinkToUrl(std::string_view packageId) {
  return "market://details?id=" + std::string(packageId);
}

std::optional<std::string> GameConfigs2015::getPngUrl(std::string_view packageId) {
  return ConfigValues::pngUrl(MoreGamesPngLocation, packageId);
}

void GameConfigs2015::openStore(std::string_view link) { app().services().device.openUrl(std::string(link)); }

// ---- the document's promotion elements ----------------------------------------------------

void GameConfigs2015::setMoreGames(const PromotionValues& v) {
  // Addresses from the document are fetched as plain requests: none can reach a local file.
  if (v.freeGameImage) DownLoadFreegameImg = v.freeGameImage;
  if (v.freeGameLink) {
    DownLoadFreegameData = v.freeGameLink;
    startRoutine(loadImage(*DownLoadFreegameImg, &FreeDownloaadGamePic, "free-download"));
  }
  if (v.moreGamesFolder) {
    MoreGamesPngLocation = *v.moreGamesFolder;
    // Both lists are sized before the loop below writes into them by slot, and slots without a
    // game stay empty strings. Each game's slot must therefore be less than moreGameSlots.
    allMoregamesImgData.assign(v.moreGameSlots, std::string());
    allMoregamesLinkData.assign(v.moreGameSlots, std::string());
  }
  for (const PromotionValues::MoreGame& game : v.moreGames) {
    // A game with download coins belongs to free cash: it goes into two lists that share one index
    // and takes no more-games slot, hence the continue.
    if (game.downloadCoins) {
      FreeCashGames.push_back(game.packageId);
      FreeCashCoins.push_back(*game.downloadCoins);
      continue;
    }
    allMoregamesImgData[game.slot] = game.image;
    allMoregamesLinkData[game.slot] = game.link;
    startRoutine(loadMoreGameImage(game.image));
  }
  RateLevels_ex.insert(RateLevels_ex.end(), v.rateLevels.begin(), v.rateLevels.end());
  if (v.rateCoins) Coins_rate = FBShare_Coins = *v.rateCoins;
  if (v.rateMessage) Rate_text = FBShare_text = *v.rateMessage;
}

// The text arguments are taken by value, because the coroutine is suspended during the request and
// could outlive a caller's string. The target is written only on success, so a failed load leaves
// the picture that was there.
velmora::Routine GameConfigs2015::loadImage(std::string address, Image* into, std::string what) {
  const velmora::WebResponse reply = co_await app().web().getImage(address);
  if (reply.ok && reply.texture)
    *into = reply.texture;
  else
    engine().log().warn("promotions: the {} image could not be loaded: {}", what, reply.error);
}

velmora::Routine GameConfigs2015::loadMoreGameImage(std::string address) {
  const velmora::WebResponse reply = co_await app().web().getImage(address);
  if (!reply.ok || !reply.texture) {
    engine().log().warn("promotions: a more-games image could not be loaded: {}", reply.error);
    co_return;
  }
  // Keyed by address; when two games share an image address, the texture already stored stays.
  MoreGameImages.try_emplace(address, reply.texture);
}

void GameConfigs2015::moreGames() { openStore(gameConfigs::MoreAdClickLink); }

// ---- the new-game offer and its install reward --------------------------------------------

void GameConfigs2015::onMenuPageAdEvent() {
  for (const auto& object : engine().objects())
    if (auto* plusOne = object->getComponent<velmora::PlusOneButton>()) {
      plusOne->createButtons();
      plusOne->hide();
    }
  const gameConfigs* configs = gameConfigs::mee.get();
  if (!configs || !configs->xmlDoc()) return;
  const pugi::xml_node root = configs->xmlDoc()->child("gameconfigs");
  newGamesPngLocation = root.child("gamepngs").attribute("FolderLocation").value();
  allgamesData.clear();
  for (pugi::xml_node game = root.child("newgame"); game; game = game.next_sibling("newgame")) {
    const std::string packageId = game.attribute("packageID").value();
    // An installed game becomes an empty entry, not a dropped one, so positions in allgamesData
    // still match the order of the document's newgame elements; refreshNewGameData skips the empty
    // entries.
    allgamesData.push_back(gameConfigs::isGameInstalled(app(), packageId) ? std::string() : packageId);
  }
  refreshNewGameData();
}

// Picks the game to offer and starts loading its picture. An open claim wins over a new offer;
// otherwise the first entry that is neither empty nor found in the offered text is taken. With
// entries "", "com.a", "com.b" and offered text "_com.a", the choice is com.b. If nothing is left,
// currenGame stays empty and there is no picture.
void GameConfigs2015::refreshNewGameData() {
  newGamePic = nullptr;
  currenGame.clear();
  velmora::PrefsStore& prefs = app().prefs();
  const std::string claiming = prefs.getString(kClaiming);
  if (!claiming.empty()) {
    currenGame = claiming;
  } else {
    // Offered once: a package already sent to the store is in "newgames".
    const std::string offered = prefs.getString(kOffered);
    for (const std::string& packageId : allgamesData)
      if (!packageId.empty() && offered.find(packageId) == std::string::npos) {
        currenGame = packageId;
        break;
      }
    if (currenGame.empty()) return;
  }
  const auto image = getPngUrl(currenGame);
  if (!image) {
    engine().log().warn("promotions: the new game '{}' has no image", currenGame);
    return;
  }
  startRoutine(loadImage(*image, &newGamePic, "new-game"));
}

void GameConfigs2015::downLoadNewGame() {
  velmora::PrefsStore& prefs = app().prefs();
  // Both keys are written before trythis, which builds the store link from the claiming key. The
  // offered text grows by an underscore and the id, so com.a followed by com.b gives
  // "_com.a_com.b".
  prefs.setString(kClaiming, currenGame);
  prefs.setString(kOffered, prefs.getString(kOffered) + "_" + currenGame);
  if (gameConfigs::mee) gameConfigs::mee->jarToast("Come back and Claim after installed the game");
  trythis();
}

void GameConfigs2015::trythis() {
  openStore(fmt::format("market://details?id={}&referrer={}", app().prefs().getString(kClaiming), kRewardReferrer));
}

// Raises the reward event only once the claimed package is reported as installed, and returns
// whether it did. Until then the claim stays open for a later call.
bool GameConfigs2015::cliamNow() {
  velmora::PrefsStore& prefs = app().prefs();
  currenGame = prefs.getString(kClaiming);
  if (currenGame.empty() || !gameConfigs::isGameInstalled(app(), currenGame)) {
    if (gameConfigs::mee) gameConfigs::mee->jarToast("Install Game to claim Lives.");
    invoke("trythis", kRetryStoreSeconds);
    return false;
  }
  prefs.setString(kClaimed, prefs.getString(kClaiming));
  // The claim is closed before refreshNewGameData runs, as an open one would make it choose the
  // same game again.
  prefs.setString(kClaiming, "");
  ClaimedSuccessEvent.raise();
  if (gameConfigs::mee) gameConfigs::mee->jarToast("Congrats! You have earned 2 FREE Lives!");
  currenGame.clear();
  refreshNewGameData();
  return true;
}

// ---- free cash ------------------------------------------------------------------------------

void GameConfigs2015::OnPopupClicked(std::string dataa) {
  if (dataa != "yes") {
    IsFreeCashPopupOpened = false;
    return;
  }
  // Clearing the flag on the first yes makes a second yes for the same popup return here, so the
  // store opens once.
  if (!IsFreeCashPopupOpened) return;
  IsFreeCashPopupOpened = false;
  velmora::PrefsStore& prefs = app().prefs();
  const int index = prefs.getInt(kFreeCashIndex, 0);
  // The stored index may not fit the current list: with an empty list even the default 0 is
  // rejected, and with three games only 0 to 2 pass.
  if (index < 0 || static_cast<size_t>(index) >= FreeCashGames.size()) {
    engine().log().warn("promotions: free-cash game {} is not in the list of {}", index, FreeCashGames.size());
    return;
  }
  prefs.setString(kInstalling, FreeCashGames[static_cast<size_t>(index)]);
  DownloadFreeCashGame.raise();
  openStore(getLinkToUrl(prefs.getString(kInstalling)));
}
