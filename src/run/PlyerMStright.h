#pragma once

#include "core/RunEvents.h"
#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"
#include "platform/engine/schedule/Routine.h"

namespace velmora {
class Animator;
class AudioSource;
class Collider;
class ParticleSystem;
class Rigidbody;
class SceneObject;
struct AudioClip;
struct Collision;
}  // namespace velmora

// The runner: forward motion, tilt and swipe steering, jumps, the ground probe, every
// contact of the run, and the run-end steps.
class PlyerMStright : public velmora::GameComponent {
 public:
  static velmora::Ref<PlyerMStright> mee;
  static velmora::Ref<PlyerMStright> playerStraight;
  static int totalKeysNSR;
  static bool magnetEnabled;
  // Each frame the steered model goes this share per second of the way to the tilt's target.
  static constexpr float kSteerRate = 3;
  // The push a jump gives the runner's body for one physics step.
  static constexpr float kJumpForce = 90000;

  // Forward motion and steering.
  float PlayerVelocity = 90;
  float xMove = 0;
  float maxXlimit = 25;
  float minXlimit = -25;
  bool moveIt = true;

  // Swipes.
  float minimumDrag = 0;
  bool canPlayerMove = false;
  velmora::Vec2 currentPos{0, 0};
  float XX = 0;
  float YY = 0;
  float tempx = 0;
  float tempy = 0;

  // Run state.
  bool StopRun = false;
  bool isGround = false;
  bool jumpToRun = true;
  bool GameTesting = false;  // invulnerable to "Obstacle"; "autoJump" volumes jump

  // From the runner template.
  velmora::Ref<velmora::SceneObject> myplayer;  // the steered model
  velmora::Ref<velmora::Animator> anim;
  velmora::Ref<velmora::ParticleSystem> waterPartcls;
  velmora::Vec3 fallPos{0, 0, 0};
  const velmora::AudioClip* fallClip = nullptr;
  const velmora::AudioClip* coinClip = nullptr;
  const velmora::AudioClip* powerClip1 = nullptr;
  const velmora::AudioClip* magnetClip = nullptr;
  int totalcoinsThere = 0;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  void onApplicationQuit() override;
  void onTriggerEnter(velmora::Collider& other) override;
  void onCollisionEnter(const velmora::Collision& collision) override;
  int executionOrder() const override { return -200; }
  void reserveRoutines(std::vector<velmora::Routine>& frames) override;

  void Jump();
  void LeftTurn();
  void RightTurn();
  void Roll();
  // Stops the run and starts the level-fail step; a run already stopped stays as it is.
  void Fall();
  // Puts the runner back on the track after a bought save-me.
  void restoreCartPos();
  void stopGameTesting();

  // Run-end steps. The run is recorded (best distance, coin balance, the try-again
  // board's texts) when the save-me board comes up without a key and when the save-me
  // is declined; each of the run's coins goes into the balance once, however often.
  void levelFailPopup();
  void notClickedSaveMe();
  void Ad_LeveFail_RunAction();
  void ScorePushing();
  // Doubles the coin balance "totalcoins" and shows it on the try-again board.
  void AddMoreCoins();

  velmora::Routine comeDown(float delay);
  velmora::Routine FallDown();
  velmora::Routine magnetDelay();

  velmora::Rigidbody* body() const;
  // Deaths of this run so far; the save-me bought for one continues that one only.
  int deaths() const { return deaths_; }
  // The chase camera's distance counter, each time it counts: the run's events carry it,
  // also when the run ends with its scene and the camera has already gone.
  void distanceCounted(int distance) { distance_ = distance; }

  VELMORA_CALLABLE_METHODS()

 private:
  void steer();
  void readGestures();
  void probeGround();
  void checkFallOffTrack();
  void clearAnimatorFlags();
  velmora::Transform* steeredModel() const;
  void recordRun();
  void beginRun();
  // Tells the run's end once; nothing more is told of this runner after it.
  void endRun(RunEnd how);

  velmora::Ref<velmora::Rigidbody> body_;
  velmora::Ref<velmora::AudioSource> audio_;
  int deaths_ = 0;
  int coinsRecorded_ = 0;  // of the run's coins, those already in the balance
  // The run as its events tell it: found when the runner starts, null when nobody listens.
  velmora::Ref<RunEvents> events_;
  bool runGoing_ = false;  // begun and not yet ended
  int coins_ = 0;          // collected in this run
  int distance_ = 0;       // as the chase camera last counted it
};
