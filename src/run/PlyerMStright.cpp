/*
 * Runs the runner's frame and contacts: update steers sideways, reads swipes, probes the ground
 * and sets the forward speed, while trigger and collision callbacks turn touched volumes into
 * coins, power-ups, scenery changes or death. The deaths found here end in Fall, which sets
 * StopRun; update and Jump then do nothing until the flag is cleared, as restoreCartPos does.
 * GameTesting is the shared shield: a power key or a save-me sets it, and timers here or in
 * SmoothFollowCs end it. Timed steps are either routines or methods invoked by name.
 */
#include "run/PlyerMStright.h"

#include "core/CoinBalance.h"
#include "core/GameEnums.h"
#include "core/ObjectNames.h"
#include "core/Tags.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/Animator.h"
#include "platform/engine/present/AudioSource.h"
#include "platform/engine/present/ParticleSystem.h"
#include "platform/engine/present/TweenService.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "remoteconfig/gameConfigs.h"
#include "run/Gui_PlayArea.h"
#include "run/LoopTrackCs.h"
#include "run/SmoothFollowCs.h"
#include "run/runAndJumpSound.h"

#include <algorithm>
#include <cmath>
#include <string_view>

using velmora::Vec2;
using velmora::Vec3;

velmora::Ref<PlyerMStright> PlyerMStright::mee;
velmora::Ref<PlyerMStright> PlyerMStright::playerStraight;
int PlyerMStright::totalKeysNSR = 0;
bool PlyerMStright::magnetEnabled = false;

// Statics outlive the runner and its scene, so a static added to the class needs its starting
// value here as well.
VELMORA_STATIC_RESET(PlyerMStright) {
  PlyerMStright::mee = nullptr;
  PlyerMStright::playerStraight = nullptr;
  PlyerMStright::totalKeysNSR = 0;
  PlyerMStright::magnetEnabled = false;
}

namespace {

constexpr int kDragDivisor = 30;
constexpr float kTurnStep = 1.2f;
constexpr float kGroundProbeLength = 4;
constexpr float kFallDepth = -4000;
constexpr float kFallRestartHeight = 40;
constexpr float kSplashDrop = 2;
constexpr float kJumpTime = 0.9f;
constexpr float kFallSlide = 20;
constexpr float kFallSlideTime = 0.5f;
constexpr float kSaveMeSetBack = 240;
constexpr float kSaveMeHeight = 15;
constexpr float kSaveMeGrace = 3.5f;
constexpr float kMagnetTime = 15;

// "Run" is not in this list, so clearing these flags leaves a running animation on.
constexpr std::string_view kFlags[] = {"Jump", "LeftTurn", "RightTurn", "Roll", "Dead"};

}  // namespace

// The names given to invoke and cancelInvoke in this class stand here as plain strings, so
// renaming a method means changing its entry and those calls together.
const velmora::MethodTable& PlyerMStright::callableMethods() {
  static const velmora::MethodTable t{
      "PlyerMStright",
      {
          velmora::method("Jump", &PlyerMStright::Jump),
          velmora::method("LeftTurn", &PlyerMStright::LeftTurn),
          velmora::method("RightTurn", &PlyerMStright::RightTurn),
          velmora::method("Roll", &PlyerMStright::Roll),
          velmora::method("Fall", &PlyerMStright::Fall),
          velmora::method("restoreCartPos", &PlyerMStright::restoreCartPos),
          velmora::method("stopGameTesting", &PlyerMStright::stopGameTesting),
          velmora::method("levelFailPopup", &PlyerMStright::levelFailPopup),
          velmora::method("notClickedSaveMe", &PlyerMStright::notClickedSaveMe),
          velmora::method("Ad_LeveFail_RunAction", &PlyerMStright::Ad_LeveFail_RunAction),
          velmora::method("ScorePushing", &PlyerMStright::ScorePushing),
          velmora::method("AddMoreCoins", &PlyerMStright::AddMoreCoins),
      }};
  return t;
}

velmora::Rigidbody* PlyerMStright::body() const { return body_.get(); }

// Side steering, the ground probe and the splash go by this model; forward speed and the fall
// depth go by the runner's own body and transform. Without myplayer both are the same object.
velmora::Transform* PlyerMStright::steeredModel() const { return myplayer ? &myplayer->transform() : &transform(); }

