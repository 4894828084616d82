// The horse-selection screen's GUI sizing and its table of press-and-release buttons.
#include "menus/HorseSelectionTween.h"

#include "core/BGSoundManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/TweenService.h"

using velmora::ButtonRow;
using velmora::GuiTexture;
using velmora::PressFeedback;

namespace {
// The menu camera's view of the whole line-up, and the stand of horse 1.
constexpr velmora::Vec3 kLineUpView{26.55f, -6, -23.21f};
// Both the press and the release of Menuplay send the camera here, and the release also brings in
// the selection board, which opens on horse 1.
constexpr velmora::Vec3 kHorse1Stop{25, -6, -13};
// Seconds, passed to moveCamera as its time.
constexpr float kCameraTravel = 3;

// These sound indices reach BGSoundManager::PlaySound through the handler that buildButtons sets.
constexpr int kPlaySound = 0;
constexpr int kClickSound = 1;

// Product table indices of InAppPurchaseManager::allSkus.
constexpr int kUnlockAllBulls = 4;
// purchase() is given these numbers, so they must stay in step with the order of that table.
constexpr int kCoinPack1 = 1;
constexpr int kCoinPack2 = 2;
constexpr int kCoinPack3 = 3;
}  // namespace

// Looks up each texture by its object's name, stores it in the matching field and sizes it to the
// screen width. The table pairs a name with a pointer to member, so one loop serves every row and
// another texture needs only another row.
void HorseSelectionTween::sizeGui() {
  struct Named {
    std::string_view name;
    velmora::Ref<GuiTexture> HorseSelectionTween::*field;
  };
  // In this order: the fade of "previous" starts right after it is sized.
  static constexpr Named kSized[] = {
      {"horseTitle", &HorseSelectionTween::horseTitle},
      {"Menuplay", &HorseSelectionTween::Menuplay},
      {"MenuSetting", &HorseSelectionTween::MenuSetting},
      {"Horse1GUI", &HorseSelectionTween::Horse1GUI},
      {"Horse2GUI", &HorseSelectionTween::Horse2GUI},
      {"Horse3GUI", &HorseSelectionTween::Horse3GUI},
      {"Horse4GUI", &HorseSelectionTween::Horse4GUI},
      {"Horse5GUI", &HorseSelectionTween::Horse5GUI},
      {"Horse6GUI", &HorseSelectionTween::Horse6GUI},
      {"previous", &HorseSelectionTween::previous},
      {"next", &HorseSelectionTween::next},
      {"selectHorseBoard", &HorseSelectionTween::selectHorseBoard},
      {"SelectionHome", &HorseSelectionTween::SelectionHome},
      {"Selectionplay", &HorseSelectionTween::Selectionplay},
      {"SettingsHome", &HorseSelectionTween::SettingsHome},
      {"SettingsBoard", &HorseSelectionTween::SettingsBoard},
      {"soundOn", &HorseSelectionTween::soundOn},
      {"StoreBoard", &HorseSelectionTween::StoreBoard},
      {"BuyHorses", &HorseSelectionTween::BuyHorses},
      {"BuyCoinsPack1", &HorseSelectionTween::BuyCoinsPack1},
      {"BuyCoinsPack2", &HorseSelectionTween::BuyCoinsPack2},
      {"BuyCoinsPack3", &HorseSelectionTween::BuyCoinsPack3},
  };
  for (const Named& n : kSized) {
    velmora::SceneObject* object = engine().find(n.name);
    // A hidden object is not found by name; a button the scene hands over itself (the
    // unlock-all button, hidden once everything is unlocked) is kept and sized all the same.
    GuiTexture* texture = object ? object->getComponent<GuiTexture>() : (this->*n.field).get();
    // The field is the fallback only when the search finds no object. An object that is found but
    // carries no GuiTexture also ends here, even if the field was set. The entry is logged and
    // skipped, and the rest are still sized.
    if (!texture) {
      engine().log().warn("horse selection: no GUI texture named {}", n.name);
      continue;
    }
    // The board tweens read these fields, so they move the same texture that is sized here.
    this->*n.field = texture;
    sizeToScreenWidth(*texture);
    // Dims the button to alpha 0.1 over 4 s after a 0.1 s delay, the same fade selectHorseIN
    // starts when the board opens on horse 1.
    if (n.field == &HorseSelectionTween::previous) fadeTo(texture, 0.1f, 4, 0.1f);
  }
}

