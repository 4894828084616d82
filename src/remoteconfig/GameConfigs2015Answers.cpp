// The answers of the maker's Android plug-in: the install referrer, the player's e-mail
// address, promo codes, the rating prompt and shares. What a player types (a code, an
// address) is compared or sent, never written to the log.
#include "remoteconfig/GameConfigs2015.h"

#include "core/CoinBalance.h"
#include "core/GlobalVariables.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/net/PercentEncoding.h"
#include "platform/net/WebClient.h"
#include "platform/prefs/PrefsStore.h"
#include "remoteconfig/ConfigDocument.h"
#include "remoteconfig/gameConfigs.h"

namespace {
constexpr std::string_view kSentReferrer = "sentref";
constexpr std::string_view kPromoUsed = "IsPromocodeUsed";
constexpr size_t kLevelCodePrefixLength = 7;
// A referrer worth reporting is longer than this; a stored one that failed at least this.
constexpr size_t kShortestReferrer = 3;
constexpr size_t kShortestStoredReferrer = 4;
}  // namespace

// ---- the install referrer -----------------------------------------------------------------

void GameConfigs2015::myreferrer(std::string myref) {
  if (processingRef) return;
  processingRef = true;
  velmora::PrefsStore& prefs = app().prefs();
  const std::string sent = prefs.getString(kSentReferrer, "no");
  if (sent != "yes" && myref.size() >= kShortestReferrer) {
    myrefff = myref;
    prefs.setString(kSentReferrer, myref);
    startRoutine(reportReferrer(myref));
  } else if (sent != "yes" && sent.size() >= kShortestStoredReferrer) {
    // A referrer whose report failed before.
    startRoutine(reportReferrer(sent));
  }
  // Otherwise nothing is reported, and the flag stays: later calls in this run do nothing.
}

velmora::Routine GameConfigs2015::reportReferrer(std::string referrer) {
  const gameConfigs* configs = gameConfigs::mee.get();
  const std::string server = configs ? configs->trackingServer : std::string();
  std::string query;
  if (const size_t cut = referrer.find('_'); cut != std::string::npos) {
    const std::vector<std::string> parts = ConfigValues::split(referrer, '_');
    query = velmora::buildQuery(
        {{"download_from", parts[0]}, {"download_to", gameConfigs::gamePackageID}, {"d_type", parts[1]}});
  } else {
    query = velmora::buildQuery({{"download_from", referrer}, {"download_to", gameConfigs::gamePackageID}});
  }
  if (server.empty()) {
    processingRef = false;
    engine().log().warn("promotions: no tracking server is set; the referrer is not reported");
    co_return;
  }
  const velmora::WebResponse reply = co_await app().web().get(server + "/gamedownload/download.php?" + query);
  processingRef = false;
  if (reply.ok) {
    app().prefs().setString(kSentReferrer, "yes");
    engine().log().info("promotions: referrer reported");
  } else {
    // The stored referrer is reported again at the next call.
    engine().log().warn("promotions: the referrer could not be reported: {}", reply.error);
  }
}

// ---- e-mail -------------------------------------------------------------------------------

void GameConfigs2015::OnEmail(std::string email) {
  if (email == "no") {
    engine().log().info("promotions: no e-mail address given");
    return;
  }
  if (email.find(".xml") != std::string::npos) email = email.substr(0, email.find('.'));
  if (emailServer.empty()) {
    engine().log().warn("promotions: no e-mail collection server is set; the address is not sent");
    return;
  }
  const int gameNumber = gameConfigs::mee ? gameConfigs::mee->gameXML_ID : 0;
  startRoutine(sendEmail(emailServer + "/apps/quessa_emailid.php?" +
                         velmora::buildQuery({{"emailid", email}, {"gameno", std::to_string(gameNumber)}})));
}

velmora::Routine GameConfigs2015::sendEmail(std::string url) {
  velmora::WebRequest request = velmora::WebRequest::getText(std::move(url));
  // The address goes to the collection server and nowhere else: not to the trace, not to
  // the log.
  request.privateQuery = true;
  const velmora::WebResponse reply = co_await app().web().start(std::move(request));
  if (reply.ok)
    engine().log().info("promotions: e-mail address sent");
  else
    engine().log().warn("promotions: the e-mail address could not be sent: {}", reply.error);
}

// ---- promo codes --------------------------------------------------------------------------

void GameConfigs2015::onPromoCode(std::string dataa) {
  velmora::PrefsStore& prefs = app().prefs();
  gameConfigs* configs = gameConfigs::mee.get();
  auto toast = [configs](std::string_view text) {
    if (configs) configs->jarToast(text);
  };
  if (dataa != "yes") {
    toast("Promo Code Invalid..!");
  } else if (prefs.getString(kPromoUsed).empty()) {
    prefs.setString(kPromoUsed, "Used");
    toast("Successfully Promo Code activated..!");
    // The grant reaches the balance the player sees as well as the store's own total.
    Balance::add(prefs, GlobalVariables::sTotalCoinsAvaliable, kPromoCoins);
    CoinBalance::add(prefs, kPromoCoins);
    PromoCodeActivated = true;
  } else {
    toast("Promo Code already used..!");
  }
  applyBuiltInCode(dataa);
}

void GameConfigs2015::applyBuiltInCode(const std::string& code) {
  velmora::PrefsStore& prefs = app().prefs();
  auto is = [&code](const std::string& builtIn) { return !builtIn.empty() && code == builtIn; };
  if (is(promoCodes.levels35)) prefs.setInt(GlobalVariables::sTotalUnlockedLevels, 35);
  if (is(promoCodes.levels15)) prefs.setInt(GlobalVariables::sTotalUnlockedLevels, 15);
  if (is(promoCodes.coins)) {
    Balance::add(prefs, GlobalVariables::sTotalCoinsAvaliable, kCodeCoins);
    CoinBalance::add(prefs, kCodeCoins);
  }
  if (is(promoCodes.tester)) TesterEventIm.raise(true);
  const std::string& prefix = promoCodes.levelCode;
  if (prefix.size() == kLevelCodePrefixLength && code.find(prefix) != std::string::npos) {
    if (const auto levels = ConfigValues::toInt(std::string_view(code).substr(kLevelCodePrefixLength)))
      prefs.setInt(GlobalVariables::sTotalUnlockedLevels, *levels);
    else
      engine().log().info("promotions: a level code without a level count");
  }
}

// ---- rating, shares and the rest ----------------------------------------------------------

void GameConfigs2015::OnRateClicked(std::string clicked) {
  if (clicked == "yes") app().prefs().setString("rated", "true");
}

void GameConfigs2015::finishedSharingEvent(std::string errorOrNull) {
  if (errorOrNull.empty()) app().prefs().setInt("gplussharedone", 1);
}

void GameConfigs2015::OnNoAdsMessageOkay(std::string) {}

void GameConfigs2015::fbdone() {}
