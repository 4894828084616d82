/*
 * Runs the horse menu from two sources of state: horseIndex says which horse is shown, and the
 * preferences say which are unlocked. start fills in missing preferences, sizes the page and
 * builds the buttons; update then refreshes the coins and the video offer and passes the pointer
 * to the buttons. Browsing changes the index and lets showHorse move cards, camera and tags.
 * Buying or a video unlock stores the lock and ends in unlocked, which brightens the play button,
 * and ride reads that button's colour to decide whether the game may load.
 */
#include "menus/HorseSelectionTween.h"
#include "core/SceneFlow.h"

#include "core/CoinBalance.h"
#include "core/GameEnums.h"
#include "core/ObjectNames.h"
#include "core/ScreenFractions.h"
#include "menus/Loading.h"
#include "menus/characterSelTween.h"
#include "monetisation/InAppPurchaseManager.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/Animator.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/Services.h"
#include "remoteconfig/gameConfigs.h"

#include <string>

using velmora::GuiTexture;
using velmora::Vec3;

velmora::Ref<HorseSelectionTween> HorseSelectionTween::Inst;
int HorseSelectionTween::horseIndex = 1;

// Repeats the starting values of the definitions above, so the two places must change together.
VELMORA_STATIC_RESET(HorseSelectionTween) {
  HorseSelectionTween::Inst = nullptr;
  HorseSelectionTween::horseIndex = 1;
}

// The delayed calls in this class name their methods by text, so a renamed method needs the same
// change here and at its invoke.
const velmora::MethodTable& HorseSelectionTween::callableMethods() {
  static const velmora::MethodTable t{
      "HorseSelectionTween",
      {
          velmora::method("makeHorseRunFun", &HorseSelectionTween::makeHorseRunFun),
          velmora::method("makeRunFalse", &HorseSelectionTween::makeRunFalse),
          velmora::method("CheckSignIn", &HorseSelectionTween::CheckSignIn),
          velmora::method("Ad_Menu_RunAction", &HorseSelectionTween::Ad_Menu_RunAction),
          velmora::method("Ad_LvlCmplt_RunAction", &HorseSelectionTween::Ad_LvlCmplt_RunAction),
          velmora::method("CheckUnLock", &HorseSelectionTween::CheckUnLock),
          velmora::method("UnLockAllHorses", &HorseSelectionTween::UnLockAllHorses),
          velmora::method("CheckUnlocking", &HorseSelectionTween::CheckUnlocking),
      }};
  return t;
}

namespace {

// Where the camera stands to show horse N (index N - 1).
constexpr std::array<Vec3, HorseSelectionTween::kHorses> kCameraStops{
    Vec3{25, -6, -13}, Vec3{36, -6, 91}, Vec3{42, -6, 172}, Vec3{47, -6, 250}, Vec3{51, -6, 330}, Vec3{56, -6, 410}};

constexpr std::string_view kPurchasedLines[HorseSelectionTween::kHorses] = {"",
                                                                            "Char 2 Purchased and Unlocked",
                                                                            "Char 3 Purchased and Unlocked",
                                                                            "Char 4 Purchased and Unlocked",
                                                                            "Char 5 Purchased and Unlocked",
                                                                            "Char 6 Purchased and Unlocked"};

constexpr std::string_view kPlayingForFirstTime = "PlayingForFirstTime";

// On the 1280 x 800 reference page.
constexpr velmora::Vec2 kCoinIconPageSize{236, 64};
constexpr velmora::Vec2 kTagPageSize{316, 64};
constexpr int kCoinFontDivisor = 50;

bool isTrue(const velmora::PrefsStore& prefs, std::string_view key) { return prefs.stringEquals(key, "true"); }

}  // namespace

// ---- first frame and every frame ---------------------------------------------------------------

