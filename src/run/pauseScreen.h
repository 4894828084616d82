#pragma once

#include "core/PressOnlyButtons.h"
#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"

#include <string>

namespace velmora {
class GuiTexture;
}

// A pause board of its own, with press-only buttons: restart (to the character
// selection), close, home (to the main menu), and the more-games and sound buttons,
// which do nothing here. Leaving or closing gives the game its time back and forgets
// the player's mute; the sound volume stays as it is.
class pauseScreen : public velmora::GameComponent {
 public:
  velmora::Ref<velmora::GuiTexture> resetBtn;   // "reset"
  velmora::Ref<velmora::GuiTexture> audioBtn;   // "mute"
  velmora::Ref<velmora::GuiTexture> homeBtn;    // "home"
  velmora::Ref<velmora::GuiTexture> mGamesBtn;  // "Tgame"
  velmora::Ref<velmora::GuiTexture> closeBtn;   // "closebutton"
  std::string levelName;                        // the scene it pauses

  void start() override;
  void update() override;

  void MovementControl(velmora::Vec2 position);

 private:
  void placeButtons();
  void buildButtons();
  void playOn();

  velmora::PressOnlyButtons buttons_;
};
