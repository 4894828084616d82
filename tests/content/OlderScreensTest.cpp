// The older screens as shipped, and the ways between them: the stand-alone pause screen
// leads to the character selection and the main menu, the main menu to the selection,
// the store page and a run, the store page and the pages of the menu back home; the
// character selection buys with the coins the other level-fail board credits in a run.
#include "content/GameContent.h"
#include "core/GameEnums.h"
#include "core/SceneFlow.h"
#include "core/TempPrefs.h"
#include "menus/characterSelTween.h"
#include "monetisation/GoogleAdMobController_Single.h"
#include "platform/app/App.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "run/Gui_PlayArea.h"
#include "run/LoopTrackCs.h"
#include "run/PlyerMStright.h"
#include "run/levelFail.h"
#include "run/pauseScreen.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A fresh app with the game's scenes and its own preferences, driven a frame at a time. Tests use
// one Game per path, so that neither the scene nor the stored values of one path reach the next.
struct Game {
  velmora::App app;
  // Has to stay below app: members are initialised in the order of their declaration, and this
  // reference comes from app.
  velmora::Engine& e = app.engine();
  Game() {
    registerGameContent(app);
    app.prefs().setString(GameEnums::IsAppStart, "false");  // the tutorial was seen before
  }
  void open(std::string_view scene) {
    e.scenes().loadScene(scene);
    e.runFrames(2);
  }
  const std::string& scene() { return e.scenes().activeSceneName(); }
  // The tap is merely scripted by the first call; the step after it runs the frame in which the
  // game sees it.
  void tap(velmora::Vec2 at) {
    e.input().script().tap(at);
    e.step();
  }
  // For buttons drawn as GUI textures, whose rectangle is already in screen coordinates. World
  // objects go through tapObject, which projects their position with the main camera and so needs
  // a scene that has one.
  void tapTexture(std::string_view name) {
    tap(e.find(name)->getComponent<velmora::GuiTexture>()->screenRect().center());
  }
  void tapObject(std::string_view name) {
    const velmora::Vec3 p = e.mainCamera()->worldToScreenPoint(e.find(name)->transform().position());
    tap({p.x, p.y});
  }
  // Frames until the scene is up, within a few seconds.
  bool reach(std::string_view target) {
    // Stops at the first frame in which the scene is up. The name is compared once more after the
    // loop, so a change made by the 400th step still counts.
    for (int i = 0; i < 400 && scene() != target; ++i) e.step();
    return scene() == target;
  }
};

TEST(OlderScreens, ThePauseScreensRestartAndHomeReachTheirScenes) {
  struct Way {
    // A pointer to member names the button without needing a board, since the board does not exist
    // until the loop has opened the scene.
    velmora::Ref<velmora::GuiTexture> pauseScreen::*button;
    std::string_view scene;
  };
  for (const Way& w :
       {Way{&pauseScreen::resetBtn, SceneNames::characterSelection}, Way{&pauseScreen::homeBtn, SceneNames::Menu}}) {
    Game g;
    g.open(SceneNames::PauseScreen);
    pauseScreen& board = *g.e.find("pauseScreen")->getComponent<pauseScreen>();
    g.tap((board.*w.button)->screenRect().center());
    // The tap has already run one frame; the scene has to be up after this second one, with no
    // longer wait allowed.
    g.e.step();
    EXPECT_EQ(g.scene(), w.scene);
    EXPECT_NE(g.e.mainCamera(), nullptr) << "a scene was built";
  }
}

TEST(OlderScreens, TheMainMenuLeadsToTheSelectionTheStoreAndARun) {
  struct Way {
    // The presses are stored as functions because the main menu mixes two kinds of button: playBtn
    // and Store are GUI textures, while PlayButton is a world object.
    std::function<void(Game&)> press;
    std::string_view scene;
  };
  for (const Way& w : {Way{[](Game& g) { g.tapTexture("playBtn"); }, SceneNames::HorseSelection},
                       Way{[](Game& g) { g.tapTexture("Store"); }, SceneNames::StorePage},
                       Way{[](Game& g) { g.tapObject("PlayButton"); }, SceneNames::Game}}) {
    Game g;
    g.open(SceneNames::Menu);
    w.press(g);
    EXPECT_TRUE(g.reach(w.scene)) << w.scene;
  }
}