void PlyerMStright::awake() {
  body_ = sceneObject().getComponent<velmora::Rigidbody>();
  audio_ = sceneObject().getComponent<velmora::AudioSource>();
}

void PlyerMStright::onDestroy() {
  // Gone with its scene before the try-again board: the run was left.
  endRun(RunEnd::Left);
  // Cleared only when it still points here: another runner that has already started keeps its
  // handle.
  if (mee == this) mee = nullptr;
  if (playerStraight == this) playerStraight = nullptr;
  // A magnet lasts 15 s of its runner's run: the routine that ends it goes with the runner,
  // so a run left early must not hand it on to the next one.
  magnetEnabled = false;
}

// Quitting, leaving the scene and declining the save-me may follow one another; endRun tells only
// the first of them.
void PlyerMStright::onApplicationQuit() { endRun(RunEnd::Quit); }

void PlyerMStright::start() {
  mee = this;
  playerStraight = this;
  StopRun = false;
  // A swipe has to be longer than a thirtieth of the screen width: 1080 pixels give a minimum of
  // 36.
  minimumDrag = static_cast<float>(engine().screen().width() / kDragDivisor);
  if (LoopTrackCs::looptrackCs) waterPartcls = LoopTrackCs::looptrackCs->waterDrops;
  // Before anything of the run sounds or is stored, so that a listener sees the run
  // begin first.
  beginRun();

  velmora::PrefsStore& prefs = app().prefs();
  if (!prefs.hasKey(GameEnums::bestDistanceNSR)) prefs.setInt(GameEnums::bestDistanceNSR, 0);
  if (!prefs.hasKey(GameEnums::totalCoinsNSR)) prefs.setInt(GameEnums::totalCoinsNSR, 0);
  // A copy of the stored key count, which levelFailPopup reads to choose its branch; code that
  // changes the stored count has to refresh it.
  totalKeysNSR = prefs.getInt(GameEnums::keysNumber);
  engine().log().info("keys for save-me: {}", totalKeysNSR);

  if (runAndJumpSound::mee) runAndJumpSound::mee->runningSoundNew();
  if (gameConfigs::mee) gameConfigs::mee->runActions(gameConfigs::INGAME_page, 2);
}

void PlyerMStright::beginRun() {
  // Set before the listener is looked up, so the run counts as begun even when nobody listens.
  runGoing_ = true;
  events_ = RunEvents::of(engine());
  if (!events_) return;
  LoopTrackCs* loop = LoopTrackCs::looptrackCs.get();
  // Without a track the run is told as horse 1, starting where the runner now stands.
  events_->raise(RunBegan{.horse = loop ? loop->horseNumber : 1,
                          .startPosition = loop ? loop->runnerStart : transform().position(),
                          .speed = PlayerVelocity,
                          .runner = &sceneObject(),
                          .track = loop ? &loop->sceneObject() : nullptr});
}

// The order matters: checkFallOffTrack needs the isGround that probeGround has just set, while a
// swipe's Jump, read earlier, goes by the last frame's probe.
void PlyerMStright::update() {
  if (StopRun) return;
  steer();
  readGestures();
  probeGround();
  checkFallOffTrack();
  if (body_) {
    const Vec3 v = body_->velocity();
    // Sideways speed is zeroed because steer places the model directly. The vertical speed is
    // kept, or jumps and gravity would be cancelled each frame.
    body_->setVelocity({0, v.y, PlayerVelocity});
  }
}

void PlyerMStright::steer() {
  // With limits of 25 either way the target is 50 times the tilt: 0.3 gives 15. A tilt beyond 0.5
  // falls outside the range, and xMove then keeps its last value, clamped.
  const float t = 2 * maxXlimit * engine().input().acceleration().x;
  if (t >= minXlimit && t <= maxXlimit)
    xMove = t;
  else
    xMove = std::clamp(xMove, minXlimit, maxXlimit);

  if (!moveIt) return;
  velmora::Transform& model = *steeredModel();
  Vec3 p = model.position();
  if (p.x >= minXlimit && p.x <= maxXlimit) {
    // Covers a share of the remaining gap, so the model slows as it nears the target: at 0.02 s a
    // frame the share is 0.06, and a gap of 10 closes by 0.6.
    model.setPosition(velmora::math::lerp(p, Vec3{xMove, p.y, p.z}, engine().time().deltaTime() * kSteerRate));
  } else {
    // A model outside the limits is put on the nearer edge for this frame; easing goes on from
    // there in the next.
    p.x = p.x < minXlimit ? minXlimit : maxXlimit;
    model.setPosition(p);
  }
}

