/*
 * Eases the chase camera towards an offset from its target each frame and derives the distance
 * counter from the camera's own position. The offset comes from the view state: onlyTopView
 * chooses whether changeCamPosition or changeCamPosition2 counts, and startingCamView overrides
 * the first of them during the opening. Rotation is separate and runs in tweens, so code that
 * switches a view has to set the state and call rotateCamera. Once the runner stops, the camera
 * still follows but the counter stands still.
 */
#include "run/SmoothFollowCs.h"

#include "core/GameEnums.h"
#include "core/ObjectNames.h"
#include "core/ScreenFractions.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/TweenService.h"
#include "platform/prefs/PrefsStore.h"
#include "run/PlyerMStright.h"

#include <fmt/format.h>

using velmora::Vec2;
using velmora::Vec3;

velmora::Ref<SmoothFollowCs> SmoothFollowCs::mee;

VELMORA_STATIC_RESET(SmoothFollowCs) { SmoothFollowCs::mee = nullptr; }

namespace {

constexpr int kDistanceFontDivisor = 55;
constexpr float kStartingViewTime = 1.5f;
constexpr float kOpeningTurnTime = 4;
// These two run one after the other, so the runner's shield ends 13 s after the power key.
constexpr float kPowerModeTime = 10;
constexpr float kPowerGraceTime = 3;
constexpr std::string_view kDistanceLabel = "Distance : ";
// Room for the label and any counter, so the per-frame text never grows its string.
constexpr std::string_view kDistanceRoom = "Distance : -2147483648";

}  // namespace

const velmora::MethodTable& SmoothFollowCs::callableMethods() {
  static const velmora::MethodTable t{"SmoothFollowCs",
                                      {
                                          velmora::method("changeStartingPos", &SmoothFollowCs::changeStartingPos),
                                          velmora::method("powermodeOff", &SmoothFollowCs::powermodeOff),
                                          velmora::method("powermodeBool", &SmoothFollowCs::powermodeBool),
                                          velmora::method("powerModeOn", &SmoothFollowCs::powerModeOn),
                                          velmora::method("PlayAreaCheck", &SmoothFollowCs::PlayAreaCheck),
                                          velmora::method("EnablePlayAreaUI", &SmoothFollowCs::EnablePlayAreaUI),
                                          velmora::method("firstLightAngle", &SmoothFollowCs::firstLightAngle),
                                          velmora::method("distanceFun", &SmoothFollowCs::distanceFun),
                                      }};
  return t;
}

void SmoothFollowCs::onDestroy() {
  if (mee == this) mee = nullptr;
}

void SmoothFollowCs::start() {
  onlyTopView = false;
  velmora::Engine& e = engine();
  if (velmora::SceneObject* o = e.find(ObjectNames::changePosition))
    changePosition = o->getComponent<velmora::GuiTexture>();
  if (velmora::SceneObject* o = e.find(ObjectNames::changeTopPosition))
    changeTopPosition = o->getComponent<velmora::GuiTexture>();

  // The opening is lit like power mode; changeStartingPos sets the normal light 1.5 s later.
  setLight(kPowerLight);
  invoke("changeStartingPos", kStartingViewTime);
  if (PlyerMStright::mee) PlyerMStright::mee->StopRun = false;

  mee = this;
  if (_distance) {
    _distance->fontSize = velmora::screenFontSize(e.screen(), kDistanceFontDivisor);
    _distance->reserve(kDistanceRoom.size());
    showDistance();
  }
  horseDead = false;
  startingCamView = true;
}

void SmoothFollowCs::changeStartingPos() {
  // Both view numbers need to be 1 or 2 from here on, because the camera buttons only switch
  // between those two.
  changeCamPosition = 1;
  changeCamPosition2 = 1;
  startingCamView = false;
  rotateCamera(kNearViewAngles, "easeOutExpo", kOpeningTurnTime);
  setLight(kNormalLight);
}

void SmoothFollowCs::update() {
  velmora::Engine& e = engine();
  if (e.input().pointerWentDown()) testingCamPosFun(e.input().pointerPosition());

  // Searched by name only while there is no target; until one is found the camera stays where it
  // is.
  if (!target)
    if (velmora::SceneObject* rider = e.find(ObjectNames::QZ)) target = &rider->transform();
  PlyerMStright* runner = PlyerMStright::mee.get();
  if (!target || !runner) return;

  const auto h = static_cast<float>(camheight);
  velmora::Transform& self = transform();
  // The share of the remaining gap covered this frame, so a larger damping makes the camera follow
  // more tightly.
  const float follow = e.time().deltaTime() * damping;
  if (runner->StopRun || horseDead) {
    // Offsets are in the target's own space and turn with it: 5 to the side, a little above
    // camheight, and distance behind.
    wantedPosition = target->transformPoint({5, h + 3.2f, -distance});
    self.setPosition(velmora::math::lerp(self.position(), wantedPosition, follow));
    // The counter is not updated in this branch, so the value stored is the one reached when the
    // run stopped.
    distanceFun();
    return;
  }

  // A view number other than 1 or 2 matches no branch, and the camera keeps heading for the last
  // wantedPosition.
  if (!onlyTopView) {
    if (startingCamView)
      wantedPosition = target->transformPoint({8, h + 4, 13 - distance});
    else if (changeCamPosition == 1)
      wantedPosition = target->transformPoint({3, h + 4.2f, 4.5f - distance});
    else if (changeCamPosition == 2)
      wantedPosition = target->transformPoint({8, h + 4, 13 - distance});
  } else {
    if (changeCamPosition2 == 1)
      wantedPosition = target->transformPoint({4, h + 2, 15 - distance});
    else if (changeCamPosition2 == 2)
      wantedPosition = target->transformPoint({0, h + 15, 3 - distance});
  }
  self.setPosition(velmora::math::lerp(self.position(), wantedPosition, follow));

  // Measured at the camera, not the runner, so the counter trails a little and follows the camera
  // back when a save-me sets the runner back.
  distanceTraveled = velmora::math::roundToInt((self.position().z - kTrackStartZ) / kUnitsPerDistance);
  runner->distanceCounted(distanceTraveled);
  showDistance();
}