void HorseSelectionTween::start() {
  Inst = this;
  Cam = &sceneObject();
  checkLocks();
  engine().log().info("horse selection: arrows locked for 3 s");
  // The arrows stay closed until the delayed call sets the flag to true.
  makeHorseRun = false;
  invoke("makeHorseRunFun", 3);
  // The index is static and would otherwise keep the horse of an earlier visit.
  horseIndex = 1;
  // Pointers to the six separate members let one loop fill them, with horse N at index N - 1.
  velmora::Ref<velmora::Animator>* animators[kHorses] = {&animatHorse1, &animatHorse2, &animatHorse3,
                                                         &animatHorse4, &animatHorse5, &animatHorse6};
  for (size_t i = 0; i < horsesArray.size(); ++i) {
    const velmora::SceneObject* model = horsesArray[i].get();
    *animators[i] = model ? model->getComponentInChildren<velmora::Animator>(true) : nullptr;
  }
  sizeGui();
  menuTweenINFirst();
  if (CoinsText_HS) {
    CoinsText_HS->fontSize = velmora::screenFontSize(engine().screen(), kCoinFontDivisor);
    refreshCoinLabel();
  }
  if (CoinsTexture) GuiTextureSizer(*CoinsTexture, kCoinIconPageSize.x, kCoinIconPageSize.y);
  for (const auto& tag : CharCost)
    if (tag) GuiTextureSizer(*tag, kTagPageSize.x, kTagPageSize.y);
  // Must run before horses are browsed: CheckHorse and showHorse look for the text "false", which
  // this writes for locks that have no entry yet.
  LocksCheck();
  invoke("CheckSignIn", 0.5f);
  invoke("Ad_Menu_RunAction", 0);
  MAkeAllVideoBtnsFalse();
  buildButtons();
}

void HorseSelectionTween::update() {
  refreshCoinLabel();
  CheckHorse();
  const velmora::Vec2 pointer = engine().input().pointerPosition();
  // Releases are handled before presses, so a press is not looked at until this frame's release
  // stage is over.
  buttonClickFun(pointer);
  buttonClickFunDown(pointer);
}

void HorseSelectionTween::buttonClickFunDown(velmora::Vec2 position) { buttons_.pressStage(position); }

void HorseSelectionTween::buttonClickFun(velmora::Vec2 position) { buttons_.releaseStage(position); }

void HorseSelectionTween::refreshCoinLabel() {
  if (CoinsText_HS) CoinsText_HS->setNumber(CoinBalance::get(app().prefs()));
}

// ---- locks -------------------------------------------------------------------------------------

void HorseSelectionTween::checkLocks() {
  const velmora::PrefsStore& prefs = app().prefs();
  for (int horse = 2; horse <= 7; ++horse)
    if (!isTrue(prefs, GameEnums::charUnlocked(horse))) return;
  // Reached only when every entry checked reads "true"; the first that does not leaves the button
  // as it is.
  if (BuyHorses) BuyHorses->sceneObject().setActive(false);
}

void HorseSelectionTween::LocksCheck() {
  // Only missing entries are written, so progress from earlier runs is kept.
  velmora::PrefsStore& prefs = app().prefs();
  for (int horse = 2; horse <= kHorses; ++horse)
    if (!prefs.hasKey(GameEnums::charUnlocked(horse))) prefs.setString(GameEnums::charUnlocked(horse), "false");
  // Created as texts; the first integer write of a run replaces them.
  if (!prefs.hasKey(GameEnums::totalCoinsNSR)) prefs.setString(GameEnums::totalCoinsNSR, "0");
  if (!prefs.hasKey(GameEnums::bestDistanceNSR)) prefs.setString(GameEnums::bestDistanceNSR, "0");
  if (!prefs.hasKey(GameEnums::keysNumber)) prefs.setInt(GameEnums::keysNumber, 3);
  // A visible tag stands for a horse still to be bought: buyHorse and CheckUnlocking both go by
  // it.
  for (int horse = 2; horse <= kHorses; ++horse) {
    const auto& tag = CharCost[static_cast<size_t>(horse - 1)];
    if (tag && isTrue(prefs, GameEnums::charUnlocked(horse))) tag->sceneObject().setActive(false);
  }
}

void HorseSelectionTween::CheckHorse() {
  // Only horse 2 is ever offered by video. Each button is set once to where it ends up,
  // so a button that stays shown is not switched off and on again every frame.
  const bool offerHorse2 = horseIndex == 2 && app().prefs().stringEquals(GameEnums::Char2Unlocked, "false");
  for (size_t i = 0; i < VideoBtns.size(); ++i) {
    velmora::SceneObject* button = VideoBtns[i].get();
    // Index 1 is horse 2. Since update calls this every frame, it overrides what other methods did
    // to these buttons.
    const bool wanted = i == 1 && offerHorse2;
    if (button && button->activeSelf() != wanted) button->setActive(wanted);
  }
}

void HorseSelectionTween::MAkeAllVideoBtnsFalse() {
  for (const auto& button : VideoBtns)
    if (button) button->setActive(false);
}

void HorseSelectionTween::CheckUnLock() {
  // Horse 1 has no lock to open, and unlocked uses the number as an index without checking it.
  if (horseIndex < 2 || horseIndex > kHorses) return;
  app().prefs().setString(GameEnums::charUnlocked(horseIndex), "true");
  unlocked(horseIndex);
}

