#include "RunningGame.h"

#include "content/RunContent.h"
#include "platform/app/App.h"
#include "run/PlyerMStright.h"

namespace runninggame {

void load(velmora::App& app) {
  registerRunContent(app);
  app.scenes().loadScene("Game");
  app.runFrames(3);
  app.runFor(2.2);  // past the opening view and the pieces' first waits
}

void step(velmora::App& app) {
  PlyerMStright::mee->GameTesting = true;
  app.step();
}

bool runnerDown() { return PlyerMStright::mee->StopRun; }

void revive(velmora::App& app) {
  app.step();
  PlyerMStright::mee->restoreCartPos();
}

}  // namespace runninggame