void PlyerMStright::readGestures() {
  const velmora::Input& input = engine().input();
  const Vec2 pointer = input.pointerPosition();
  if (input.pointerWentDown()) {
    canPlayerMove = true;
    currentPos = pointer;
  }
  if (input.pointerHeld()) {
    XX = pointer.x - currentPos.x;
    YY = pointer.y - currentPos.y;
    tempx = std::abs(XX);
    tempy = std::abs(YY);
    // A paused or slowed game takes no swipe; the touch has to start again.
    if (canPlayerMove && engine().time().timeScale() == 1) {
      // The longer axis decides and a tie counts as vertical. With a minimum of 36, a drag of 40
      // across and 10 up turns, while 30 across does nothing yet.
      if (tempx > tempy) {
        if (tempx > minimumDrag) {
          if (XX < 0)
            LeftTurn();
          else
            RightTurn();
          // One touch gives one swipe: a finger held down after it cannot turn again until it is
          // lifted or a new touch begins.
          canPlayerMove = false;
        }
      } else if (tempy > minimumDrag) {
        // A drag towards smaller y uses up the touch without an action.
        if (YY >= 0) Jump();
        canPlayerMove = false;
      }
    }
  }
  if (input.pointerWentUp()) canPlayerMove = true;
}

void PlyerMStright::probeGround() {
  // Cleared first, so a ray that hits nothing, or something without the Ground tag, leaves the
  // runner airborne.
  isGround = false;
  // Trigger volumes (water, pickups, the desert's sky switches) never hide the ground.
  const auto hit = app().physics().raycast(steeredModel()->position(), -transform().up(), kGroundProbeLength,
                                           velmora::kAllLayers, velmora::TriggerQuery::Ignore);
  if (hit && hit->collider && hit->collider->sceneObject().compareTag(Tags::Ground)) isGround = true;
}

void PlyerMStright::checkFallOffTrack() {
  if (isGround || transform().position().y >= kFallDepth) return;
  startRoutine(FallDown());
  // Taken before the runner is lifted below, so that the splash plays where it went down.
  fallPos = steeredModel()->position() - Vec3{0, kSplashDrop, 0};
  if (waterPartcls) {
    waterPartcls->transform().setPosition(fallPos);
    waterPartcls->play();
  }
  if (body_) body_->setUseGravity(false);
  Vec3 p = transform().position();
  p.y = kFallRestartHeight;
  // Back above kFallDepth at once: FallDown waits 0.1 s before Fall stops the run, and a runner
  // still below the depth would start another FallDown in each frame of that wait.
  transform().setPosition(p);
}

velmora::Routine PlyerMStright::FallDown() {
  co_await velmora::WaitSeconds{0.1f};
  if (audio_) {
    audio_->clip = fallClip;
    audio_->play();
  }
  if (waterPartcls) waterPartcls->stop();
  Fall();
}

void PlyerMStright::Jump() {
  engine().log().info("Jump");
  // isGround keeps a second jump from adding its push in mid-air; jumpToRun switches jumping off
  // altogether.
  if (!isGround || !jumpToRun || StopRun) return;
  if (runAndJumpSound::mee) runAndJumpSound::mee->jumpSoundNew();
  if (body_) body_->addForce({0, kJumpForce, 0}, velmora::ForceMode::Force);
  if (anim) anim->setBool("Jump", true);
  startRoutine(comeDown(kJumpTime));
}

// A jump's wait is 0.9 s and a jump needs the ground, so a few at most overlap; a magnet's
// wait, with a second magnet taken while it runs; the fall, once a run.
void PlyerMStright::reserveRoutines(std::vector<velmora::Routine>& frames) {
  for (int i = 0; i < 3; ++i) frames.push_back(comeDown(kJumpTime));
  for (int i = 0; i < 2; ++i) frames.push_back(magnetDelay());
  frames.push_back(FallDown());
}

