#include "demos/DemoEscape.h"

#include "core/SceneFlow.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/Gui.h"

namespace demoescape {

namespace {
constexpr velmora::Color kRed{1, 0, 0, 1};
}  // namespace

void drawLabel(velmora::Engine& engine) {
  velmora::GuiStyle red;
  red.textColor = kRed;
  const auto h = static_cast<float>(engine.screen().height());
  engine.gui().label({10, h - 30, 400, 20}, kLabel, red);
}

// The demos came from a build of their own whose first scene was the selection; here the
// first scene is the game's launch, so the key goes to the selection the line names.
void checkKey(velmora::Engine& engine) {
  if (engine.input().keyWentDown(velmora::Key::Escape)) engine.scenes().loadScene(SceneNames::DemoSelection);
}

}  // namespace demoescape