void HorseSelectionTween::UnLockAllHorses() {
  velmora::PrefsStore& prefs = app().prefs();
  // Tags on screen are left alone here; buyHorse hides a stale one when it finds the lock already
  // open.
  for (int horse = 2; horse <= 7; ++horse) prefs.setString(GameEnums::charUnlocked(horse), "true");
  if (BuyHorses) BuyHorses->sceneObject().setActive(false);
}

void HorseSelectionTween::CheckUnlocking() {
  // An index of 0 becomes a huge unsigned number, so the single test below turns away both ends of
  // the range.
  const size_t shown = static_cast<size_t>(horseIndex - 1);
  if (shown >= VideoBtns.size()) return;
  const auto& tag = CharCost[shown];
  if (tag && tag->sceneObject().activeInHierarchy()) {
    if (VideoBtns[shown]) VideoBtns[shown]->setActive(true);
    return;
  }
  if (VideoBtns[shown]) VideoBtns[shown]->setActive(false);
  MAkeAllVideoBtnsFalse();
}

// The shared end of a coin purchase and of a watch-to-unlock: the screen shows horse N as
// unlocked.
void HorseSelectionTween::unlocked(int horse) {
  // The coins must be spent before this call, because the label is read from the stored balance.
  // The horse number must be 1 to kHorses, as it indexes two arrays unchecked.
  refreshCoinLabel();
  if (const auto& tag = CharCost[static_cast<size_t>(horse - 1)]) tag->sceneObject().setActive(false);
  // This also opens the way to ride, which tests the colour's alpha.
  if (Selectionplay) Selectionplay->color = kUnlockedColour;
  engine().log().info("{}", kPurchasedLines[horse - 1]);
}

// ---- delayed calls -----------------------------------------------------------------------------

void HorseSelectionTween::CheckSignIn() {
  engine().log().info("CheckSignInn");
  velmora::PrefsStore& prefs = app().prefs();
  if (prefs.hasKey(kPlayingForFirstTime)) return;
  // Tried once only, whatever the outcome: later sign-ins are the player's own.
  app().services().games.authenticate();
  prefs.setInt(kPlayingForFirstTime, 1);
}

void HorseSelectionTween::Ad_Menu_RunAction() {
  if (gameConfigs::mee) gameConfigs::mee->runActions(gameConfigs::MENU_page, 1);
  engine().log().info("Calling Menu Run Action");
}

void HorseSelectionTween::Ad_LvlCmplt_RunAction() { engine().log().info("Calling Level Complete Run Action"); }

void HorseSelectionTween::makeHorseRunFun() { makeHorseRun = true; }

// Ends the short run that showHorse starts. Clearing all six horses saves remembering which two
// were set running.
void HorseSelectionTween::makeRunFalse() {
  for (int horse = 1; horse <= kHorses; ++horse)
    if (velmora::Animator* a = horseAnimator(horse)) a->setBool("run", false);
}

// ---- browsing ----------------------------------------------------------------------------------

void HorseSelectionTween::browseForward() {
  // An accepted press clears the flag and sets it again 3 s later, so presses in between are
  // dropped.
  if (!makeHorseRun) return;
  // Going forward makes going back possible, so the other arrow fades to full.
  fadeTo(previous.get(), 1, 4, 0.1f);
  engine().log().info("horse selection: next from horse {}", horseIndex);
  invoke("makeHorseRunFun", 3);
  makeHorseRun = false;
  // At horse 6 there is no further stop, and the index must stay within the arrays.
  if (horseIndex > 5) return;
  ++horseIndex;
  showHorse(horseIndex, horseIndex - 1);
  // Coming from horse 5, the index is now 6, so the forward arrow fades to 0.1 to mark the end.
  if (horseIndex == kHorses) fadeTo(next.get(), 0.1f, 1, 0.1f);
}

void HorseSelectionTween::browseBack() {
  if (!makeHorseRun) return;
  fadeTo(next.get(), 1, 4, 0.1f);
  engine().log().info("horse selection: previous from horse {}", horseIndex);
  invoke("makeHorseRunFun", 3);
  makeHorseRun = false;
  // Stops at horse 1; an index of 0 would reach before the first camera stop.
  if (horseIndex < 2) return;
  --horseIndex;
  showHorse(horseIndex, horseIndex + 1);
  if (horseIndex == 1) fadeTo(previous.get(), 0.1f, 4, 0.1f);
}

