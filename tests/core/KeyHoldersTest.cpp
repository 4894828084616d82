/*
 * Checks the shared key strings and two small components: one resets a stored counter, the other
 * keeps its object through a scene load. The component tests add it to an object, step the engine
 * and look at the stored value or the surviving objects.
 */
#include "core/DontDestroy.h"
#include "core/GameEnums.h"
#include "core/GlobalVariables.h"
#include "core/TempPrefs.h"
#include "platform/app/App.h"
#include "platform/prefs/PrefsStore.h"

#include <gtest/gtest.h>

namespace {

TEST(KeyHolders, SharedKeysAgreeAcrossHolders) {
  EXPECT_EQ(GameEnums::totalCoinsNSR, "totalcoins");
  EXPECT_NE(GameEnums::totalCoinsNSR, std::string_view("totalCoins"));
  EXPECT_EQ(GameEnums::charUnlocked(2), "char2data");
  EXPECT_EQ(GameEnums::charUnlocked(7), "char7data");
  // Number 1 has no key and gives an empty string, where 2 gives "char2data".
  EXPECT_TRUE(GameEnums::charUnlocked(1).empty());
  EXPECT_EQ(GlobalVariables::iCoinsForSuperPack, 100000);
}

TEST(KeyHolders, TempPrefsResetsTheLevelFailCounterOnItsFirstFrame) {
  velmora::App app;
  app.prefs().setInt(TempPrefs::TempForAd, 5);
  app.engine().createObject("temp").addComponent<TempPrefs>();
  // Still 5 after the component is added: the reset waits for the first step.
  EXPECT_EQ(app.prefs().getInt("TempForAd"), 5);
  app.engine().step();
  EXPECT_EQ(app.prefs().getInt("TempForAd"), 0);
}

TEST(KeyHolders, DontDestroyKeepsItsObjectAcrossSceneLoads) {
  velmora::App app;
  app.engine().scenes().registerScene("Next", [](velmora::Engine&) {});
  app.engine().createObject("keeper").addComponent<DontDestroy>();
  app.engine().createObject("plain");
  app.engine().scenes().loadScene("Next");
  app.engine().step();
  EXPECT_NE(app.engine().find("keeper"), nullptr);
  EXPECT_EQ(app.engine().find("plain"), nullptr);
}

}  // namespace
