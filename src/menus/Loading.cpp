#include "menus/Loading.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/GuiTexture.h"

void Loading::start() {
  if (LoadintText) GuiTextureSizer(*LoadintText, kCaptionWidth, kCaptionHeight);
}

void Loading::update() {
  // One wait is enough: the load it ends with takes this scene and its routines away.
  if (waiting_ || engine().scenes().streamProgress(levelName) != 1.0f) return;
  waiting_ = true;
  startRoutine(wait());
}

velmora::Routine Loading::wait() {
  co_await velmora::WaitSeconds{1};
  engine().scenes().loadScene(levelName);
}