void SmoothFollowCs::showDistance() {
  if (!_distance) return;
  char buffer[48];
  const auto out = fmt::format_to_n(buffer, sizeof buffer, "{}{}", kDistanceLabel, distanceTraveled);
  // out.size is the length the whole text would need, not what was written, so it is cut to the
  // buffer. The label's 11 characters and an int's 11 at most make 22, well within 48.
  _distance->setText(std::string_view(buffer, out.size < sizeof buffer ? out.size : sizeof buffer));
}

void SmoothFollowCs::testingCamPosFun(Vec2 position) {
  // A camera button hidden by the tutorial takes no press.
  if (changePosition && changePosition->shown() && !horseDead && changePosition->hitTest(position)) {
    // Also leaves the top view: pressed there with changeCamPosition at 1, the button goes
    // straight to the side view, 2.
    if (changeCamPosition == 2) {
      onlyTopView = false;
      changeCamPosition = 1;
      rotateCamera(kNearViewAngles, "easeInOutCirc");
    } else if (changeCamPosition == 1) {
      onlyTopView = false;
      changeCamPosition = 2;
      rotateCamera(kSideViewAngles, "easeInOutQuint");
    }
  }
  if (changeTopPosition && changeTopPosition->shown() && changeTopPosition->hitTest(position)) {
    // Flips before showing, so the first press after the opening turns 1 into 2 and gives the high
    // view.
    if (changeCamPosition2 == 2) {
      changeCamPosition2 = 1;
      rotateCamera(kLowTopViewAngles, "easeInOutCirc");
      onlyTopView = true;
    } else if (changeCamPosition2 == 1) {
      changeCamPosition2 = 2;
      rotateCamera(kHighTopViewAngles, "easeInOutCirc");
      onlyTopView = true;
    }
  }
}

void SmoothFollowCs::rotateCamera(Vec3 angles, std::string_view easeName, float time) {
  // Turns the camera object when one is set, otherwise the object this component sits on.
  velmora::TweenTarget what = cam ? velmora::TweenTarget(cam.get()) : velmora::TweenTarget(sceneObject());
  engine().tweens().rotateTo(what, {{"rotation", angles}, {"time", time}, {"delay", 0.01f}, {"easytype", easeName}});
}

void SmoothFollowCs::setLight(Vec3 angles) {
  if (myDirectionLight) myDirectionLight->transform().setEulerAngles(angles);
}

void SmoothFollowCs::PlayAreaCheck() {
  if (!horseDead && PlayAreaGUI) PlayAreaGUI->setActive(false);
}

void SmoothFollowCs::EnablePlayAreaUI() {
  if (PlayAreaGUI) PlayAreaGUI->setActive(true);
}

void SmoothFollowCs::firstLightAngle() { setLight(kNormalLight); }

void SmoothFollowCs::powerModeOn() {
  // Forces the low top view whatever the player had chosen; the runner sets its own shield beside
  // this call.
  changeCamPosition2 = 1;
  rotateCamera(kLowTopViewAngles, "easeInOutCirc");
  onlyTopView = true;
  invoke("powermodeOff", kPowerModeTime);
  setLight(kPowerLight);
}

void SmoothFollowCs::powermodeOff() {
  onlyTopView = false;
  // Returns to the near view, not to the view in use before power mode.
  changeCamPosition = 1;
  rotateCamera(kNearViewAngles, "easeInOutCirc");
  setLight(kNormalLight);
  // The shield outlasts the power view by 3 s, so the runner is still covered while the camera
  // swings back.
  invoke("powermodeBool", kPowerGraceTime);
}

void SmoothFollowCs::powermodeBool() {
  // The runner may have gone with its scene by the time this timer fires.
  if (PlyerMStright::mee) PlyerMStright::mee->GameTesting = false;
}

void SmoothFollowCs::distanceFun() {
  velmora::PrefsStore& prefs = app().prefs();
  // Called in each frame of a stopped run, but it writes only when the record is beaten; after
  // that first write the values are equal.
  if (prefs.getInt(GameEnums::Distance) < distanceTraveled) prefs.setInt(GameEnums::Distance, distanceTraveled);
}
