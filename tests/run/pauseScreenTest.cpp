/*
 * Opens the pause board on its own in a real App and checks where it puts its buttons and what a
 * press on each one does to the scene, the clock and the pause and mute flags. The fixture loads
 * the board's scene, then sets up a paused, muted game. A press goes through the scripted input
 * and takes effect in the engine step that follows. The parameterised cases share one test body,
 * and each row gives the expected outcome for its button.
 */
#include "core/SceneFlow.h"
#include "platform/app/App.h"
#include "platform/engine/present/GuiTexture.h"
#include "run/Gui_PlayArea.h"
#include "run/mute.h"
#include "run/pauseScreen.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

// The stand-alone pause board: its five buttons, which the board places itself from the
// lower-left corner, the close button raised clear of the row of the others.
void buildPauseScreen(velmora::Engine& e) {
  velmora::SceneObject& board = e.createObject("pauseScreen");
  for (const char* name : {"reset", "mute", "home", "Tgame", "closebutton"}) {
    velmora::SceneObject& button = e.createObject(name, &board.transform());
    if (std::string_view(name) == "closebutton") button.transform().setLocalPosition({0, 0.35f, 0});
    button.transform().setLocalScale({0, 0, 1});
    button.addComponent<velmora::GuiTexture>().texture = e.resources().texture(name);
  }
  // Added last, so the five children already exist when the component arrives.
  board.addComponent<pauseScreen>();
}

// The stand-alone pause board, opened over a paused game by a muted player.
struct PauseScreenBoard : ::testing::Test {
  velmora::App app;
  void SetUp() override {
    app.engine().scenes().registerScene(std::string(SceneNames::PauseScreen), buildPauseScreen);
    for (std::string_view scene : {SceneNames::characterSelection, SceneNames::Menu})
      app.engine().scenes().registerScene(std::string(scene), [](velmora::Engine&) {});
    app.engine().scenes().loadScene(SceneNames::PauseScreen);
    app.engine().step();
    app.engine().step();
    // The paused state is set after the scene has loaded and stepped, so nothing done while
    // loading can overwrite it. The two flags belong to their classes and not to this App, which
    // is why each test sets them anew.
    app.engine().time().setTimeScale(0);
    Gui_PlayArea::gamePause = true;
    mute::mute1 = true;
    app.engine().audio().setListenerVolume(0);
  }
  // Both lookups are dereferenced unchecked, so call this only while the board exists.
  pauseScreen& screen() { return *app.engine().findIncludingInactive("pauseScreen")->getComponent<pauseScreen>(); }
  void tap(const velmora::Ref<velmora::GuiTexture>& button) {
    app.engine().input().script().tap(button->screenRect().center());
    app.engine().step();
  }
};

TEST_F(PauseScreenBoard, PlacesItsButtonsFromTheScreenSize) {
  EXPECT_EQ(screen().levelName, SceneNames::PauseScreen);
  // 1920 x 1080: W / 7 = 274.28 taken whole, H / 10 = 108.
  EXPECT_EQ(screen().resetBtn->pixelInset(), (velmora::Rect{1200, 108, 274, 274}));
  // Left edges keep their fraction, 1920 / 2.2 = 872.7, while the side is cut to 274.
  EXPECT_EQ(screen().audioBtn->pixelInset(), (velmora::Rect{1920 / 2.2f, 108, 274, 274}));
  EXPECT_EQ(screen().homeBtn->pixelInset(), (velmora::Rect{96, 108, 274, 274}));
  EXPECT_EQ(screen().mGamesBtn->pixelInset(), (velmora::Rect{1920 / 4.5f, 108, 274, 274}));
  // The close button has a fixed side of 128 and sits at 1080 / 3.8 = 284.2, above the row at 108.
  EXPECT_EQ(screen().closeBtn->pixelInset(), (velmora::Rect{1920 / 1.4f, 1080 / 3.8f, 128, 128}));
}

struct ButtonCase {
  const char* name;
  // A pointer to member lets the table name a button before any board exists; the test applies it
  // to the live one.
  velmora::Ref<velmora::GuiTexture> pauseScreen::*button;
  std::string_view scene;  // the scene loaded, or the pause screen's own when it stays
  bool boardStays;
  bool playsOn;
};

class PauseScreenButtons : public PauseScreenBoard, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(PauseScreenButtons, ActOnThePress) {
  const ButtonCase& c = GetParam();
  tap(screen().*c.button);
  EXPECT_EQ(app.engine().scenes().activeSceneName(), c.scene);
  // boardStays counts only while the pause scene is still active, so the Reset and Home rows never
  // have it compared.
  if (c.scene == SceneNames::PauseScreen) {
    EXPECT_EQ(app.engine().find("pauseScreen") != nullptr, c.boardStays);
  }
  // When play does not resume, these three checks expect the values SetUp left: 0, true and true.
  EXPECT_FLOAT_EQ(app.engine().time().timeScale(), c.playsOn ? 1 : 0);
  EXPECT_EQ(Gui_PlayArea::gamePause, !c.playsOn);
  EXPECT_EQ(mute::mute1, !c.playsOn) << "leaving or closing forgets the mute";
  EXPECT_FLOAT_EQ(app.engine().audio().listenerVolume(), 0) << "and leaves the volume as it is";
}

// The row's name becomes the test's suffix, so it must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Buttons, PauseScreenButtons,
    ::testing::Values(ButtonCase{"Reset", &pauseScreen::resetBtn, SceneNames::characterSelection, false, true},
                      ButtonCase{"Close", &pauseScreen::closeBtn, SceneNames::PauseScreen, false, true},
                      ButtonCase{"Home", &pauseScreen::homeBtn, SceneNames::Menu, true, true},
                      ButtonCase{"MoreGames", &pauseScreen::mGamesBtn, SceneNames::PauseScreen, true, false},
                      ButtonCase{"Sound", &pauseScreen::audioBtn, SceneNames::PauseScreen, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