TEST(OlderScreens, TheMainMenuStartsTheLevelFailAdCountAgain) {
  Game g;
  // Any value other than 0 would do here. Opening the main menu has to clear it without a tap.
  g.app.prefs().setInt(TempPrefs::TempForAd, 3);
  g.open(SceneNames::Menu);
  EXPECT_EQ(g.app.prefs().getInt(TempPrefs::TempForAd), 0);
}

TEST(OlderScreens, TheStorePageAndTheMenusPagesLeadBackHome) {
  Game g;
  g.open(SceneNames::StorePage);
  g.tapObject("Home");
  // SceneNames::menu and SceneNames::Menu are two different scenes whose names differ in the
  // capital letter. The store page leads home to the first, and the Home button there leads on to
  // the second.
  ASSERT_TRUE(g.reach(SceneNames::menu));
  g.tapObject("Home");
  ASSERT_TRUE(g.reach(SceneNames::Menu));
  Game s;
  s.open(SceneNames::Settings);
  s.tapObject("Home");
  EXPECT_TRUE(s.reach(SceneNames::Menu));
}

TEST(OlderScreens, TheStoresCoinVideoPaysAThousandCoins) {
  Game g;
  g.app.prefs().setInt(GameEnums::totalCoinsNSR, 500);
  // The ad controller is added by hand and given its unit before a frame runs, so the request for
  // the video has an id to use.
  auto& ads = g.e.createObject("GoogleAdMobController").addComponent<GoogleAdMobController_Single>();
  ads._rewarded_VideoAd_ID = "unit-rewarded";
  g.open(SceneNames::StorePage);
  g.e.runFor(1);  // the video loads
  g.tapObject("WatchVideoForCoins");
  // The video pays 1 s after it is shown, so this wait covers the reward: 500 + 1000 = 1500.
  g.e.runFor(1.5);
  EXPECT_EQ(g.app.prefs().getInt(GameEnums::totalCoinsNSR), 1500);
}

TEST(OlderScreens, ARunCreditsItsCoinsToTheSelectionWhichBuysAndRidesWithThem) {
  Game g;
  // Chosen so that the price is within reach only with the run's coins: 9990 + 12 = 10002, and
  // buying for 10000 leaves 2.
  g.app.prefs().setInt(GameEnums::Coins, 9990);
  g.app.prefs().setInt(GameEnums::keysNumber, 0);
  g.open(SceneNames::Game);
  g.e.step();  // the track loop puts the runner on the track
  ASSERT_TRUE(PlyerMStright::mee);
  PlyerMStright& runner = *PlyerMStright::mee;
  Gui_PlayArea::gui->Coins = 12;
  runner.Fall();
  g.e.runFor(0.5);
  // The fall brings up the save-me offer first. Closing it leads to the level-fail board, where
  // the run's coins are credited.
  g.tap(LoopTrackCs::mee->saveclose->screenRect().center());  // no save-me
  g.e.runFor(0.5);
  ASSERT_TRUE(LoopTrackCs::mee->TryAgainGUI->activeSelf());
  EXPECT_EQ(g.app.prefs().getInt(GameEnums::Coins), 10002) << "the run's coins, once";
  // Two more seconds with the board up would show a credit repeated from frame to frame.
  g.e.runFor(2);
  EXPECT_EQ(g.app.prefs().getInt(GameEnums::Coins), 10002);

  // Character 2 costs 10000.
  g.open(SceneNames::characterSelection);
  EXPECT_EQ(g.e.find("TotalCoins")->getComponent<velmora::GuiText>()->text(), "10002");
  g.tapObject("Ch2");
  // The same button has two meanings: this first tap buys the chosen character, and the second one
  // below, now that it is owned, starts the run with it.
  g.tapObject("playOrBuys");
  EXPECT_EQ(g.app.prefs().getInt(GameEnums::Coins), 2);
  EXPECT_EQ(g.app.prefs().getInt(GameEnums::TotalUnlockedChars), 1);
  g.tapObject("playOrBuys");
  EXPECT_EQ(characterSelTween::charSelected, "Player2");
  EXPECT_TRUE(g.reach(SceneNames::Game));
}

}  // namespace
