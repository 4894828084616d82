#include "app/SceneList.h"

#include "content/GameContent.h"
#include "platform/app/App.h"

#include <ostream>

namespace velmora::cli {

void listScenes(std::ostream& out) {
  // A game with an in-memory store: registering the content touches nothing on disk.
  App app;
  registerGameContent(app);
  for (const std::string& name : app.engine().scenes().sceneNames()) out << name << "\n";
}

}  // namespace velmora::cli