velmora::Routine PlyerMStright::comeDown(float delay) {
  co_await velmora::WaitSeconds{delay};
  // A run stopped during the wait keeps its flags; restoreCartPos clears them when the runner
  // comes back.
  if (!StopRun) clearAnimatorFlags();
}

void PlyerMStright::clearAnimatorFlags() {
  if (!anim) return;
  for (std::string_view flag : kFlags) anim->setBool(flag, false);
}

void PlyerMStright::LeftTurn() {
  // The limit is tested before the step, so xMove can pass it by less than 1.2: -24.5 becomes
  // -25.7. The next steer replaces or clamps it before moving the model.
  if (xMove > minXlimit) xMove -= kTurnStep;
}

void PlyerMStright::RightTurn() {
  if (xMove < maxXlimit) xMove += kTurnStep;
}

void PlyerMStright::Roll() {}

// The tests are separate, not a chain, and compare one tag. The camera and the track may be
// absent, so their effects are guarded while the runner's own still happen.
void PlyerMStright::onTriggerEnter(velmora::Collider& other) {
  velmora::SceneObject& o = other.sceneObject();
  const std::string& tag = o.tag();
  velmora::Engine& e = engine();
  SmoothFollowCs* chase = SmoothFollowCs::mee.get();
  LoopTrackCs* track = LoopTrackCs::mee.get();

  if (tag == Tags::Coin) {
    o.setActive(false);
    if (audio_) audio_->playOneShot(coinClip);
    // The coin is counted twice on purpose of use: recordRun banks the play area's Coins, while
    // coins_ is what the run's events carry.
    if (Gui_PlayArea::gui) Gui_PlayArea::gui->Coins += 1;
    ++coins_;
    if (events_) events_->raise(CoinCollected{.coins = coins_});
  }
  if (tag == Tags::Obstacle && !GameTesting) Fall();
  // Unlike Obstacle, this kind kills even while GameTesting is set.
  if (tag == Tags::ObstacleNew) Fall();
  // A key that is already switched off is not counted again when its trigger is reported once
  // more.
  if (tag == Tags::lifeKey && o.activeInHierarchy()) {
    if (audio_) audio_->playOneShot(powerClip1);
    o.setActive(false);
    velmora::PrefsStore& prefs = app().prefs();
    prefs.setInt(GameEnums::keysNumber, Balance::sum(totalKeysNSR, 1));
    // Read back from the store, so the static matches what was really stored.
    totalKeysNSR = prefs.getInt(GameEnums::keysNumber);
  }
  if (tag == Tags::powerKey && o.activeInHierarchy()) {
    if (audio_) audio_->playOneShot(powerClip1);
    // A save-me's grace may still be running. Its timer would end the shield early: a power key
    // taken 2 s after a save-me would lose it 1.5 s later.
    cancelInvoke("stopGameTesting");
    o.setActive(false);
    if (chase) chase->powerModeOn();
    // The camera's timers take this back: 10 s of power view, then 3 s of grace.
    GameTesting = true;
  }
  if (tag == Tags::autoJump && GameTesting) Jump();
  if (tag == Tags::skyDesert) {
    if (track) {
      e.renderSettings().skybox = track->skyDesert;
      track->rainTrue();
    }
    e.renderSettings().fog = false;
    if (chase) {
      // The top view would hide the change made here, since changeCamPosition counts only while
      // onlyTopView is false.
      chase->onlyTopView = false;
      chase->changeCamPosition = 2;
      chase->rotateCamera({0, 270, 0}, "easeInOutQuint");
    }
  }
  if (tag == Tags::skyDesertStop) {
    if (track) track->rainFalse();
    e.renderSettings().fog = true;
    if (track) e.renderSettings().skybox = track->skyBox1;
    if (chase) {
      chase->onlyTopView = false;
      chase->changeCamPosition = 1;
      chase->rotateCamera(SmoothFollowCs::kNearViewAngles, "easeInOutCirc");
    }
  }
  if (tag == Tags::snowFallTrigger && track) {
    track->snowTrue();
    e.renderSettings().skybox = track->skyIce;
  }
  if (tag == Tags::snowStopTrigger && track) {
    track->snowFalse();
    e.renderSettings().skybox = track->skyBox1;
  }
  if (tag == Tags::Magnet) {
    if (audio_) audio_->playOneShot(magnetClip);
    magnetEnabled = true;
    startRoutine(magnetDelay());
  }
  if (tag == Tags::Key) Balance::add(app().prefs(), GameEnums::Keys, 1);
  // Only an animator whose Roll flag is set gets the runner past; without an animator the contact
  // kills.
  if (tag == Tags::SlideObstacle && !(anim && anim->getBool("Roll"))) Fall();
}

