#pragma once

#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"

#include <string_view>

namespace velmora {
class Camera;
class GuiText;
class GuiTexture;
class SceneObject;
class Transform;
}  // namespace velmora

// The run's chase camera and distance counter: follows the rider at one of its
// viewpoints, switches them with the two camera buttons and the power key, keeps the
// light at matching angles and turns the camera's progress into the distance.
class SmoothFollowCs : public velmora::GameComponent {
 public:
  static velmora::Ref<SmoothFollowCs> mee;

  // Light angles of the normal view, and of the opening and the power mode.
  static constexpr velmora::Vec3 kNormalLight{50, 330, 0};
  static constexpr velmora::Vec3 kPowerLight{48.22958f, 208.8466f, 226.192f};
  // Camera angles of the viewpoints.
  static constexpr velmora::Vec3 kNearViewAngles{20, 330.95f, 0};
  static constexpr velmora::Vec3 kSideViewAngles{9, 270, 0};
  static constexpr velmora::Vec3 kLowTopViewAngles{15, 230, 0};
  static constexpr velmora::Vec3 kHighTopViewAngles{50, 0, 0};
  // The follower's z at the track's start, and the units of track per distance point.
  static constexpr float kTrackStartZ = -1178;
  static constexpr float kUnitsPerDistance = 25;

  velmora::Ref<velmora::Transform> target;  // the rider "QZ"
  float distance = 14.43f;
  int camheight = 0;
  float damping = 7;
  velmora::Ref<velmora::Camera> cam;
  velmora::Ref<velmora::GuiTexture> changePosition;
  velmora::Ref<velmora::GuiTexture> changeTopPosition;
  int changeCamPosition = 0;   // 1 near view, 2 side view
  int changeCamPosition2 = 0;  // 1 low top view, 2 high top view
  bool onlyTopView = false;
  bool startingCamView = false;
  bool horseDead = false;
  velmora::Vec3 wantedPosition{0, 0, 0};
  int distanceTraveled = 0;
  velmora::Ref<velmora::GuiText> _distance;
  velmora::Ref<velmora::SceneObject> PlayAreaGUI;
  velmora::Ref<velmora::SceneObject> magnetIcon;  // shown above the runner under a magnet
  velmora::Ref<velmora::SceneObject> myDirectionLight;

  void start() override;
  void update() override;
  void onDestroy() override;
  // After the runner has moved, before the pickups.
  int executionOrder() const override { return -100; }

  void PlayAreaCheck();
  void EnablePlayAreaUI();
  void firstLightAngle();
  void powerModeOn();
  void powermodeOff();
  void powermodeBool();
  void changeStartingPos();
  void testingCamPosFun(velmora::Vec2 position);
  void distanceFun();

  // Turns the camera to `angles` over 1.2 s after 0.01 s; the ease name travels under a
  // key the tween service does not read, so its default ease applies.
  void rotateCamera(velmora::Vec3 angles, std::string_view easeName, float time = 1.2f);

  VELMORA_CALLABLE_METHODS()

 private:
  void setLight(velmora::Vec3 angles);
  void showDistance();
};
