#pragma once

#include "platform/app/App.h"
#include "platform/engine/objects/Component.h"

namespace velmora {

// A component of the game: besides its engine it reaches the running game's platform
// (physics, store, web, services). Every component above the platform derives from it.
class GameComponent : public Component {
 public:
  App& app() const { return App::of(engine()); }
};

}  // namespace velmora
