#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/objects/Resources.h"

#include <memory>

namespace velmora {
class GuiTexture;
}

// The mute button: a tap switches all sound off or on at once; the flag the other
// screens consult follows 0.2 s later.
class mute : public velmora::GameComponent {
 public:
  // The player has muted the game; in memory only, false at every launch.
  static bool mute1;

  std::shared_ptr<const velmora::Texture> muteTex;
  std::shared_ptr<const velmora::Texture> unMuteTex;

  void start() override;
  void update() override;
  // A tap on a collider of the button's object (a button drawn in the world).
  void onTap() override;

  void UpdateMute();
  void updateismute(bool muted);

  VELMORA_CALLABLE_METHODS()

 private:
  void tapped();
  velmora::GuiTexture* texture() const;
};
