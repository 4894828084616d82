// The stand-alone pause board "PauseScreen": five buttons that place themselves from the
// screen size (the pause screen's own component puts their pixel insets), anchored at
// the screen's lower-left corner, except the close button, which is raised above the
// row of the others so that it never meets the restart button.
#include "content/GameSceneParts.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"
#include "run/pauseScreen.h"

namespace gamescene {

namespace {
constexpr float kBoardDepth = 60;
constexpr velmora::Vec3 kRowAt{0, 0, 0};
constexpr velmora::Vec3 kCloseAt{0, 0.35f, 0};
}  // namespace

void buildPauseScreen(velmora::Engine& e) {
  velmora::SceneObject& board = e.createObject("pauseScreen");
  board.transform().setPosition({0, 0, kBoardDepth});
  velmora::Transform* b = &board.transform();
  for (const char* name : {"reset", "mute", "home", "Tgame"}) guiTexture(e, name, b, kRowAt, {0, 0});
  guiTexture(e, "closebutton", b, kCloseAt, {0, 0});
  board.addComponent<pauseScreen>();
}

}  // namespace gamescene
