#pragma once

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <string>

namespace velmora {
class App;
}

// The game-services identifiers and the distance achievements, the show-with-sign-in
// screens, the collected-object list and the saved game.
class GSConfig : public velmora::Component {
 public:
  static std::string LeaderBoardID;

  // Unlocks the distance achievements reached.
  static void CheckAchievments(velmora::App& app);
};
