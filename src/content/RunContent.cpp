#include "content/RunContent.h"
#include "core/SceneFlow.h"

#include "content/GameSceneParts.h"
#include "platform/app/App.h"

void registerRunContent(velmora::App& app) {
  gamescene::registerRunnerTemplates(app.engine().resources());
  app.engine().scenes().registerScene(std::string(SceneNames::Game),
                                      [&app](velmora::Engine&) { gamescene::buildGameScene(app); });
  // Reached from no screen of the game; kept for the pause screen of its own.
  app.engine().scenes().registerScene(std::string(SceneNames::PauseScreen), gamescene::buildPauseScreen);
}
