#pragma once

#include "core/PressOnlyButtons.h"
#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/schedule/Routine.h"
#include "platform/physics/RaycastHit.h"

#include <optional>

namespace velmora {
class GuiTexture;
class SceneObject;
}  // namespace velmora

// The older main menu: the title and the horse come into place, the buttons fade in one
// after another, the music starts, and the buttons lead to the horse selection and the
// store page (through the loading scene) or open the small settings pop-up; the 3D play
// button goes straight to a run.
class MenuPage : public velmora::GameComponent {
  VELMORA_CALLABLE_METHODS()

 public:
  static constexpr const char* kPlayButton = "PlayButton";
  static constexpr float kMusicDelay = 1.5f;

  // True while the next press on the settings button opens the pop-up; kept across
  // visits of the menu within a launch.
  static bool showSettings;

  velmora::Ref<velmora::SceneObject> title;
  velmora::Ref<velmora::SceneObject> Player;
  velmora::Ref<velmora::GuiTexture> Gplus;
  velmora::Ref<velmora::GuiTexture> FBShare;
  velmora::Ref<velmora::GuiTexture> Settings;
  velmora::Ref<velmora::GuiTexture> SettingsPop;
  velmora::Ref<velmora::GuiTexture> audioBtn;
  velmora::Ref<velmora::GuiTexture> MgBtn;
  velmora::Ref<velmora::GuiTexture> Lboard;
  velmora::Ref<velmora::GuiTexture> Achievments;
  velmora::Ref<velmora::GuiTexture> playBtn;
  velmora::Ref<velmora::GuiTexture> Store;
  velmora::Ref<velmora::GuiTexture> Mg;
  std::optional<velmora::RaycastHit> hit;
  velmora::Ray ray;

  void start() override;
  void update() override;

  // Acts on the buttons under a pointer position (pixels from the bottom left).
  void MovementControl(velmora::Vec2 position);
  // Brings the settings pop-up in (true) or takes it away (false).
  void show(bool boo);
  velmora::Routine PlayAudio();
  void ShakeComplete();

 private:
  void sizeButtons();
  void playIntro();
  void buildButtons();

  velmora::PressOnlyButtons buttons_;
};