void HorseSelectionTween::showHorse(int horse, int leftBehind) {
  // The other cards start after 0.3 s and take 0.5 s, so they are away by 0.8 s, well before the
  // chosen card sets off at 1.5 s.
  for (int card = 1; card <= kHorses; ++card)
    if (card != horse) moveTo(horseCard(card), 1.07f, 0.5786686f, 0.3f);
  moveTo(horseCard(horse), Horse1GUIPos.x, Horse1GUIPos.y, 1.5f);

  moveCamera(kCameraStops[static_cast<size_t>(horse - 1)], 2);

  // The horse left behind and the new one both run; the flag is taken back after 0.1 s, so it acts
  // as a short trigger.
  if (velmora::Animator* a = horseAnimator(leftBehind)) a->setBool("run", true);
  if (velmora::Animator* a = horseAnimator(horse)) a->setBool("run", true);
  invoke("makeRunFalse", 0.1f);

  if (Selectionplay) {
    // Horse 1 has no lock entry and is left out of the lookup.
    const bool locked = horse != 1 && app().prefs().stringEquals(GameEnums::charUnlocked(horse), "false");
    Selectionplay->color = locked ? kLockedColour : kUnlockedColour;
  }

  // The old tag leaves after 0.5 s and needs 0.5 s, so it is gone at 1 s, just as the new one
  // starts moving in.
  for (int tag = 1; tag <= kHorses; ++tag) {
    const GuiTexture* t = CharCost[static_cast<size_t>(tag - 1)].get();
    if (tag == horse)
      moveXTo(t, 0.4f, 1);
    else
      moveXTo(t, 1.5f, 0.5f);
  }
}

// ---- buying and riding -------------------------------------------------------------------------

void HorseSelectionTween::buyHorse(int horse) {
  const GuiTexture* tag = CharCost[static_cast<size_t>(horse - 1)].get();
  // A hidden tag means the horse is already the player's.
  if (!tag || !tag->sceneObject().activeInHierarchy()) return;
  velmora::PrefsStore& prefs = app().prefs();
  const std::string_view entry = GameEnums::charUnlocked(horse);
  if (isTrue(prefs, entry)) {
    // Unlocked meanwhile (a billing grant or a video while the screen was open): the tag
    // is stale, and the horse is never paid for twice.
    tag->sceneObject().setActive(false);
    return;
  }
  // Too few coins end the purchase with nothing changed; the lock is written only after the price
  // is taken. Horse 3 reads index 2, which is 25000.
  if (!CoinBalance::spend(prefs, kPrices[static_cast<size_t>(horse - 1)])) return;
  prefs.setString(entry, "true");
  unlocked(horse);
}

void HorseSelectionTween::purchase(int sku, std::string_view line) {
  engine().log().info("{}", line);
  // The number is a position in allSkus and is not checked here. This only starts the purchase and
  // unlocks nothing itself.
  app().services().billing.purchase(InAppPurchaseManager::allSkus[static_cast<size_t>(sku)]);
}

void HorseSelectionTween::ride() {
  // The play button's alpha is the lock test: a locked horse has 0.2 and is stopped, an unlocked
  // one has 0.5 and passes. Changing either colour means checking this limit too.
  if (!Selectionplay || Selectionplay->color.a <= 0.2f) return;
  if (horseIndex < 1 || horseIndex > kHorses) return;
  // The choice is kept in a static, set before the scene change is requested.
  characterSelTween::charSelected = std::string(ObjectNames::runnerTemplates[static_cast<size_t>(horseIndex - 1)]);
  if (horseIndex == 1) engine().log().info("Player 1 Selected");
  Loading::loadThroughLoadingScene(engine(), SceneNames::Game);
}

// ---- views ---------------------------------------------------------------------------------------

GuiTexture* HorseSelectionTween::horseCard(int horse) const {
  // Numbers outside 1 to 6 give null, the same as a card that was never set.
  switch (horse) {
    case 1:
      return Horse1GUI.get();
    case 2:
      return Horse2GUI.get();
    case 3:
      return Horse3GUI.get();
    case 4:
      return Horse4GUI.get();
    case 5:
      return Horse5GUI.get();
    case 6:
      return Horse6GUI.get();
    default:
      return nullptr;
  }
}

// Callers test the result before using it, since a horse without a model or animator also gives
// null.
velmora::Animator* HorseSelectionTween::horseAnimator(int horse) const {
  switch (horse) {
    case 1:
      return animatHorse1.get();
    case 2:
      return animatHorse2.get();
    case 3:
      return animatHorse3.get();
    case 4:
      return animatHorse4.get();
    case 5:
      return animatHorse5.get();
    case 6:
      return animatHorse6.get();
    default:
      return nullptr;
  }
}
