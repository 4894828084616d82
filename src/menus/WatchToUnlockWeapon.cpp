/*
 * Counts down rewarded videos and unlocks a horse when the count runs out. A tap asks for a video,
 * and its reward comes back through CheckCount, which lowers the count, refreshes the label and at
 * zero stores the unlock.
 */
#include "menus/WatchToUnlockWeapon.h"

#include "core/GameEnums.h"
#include "menus/HorseSelectionTween.h"
#include "monetisation/GoogleAdMobController_Single.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/UiText.h"
#include "platform/prefs/PrefsStore.h"
#include "remoteconfig/gameConfigs.h"

#include <fmt/format.h>

const velmora::MethodTable& WatchToUnlockWeapon::callableMethods() {
  static const velmora::MethodTable t{"WatchToUnlockWeapon",
                                      {velmora::method("CheckCount", &WatchToUnlockWeapon::CheckCount)}};
  return t;
}

void WatchToUnlockWeapon::start() { showCount(); }

void WatchToUnlockWeapon::onTap() {
  GoogleAdMobController_Single* ads = GoogleAdMobController_Single::instance.get();
  if (!ads) return;
  // The button may be gone by the time the reward arrives (the scene left, the horse
  // unlocked); its reward then changes nothing.
  velmora::Ref<WatchToUnlockWeapon> self(this);
  ads->ShowRewarded([self] {
    if (self) self->CheckCount();
  });
}

void WatchToUnlockWeapon::CheckCount() {
  // Lowered before the label and the test, so with TotalViews at 1 this reward is the one that
  // unlocks.
  TotalViews -= 1;
  showCount();
  if (TotalViews <= 0) {
    // Entry 0 stands for horse 2, so horse 5 reads flags[3]. Each flag that is set unlocks its
    // horse.
    const bool flags[] = {Isbull2, Isbull3, Isbull4, Isbull5, Isbull6};
    for (int horse = 2; horse <= 6; ++horse) {
      if (!flags[horse - 2]) continue;
      engine().log().info("watch to unlock: horse {} unlocked", horse);
      // Stored before CheckUnLock is called, so the selection screen can find the new state.
      app().prefs().setString(GameEnums::charUnlocked(horse), "true");
      if (HorseSelectionTween::Inst) HorseSelectionTween::Inst->CheckUnLock();
    }
    if (gameConfigs::mee) gameConfigs::mee->jarToast("Congratulations New Bull Unlocked!");
    return;
  }
  if (gameConfigs::mee) gameConfigs::mee->jarToast(fmt::format("Watch {} more videosto unlock", TotalViews));
}

void WatchToUnlockWeapon::showCount() {
  if (WatchText) WatchText->setText(fmt::format("Watch {} videos\nto unlock", TotalViews));
}