// Fills buttons_ with one row per button. The handlers capture this, so they must not run once the
// component is gone.
void HorseSelectionTween::buildButtons() {
  const PressFeedback click{.clickSound = kClickSound};
  const PressFeedback silent{};

  // The manager is looked up at each click, so a click without one makes no sound and does nothing
  // else.
  buttons_.setClickSound([](int sound) {
    if (BGSoundManager::instance) BGSoundManager::instance->PlaySound(sound);
  });
  buttons_
      .add({.texture = Menuplay,
            .onPress =
                [this] {
                  // The camera sets off on the press already, while the boards change only on the
                  // release.
                  moveCamera(kHorse1Stop, kCameraTravel);
                  play(BullSelection);
                },
            .onRelease =
                [this] {
                  // The delays keep the boards apart: the last menu piece starts to leave at 1.1 s
                  // and the selection board starts to arrive at 1.4 s.
                  menuTweenOUT();
                  selectHorseIN();
                  engine().log().info("menu Play");
                  moveCamera(kHorse1Stop, kCameraTravel);
                  play(BullSelection);
                },
            .feedback = PressFeedback{.clickSound = kPlaySound, .scale = PressFeedback::kLargeScale}})
      .add({.texture = MenuSetting,
            .onRelease =
                [this] {
                  engine().log().info("menu MenuSetting");
                  // The last menu piece starts to leave at 1.1 s, just before the settings board
                  // sets off at 1.2 s.
                  menuTweenOUT();
                  SettingsTweenIN();
                },
            .feedback = click})
      .add({.texture = next, .onRelease = [this] { browseForward(); }, .feedback = click})
      .add({.texture = previous, .onRelease = [this] { browseBack(); }, .feedback = click})
      .add({.texture = Selectionplay,
            .onRelease = [this] { ride(); },
            .feedback = PressFeedback{.clickSound = kPlaySound}})
      .add({.texture = SelectionHome,
            .onPress =
                [this] {
                  play(MenuRR);
                  moveCamera(kLineUpView, kCameraTravel);
                },
            .onRelease =
                [this] {
                  // Closing puts horseIndex back to 1 and sends all cards out, which selectHorseIN
                  // counts on when it brings in only card 1. The last piece starts to leave at 1
                  // s, ahead of the menu title at 1.2 s.
                  selectHorseOUT();
                  menuTweenIN();
                  play(MenuRR);
                },
            .feedback = click})
      .add({.texture = BuyHorses, .onRelease = [this] { purchase(kUnlockAllBulls, "BuyHorses"); }, .feedback = silent})
      .add({.texture = BuyCoinsPack1,
            .onRelease = [this] { purchase(kCoinPack1, "Buy100000Coins"); },
            .feedback = silent})
      .add({.texture = BuyCoinsPack2,
            .onRelease = [this] { purchase(kCoinPack2, "Buy200000Coins"); },
            .feedback = silent})
      .add({.texture = BuyCoinsPack3,
            .onRelease = [this] { purchase(kCoinPack3, "Buy400000Coins"); },
            .feedback = silent})
      .add({.texture = SettingsHome,
            .onPress = [this] { play(MenuRR); },
            .onRelease =
                [this] {
                  // The settings board starts to leave at 0.8 s and the menu title arrives from
                  // 1.2 s.
                  SettingsTweenOUT();
                  menuTweenIN();
                  engine().log().info("SettingsHome");
                },
            .feedback = click});
  // Tag 0 is horse 1's, which is never bought.
  for (int horse = 2; horse <= kHorses; ++horse)
    buttons_.add(
        {.texture = CharCost[static_cast<size_t>(horse - 1)], .onRelease = [this, horse] { buyHorse(horse); }});
}