// Solid contacts are ignored except with the object of this one name, and GameTesting does not
// protect from it.
void PlyerMStright::onCollisionEnter(const velmora::Collision& collision) {
  if (!collision.sceneObject || collision.sceneObject->name() != ObjectNames::Box005) return;
  if (audio_) {
    audio_->clip = fallClip;
    audio_->play();
  }
  Fall();
}

velmora::Routine PlyerMStright::magnetDelay() {
  co_await velmora::WaitSeconds{kMagnetTime};
  magnetEnabled = false;
  if (SmoothFollowCs::mee && SmoothFollowCs::mee->magnetIcon)
    SmoothFollowCs::mee->magnetIcon->transform().setPosition({0, 0, 0});
}

void PlyerMStright::Fall() {
  // A dying runner still slides through volumes; the first death is the one that counts.
  if (StopRun) return;
  ++deaths_;
  SmoothFollowCs* chase = SmoothFollowCs::mee.get();
  // Has to come before horseDead is set, because PlayAreaCheck hides the play area only while that
  // flag is still false.
  if (chase) chase->PlayAreaCheck();
  if (LoopTrackCs::mee) LoopTrackCs::mee->tryAgainSoun();
  if (chase) chase->horseDead = true;
  StopRun = true;
  // Takes the body out of the physics forces, so that the tween below alone moves it.
  if (body_) body_->setIsKinematic(true);

  const Vec3 p = transform().position();
  // The runner is thrown back 20 units in half a second: a death at z 1000 comes to rest at 980.
  engine().tweens().moveTo(sceneObject(), {{"position", Vec3{p.x, p.y, p.z - kFallSlide}},
                                           {"time", kFallSlideTime},
                                           {"delay", 0.0f},
                                           {"easetype", "easeOutQuint"}});
  engine().log().info("runner fell at z {}", p.z);
  invoke("levelFailPopup", 0);
  if (runAndJumpSound::mee) {
    runAndJumpSound::mee->cancleInvokeRunning();
    runAndJumpSound::mee->nullAudioJump();
  }
  if (events_)
    events_->raise(RunnerDied{.death = deaths_, .distance = distance_, .coins = coins_, .speed = PlayerVelocity});
}

void PlyerMStright::restoreCartPos() {
  // A save-me bought while the dying slide still runs must not be undone by its end.
  engine().tweens().stop(sceneObject());
  if (SmoothFollowCs::mee) SmoothFollowCs::mee->horseDead = false;
  if (body_) {
    body_->setIsKinematic(false);
    // A fall off the track switched gravity off; the saved runner has to land again.
    body_->setUseGravity(true);
  }
  if (anim) {
    anim->setBool("Run", true);
    // Runs after Run is set and does not undo it; it drops a jump or death pose left from before.
    clearAnimatorFlags();
  }
  const Vec3 p = transform().position();
  // Set down 15 high and 240 further back, from where it drops onto the track: a runner resting at
  // z 980 resumes at 740, with room before the obstacle that killed it.
  transform().setPosition({p.x, kSaveMeHeight, p.z - kSaveMeSetBack});
  StopRun = false;
  // Drops any speed left from the fall; update sets the forward speed again in its next frame.
  if (body_) body_->setVelocity({0, 0, 0});
  GameTesting = true;
  // The shield lasts 3.5 s unless a power key cancels this timer and brings its own.
  invoke("stopGameTesting", kSaveMeGrace);
}

void PlyerMStright::stopGameTesting() { GameTesting = false; }
