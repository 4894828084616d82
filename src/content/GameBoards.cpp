// The boards over the track and the run's own display. Sizes are authored for a screen
// 1920 wide (the track loop scales them with the screen width); anchors are screen
// fractions from the bottom left. The buttons are laid out so that no two of them meet,
// on any board, on screens from 16:9 to 20:9: the pause button and the camera buttons
// keep to the right-hand column, the try-again buttons to the bottom row (once the
// board's entrance has brought them there), the pause board's to the row above it, and
// the save-me and tutorial buttons higher still.
#include "content/GameSceneParts.h"
#include "content/GuiButton.h"
#include "core/BoardAnnouncer.h"
#include "core/ObjectNames.h"
#include "monetisation/AdManger_Int.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/ParticleSystem.h"
#include "platform/engine/present/Renderer.h"
#include "run/Gui_PlayArea.h"
#include "run/LoopTrackCs.h"
#include "run/SmoothFollowCs.h"
#include "run/Timer.h"
#include "run/TryAgainTween.h"
#include "run/forsaveMe.h"
#include "run/levelFail.h"

namespace gamescene {

using velmora::Vec2;
using velmora::Vec3;

namespace {

// Depths: boards over the run display, buttons over their boards.
constexpr float kDisplayDepth = 10;
constexpr float kTryAgainDepth = 50;
constexpr float kSaveMeDepth = 55;
constexpr float kPauseDepth = 60;
constexpr float kTutorialDepth = 70;
constexpr float kBackground = -1;

// Run display and its buttons.
constexpr Vec3 kDistanceTextAt{0.02f, 0.94f, 0};
constexpr Vec3 kCoinsTextAt{0.02f, 0.88f, 0};
constexpr Vec3 kCoinIconAt{0.005f, 0.865f, 0};
constexpr Vec2 kCoinIconSize{40, 40};
constexpr Vec3 kPauseButtonAt{0.92f, 0.82f, kDisplayDepth};
constexpr Vec2 kPauseButtonSize{140, 140};
constexpr Vec3 kNormalViewButtonAt{0.92f, 0.45f, kDisplayDepth};
constexpr Vec3 kTopViewButtonAt{0.92f, 0.22f, kDisplayDepth};
constexpr Vec2 kCameraButtonSize{150, 150};

// Try-again board (its root at (0, 0, 50) is on screen, at (100, 0, 50) off to the side).
// Its entrance brings the board in from the left to x 0.2, the buttons up from below the
// screen into their row at y 0.05 and the texts in from the right to x 0.57 beside the
// icons, which wait in their places.
constexpr Vec3 kTryAgainBoardAt{-0.7f, 0.12f, kBackground};
constexpr Vec2 kTryAgainBoardSize{1100, 760};
constexpr float kTryAgainButtonsFrom = -0.3f;
constexpr Vec3 kTryAgainHomeAt{0.28f, kTryAgainButtonsFrom, 0};
constexpr Vec3 kTryAgainResetAt{0.45f, kTryAgainButtonsFrom, 0};
constexpr Vec3 kTryAgainMoreAt{0.62f, kTryAgainButtonsFrom, 0};
// Share and leaderboard wait at the ends of the row, where the entrance leaves it.
constexpr float kTryAgainRow = 0.05f;
constexpr Vec3 kTryAgainShareAt{0.11f, kTryAgainRow, 0};
constexpr Vec3 kTryAgainLeaderboardAt{0.79f, kTryAgainRow, 0};
constexpr Vec2 kBoardButtonSize{200, 200};
constexpr Vec3 kDistanceIconAt{0.5f, 0.55f, 0};
constexpr Vec3 kCoinsIconAt{0.5f, 0.45f, 0};
constexpr Vec2 kBoardIconSize{90, 90};
constexpr float kTryAgainTextsFrom = 1.2f;
constexpr Vec3 kDistanceTravelledAt{kTryAgainTextsFrom, 0.57f, 0};
constexpr Vec3 kCoinsCollectedAt{kTryAgainTextsFrom, 0.47f, 0};
constexpr Vec3 kBestDistanceAt{kTryAgainTextsFrom, 0.36f, 0};

// Pause board.
constexpr Vec3 kPauseBoardAt{0.265f, 0.2f, kBackground};
constexpr Vec2 kPauseBoardSize{900, 640};
constexpr Vec3 kPauseHomeAt{0.3f, 0.3f, 0};
constexpr Vec3 kPauseResetAt{0.45f, 0.3f, 0};
constexpr Vec3 kPauseMoreAt{0.6f, 0.3f, 0};

// Save-me board.
constexpr Vec3 kSaveMeBoardAt{0.265f, 0.22f, kBackground};
constexpr Vec2 kSaveMeBoardSize{900, 600};
constexpr Vec3 kSaveVideoAt{0.405f, 0.56f, 0};
constexpr Vec2 kSaveVideoSize{360, 160};
constexpr Vec3 kSaveCloseAt{0.69f, 0.72f, 0};
constexpr Vec2 kSaveCloseSize{110, 110};
constexpr Vec3 kSaveCountdownAt{0.47f, 0.45f, 0};
constexpr Vec3 kSaveCountAt{0.47f, 0.32f, 0};
constexpr std::string_view kSaveCountStart = "100";

// Tutorial overlay: the hints slide and fade in place, the OK button slides in from the
// left to x 0.4; each starts transparent. The track loop sizes them from the screen.
constexpr Vec3 kHelp1At{0.4f, 0.3f, kTutorialDepth};
constexpr Vec3 kHelp2At{0.2f, 0.45f, kTutorialDepth};
constexpr Vec3 kHelp3At{0.5f, 0.45f, kTutorialDepth};
constexpr Vec3 kHelpOkAt{-0.2f, 0.78f, kTutorialDepth};

velmora::GuiTexture& hiddenHint(velmora::Engine& e, std::string_view name, Vec3 at) {
  velmora::GuiTexture& t = guiTexture(e, name, nullptr, at, {0, 0});
  t.color.a = 0;
  return t;
}

// The board's share goes to a messaging app through the social component, which the
// first scene keeps; its leaderboard to the facade of this scene.
void buildTryAgainServices(velmora::Engine& e, velmora::Transform* board) {
  velmora::SceneObject& facade = e.createObject("AdManger_Int");
  facade.addComponent<AdManger_Int>();
  facade.addComponent<SceneStartMessage>().method = "GP_AutoSignIn";

  auto& share =
      guiTexture(e, "TryAgainShare", board, kTryAgainShareAt, kBoardButtonSize).sceneObject().addComponent<GuiButton>();
  share.sizeToWidth = true;
  share.targetName = "FBMainMenu";
  share.onClick = "ShareGameLink";
  share.argument = std::string("whatsapp");
  auto& leaderboard = guiTexture(e, "TryAgainLeaderboard", board, kTryAgainLeaderboardAt, kBoardButtonSize)
                          .sceneObject()
                          .addComponent<GuiButton>();
  leaderboard.sizeToWidth = true;
  leaderboard.target = &facade;
  leaderboard.onClick = "Show_Lb";
}

}  // namespace

velmora::GuiTexture& guiTexture(velmora::Engine& e, std::string_view name, velmora::Transform* parent, Vec3 anchor,
                                Vec2 size) {
  velmora::SceneObject& o = e.createObject(std::string(name), parent);
  o.transform().setLocalPosition(anchor);
  // The local scale is the texture's scale offset, which is none until a press shrinks it.
  o.transform().setLocalScale({0, 0, 1});
  auto& t = o.addComponent<velmora::GuiTexture>();
  if (size.x > 0 && size.y > 0)
    t.texture = e.resources().texture(name, static_cast<int>(size.x), static_cast<int>(size.y));
  else
    t.texture = e.resources().texture(name);
  if (size.x > 0 && size.y > 0) t.setPixelInset({0, 0, size.x, size.y});
  return t;
}

velmora::GuiText& guiText(velmora::Engine& e, std::string_view name, velmora::Transform* parent, Vec3 anchor) {
  velmora::SceneObject& o = e.createObject(std::string(name), parent);
  o.transform().setLocalPosition(anchor);
  return o.addComponent<velmora::GuiText>();
}

void buildRunDisplay(velmora::Engine& e, SmoothFollowCs& chase) {
  velmora::SceneObject& area = e.createObject("PlayAreaGUI");
  velmora::Transform& a = area.transform();
  chase._distance = &guiText(e, "DistanceText", &a, kDistanceTextAt);
  auto& coins = area.addComponent<Gui_PlayArea>();
  coins.coinsTxt = &guiText(e, "CoinsText", &a, kCoinsTextAt);
  guiTexture(e, "CoinIcon", &a, kCoinIconAt, kCoinIconSize);
  chase.PlayAreaGUI = &area;

  // The camera buttons stay up when the runner dies: the top view can still be changed.
  velmora::SceneObject& buttons = e.createObject("CameraButtons");
  chase.changePosition =
      &guiTexture(e, ObjectNames::changePosition, &buttons.transform(), kNormalViewButtonAt, kCameraButtonSize);
  chase.changeTopPosition =
      &guiTexture(e, ObjectNames::changeTopPosition, &buttons.transform(), kTopViewButtonAt, kCameraButtonSize);
  guiTexture(e, "pauseButton", nullptr, kPauseButtonAt, kPauseButtonSize);

  velmora::SceneObject& icon = e.createObject("MagnetIcon");
  icon.addComponent<velmora::Renderer>(*e.resources().material("magnetIcon"));
  chase.magnetIcon = &icon;
}

void buildBoards(velmora::Engine& e, LoopTrackCs& loop) {
  velmora::SceneObject& tryAgain = e.createObject("TryAgainGUI");
  tryAgain.transform().setPosition({0, 0, kTryAgainDepth});
  velmora::Transform* ta = &tryAgain.transform();
  velmora::GuiTexture& board = guiTexture(e, "tryaAgainBoard", ta, kTryAgainBoardAt, kTryAgainBoardSize);
  board.color.a = 0;
  velmora::GuiTexture& home = guiTexture(e, "TryAgainHome", ta, kTryAgainHomeAt, kBoardButtonSize);
  velmora::GuiTexture& reset = guiTexture(e, "TryAgainReset", ta, kTryAgainResetAt, kBoardButtonSize);
  velmora::GuiTexture& more = guiTexture(e, "TryAgainMore", ta, kTryAgainMoreAt, kBoardButtonSize);
  guiTexture(e, "distanceTexture", ta, kDistanceIconAt, kBoardIconSize);
  guiTexture(e, "coinsTexture", ta, kCoinsIconAt, kBoardIconSize);
  loop.distanceTravelled = &guiText(e, "distanceTravelled", ta, kDistanceTravelledAt);
  loop.coinsCollected = &guiText(e, "coinsCollected", ta, kCoinsCollectedAt);
  loop.bestDistance = &guiText(e, "bestDistance", ta, kBestDistanceAt);
  buildTryAgainServices(e, ta);
  loop.TryAgainGUI = &tryAgain;
  tryAgain.addComponent<BoardAnnouncer>().boardName = "tryAgain";
  // The older screens' coin count, "CoinsEarned", takes each run's coins when the run's
  // end comes up; the swipe character selection spends them.
  e.createObject("levelFail", ta).addComponent<levelFail>();
  auto& entrance = tryAgain.addComponent<TryAgainTween>();
  entrance.Btn1 = &home.sceneObject();
  entrance.Btn2 = &reset.sceneObject();
  entrance.Btn3 = &more.sceneObject();
  entrance.Board = &board.sceneObject();
  entrance.Text1 = &loop.distanceTravelled->sceneObject();
  entrance.Text2 = &loop.bestDistance->sceneObject();
  entrance.Text3 = &loop.coinsCollected->sceneObject();

  velmora::SceneObject& pause = e.createObject("pauseGUI");
  pause.transform().setPosition({0, 0, kPauseDepth});
  velmora::Transform* pa = &pause.transform();
  guiTexture(e, "pauseBoard", pa, kPauseBoardAt, kPauseBoardSize);
  guiTexture(e, "pauseHome", pa, kPauseHomeAt, kBoardButtonSize);
  guiTexture(e, "pauseReset", pa, kPauseResetAt, kBoardButtonSize);
  guiTexture(e, "pauseMore", pa, kPauseMoreAt, kBoardButtonSize);
  loop.pauseGUI = &pause;
  pause.addComponent<BoardAnnouncer>().boardName = "pause";

  velmora::SceneObject& saveMe = e.createObject("saveMeGUI");
  saveMe.transform().setPosition({0, 0, kSaveMeDepth});
  velmora::Transform* sa = &saveMe.transform();
  guiTexture(e, "saveMeBoard", sa, kSaveMeBoardAt, kSaveMeBoardSize);
  loop.savevideobtn = &guiTexture(e, "savevideobtn", sa, kSaveVideoAt, kSaveVideoSize);
  loop.saveclose = &guiTexture(e, "saveclose", sa, kSaveCloseAt, kSaveCloseSize);
  saveMe.addComponent<Timer>().MyTime = &guiText(e, "MyTime", sa, kSaveCountdownAt);
  velmora::GuiText& count = guiText(e, "decrease", sa, kSaveCountAt);
  count.setText(kSaveCountStart);
  saveMe.addComponent<forsaveMe>().decrease = &count;
  loop.saveMeGUI = &saveMe;
  saveMe.addComponent<BoardAnnouncer>().boardName = "saveMe";

  velmora::SceneObject& lc = e.createObject("LCObj");
  lc.addComponent<velmora::ParticleSystem>().playOnAwake = true;
  loop.LCObj = &lc;

  loop.help1 = &hiddenHint(e, "help1", kHelp1At);
  loop.help2 = &hiddenHint(e, "help2", kHelp2At);
  loop.help3 = &hiddenHint(e, "help3", kHelp3At);
  loop.helpokBtn = &hiddenHint(e, "helpokBtn", kHelpOkAt);
}

}  // namespace gamescene
