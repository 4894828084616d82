#pragma once

#include "core/PressReleaseButtons.h"
#include "core/TrackGeometry.h"
#include "core/WidthSizing.h"
#include "platform/app/GameComponent.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"
#include "run/Tracks.h"

#include <array>
#include <string>
#include <string_view>

namespace velmora {
class AudioSource;
class GuiText;
class GuiTexture;
class ParticleSystem;
class SceneObject;
class Transform;
struct AudioClip;
struct Material;
}  // namespace velmora

class PlyerMStright;
class RunEvents;

// The game scene's set-up and endless track loop: creates the runner from the chosen
// horse, leap-frogs the two track segments ahead of it with their themes, and owns the
// in-run boards and the tutorial overlay.
class LoopTrackCs : public velmora::GameComponent, public velmora::WidthSizing {
 public:
  static velmora::Ref<LoopTrackCs> looptrackCs;  // set at creation
  static velmora::Ref<LoopTrackCs> mee;          // set on its first frame
  static velmora::Ref<velmora::Transform> Aj;    // the rider "QZ" inside the runner
  // True until the first game scene after launch has started; outlives scene reloads.
  static bool isStart;

  // Where the try-again board's root puts it: on screen, or far off to the side.
  static constexpr velmora::Vec3 kTryAgainShown{0, 0, 50};
  static constexpr velmora::Vec3 kTryAgainAside{100, 0, 50};

  // Track and themes.
  std::array<velmora::Ref<velmora::SceneObject>, 2> TrackGroup2{};
  int tnum0 = 0;
  int tnum1 = 1;
  Tracks track1;
  Tracks track2;
  float limitToCreatTrack = 300;
  float tempLength = TrackGeometry::kSegmentLength;
  float PlayerXpos = 0;
  bool bool1 = false;
  bool bool2 = false;
  int randomTheme = 0;
  int MinRandomRange = 0;
  int MaxRandomRange = 3;
  int totalTracks = 5;
  std::array<int, 3> coinPos = TrackGeometry::kLaneX;

  // Runner, start points and weather.
  velmora::Ref<velmora::Transform> Player;  // the runner created on the first frame
  velmora::Ref<velmora::SceneObject> playerObj;
  std::string ChartoLoad;
  int horseNumber = 1;                 // the horse ChartoLoad is for: "Player3" is horse 3
  velmora::Vec3 runnerStart{0, 0, 0};  // where the set-up put the runner
  velmora::Ref<velmora::Transform> playerStartPos;
  velmora::Ref<velmora::Transform> playerPos2;
  velmora::Ref<velmora::ParticleSystem> waterDrops;
  velmora::Ref<velmora::SceneObject> rainFall;
  velmora::Ref<velmora::SceneObject> snowFall;
  velmora::Material* skyBox1 = nullptr;
  velmora::Material* skyDesert = nullptr;
  velmora::Material* skyIce = nullptr;
  const velmora::AudioClip* PlayAreaSound = nullptr;
  const velmora::AudioClip* tryagainSound = nullptr;

  // Board textures, found by name on the first frame.
  velmora::Ref<velmora::GuiTexture> TryAgainReset;
  velmora::Ref<velmora::GuiTexture> tryaAgainBoard;
  velmora::Ref<velmora::GuiTexture> TryAgainMore;
  velmora::Ref<velmora::GuiTexture> TryAgainHome;
  velmora::Ref<velmora::GuiTexture> pauseReset;
  velmora::Ref<velmora::GuiTexture> pauseBoard;
  velmora::Ref<velmora::GuiTexture> pauseMore;
  velmora::Ref<velmora::GuiTexture> pauseHome;
  velmora::Ref<velmora::GuiTexture> pauseButton;
  velmora::Ref<velmora::GuiTexture> coinsTexture;
  velmora::Ref<velmora::GuiTexture> distanceTexture;
  velmora::Ref<velmora::GuiTexture> saveMeBoard;
  // The save-me board's close and video buttons, assigned in the scene.
  velmora::Ref<velmora::GuiTexture> saveclose;
  velmora::Ref<velmora::GuiTexture> savevideobtn;

  // Board roots and the try-again texts.
  velmora::Ref<velmora::SceneObject> TryAgainGUI;
  velmora::Ref<velmora::SceneObject> pauseGUI;
  velmora::Ref<velmora::SceneObject> saveMeGUI;
  velmora::Ref<velmora::SceneObject> LCObj;
  velmora::Ref<velmora::GuiText> distanceTravelled;
  velmora::Ref<velmora::GuiText> bestDistance;
  velmora::Ref<velmora::GuiText> coinsCollected;

  // Tutorial overlay, assigned in the scene.
  velmora::Ref<velmora::GuiTexture> help1;
  velmora::Ref<velmora::GuiTexture> help2;
  velmora::Ref<velmora::GuiTexture> help3;
  velmora::Ref<velmora::GuiTexture> helpokBtn;
  velmora::Ref<velmora::GuiTexture> camview;
  velmora::Ref<velmora::GuiTexture> camtopview;
  int h1Count = 0;

  void awake() override;
  void start() override;
  void update() override;
  void onDestroy() override;
  // The track loop runs before the runner, the runner before the chase camera.
  int executionOrder() const override { return -300; }

  // Applies `randomTheme` to a segment's themes: 0 to 4 shows that one alone, 5 to 7
  // leaves the segment bare, anything else changes nothing.
  void restOfThemes(std::array<velmora::Ref<velmora::SceneObject>, Tracks::kThemeCount>& gm);
  void rainTrue();
  void rainFalse();
  void snowTrue();
  void snowFalse();
  void tryAgainSoun();

  // Press and release stages of the in-run buttons, run every frame after the placements.
  void buttonClickFunDown(velmora::Vec2 position);
  void buttonClickFun(velmora::Vec2 position);

  // The save-me bought with a rewarded video: the runner goes back on the track, a key
  // is spent. `death` is the runner's death the video was asked for; the run goes on
  // once for it, however often the reward comes, and not at all once the board has been
  // declined or a later death has come.
  void SaveMeRewarded(int death);
  // Shows or hides the run's pause button (hidden, it takes no press either).
  void showPauseButton(bool shown);

  // Tutorial steps, started by the set-up and chained by tweens and delayed calls.
  void PlayerDisable();
  void PlayerAnimatorDisable();
  void PlayerEnable();
  void StartTutorial();
  void moveComplete();
  void moveComplete2();
  void moveComplete3();
  void moveComplete4();
  void ShowAd();

  // Kept with the class; no step of the run calls them.
  void ResetObstacles(velmora::SceneObject& obsGroup);
  void DisableAlltrcks();

  VELMORA_CALLABLE_METHODS()

 private:
  void findBoards();
  void buildButtons();
  bool boardUp(const velmora::Ref<velmora::SceneObject>& board) const;
  bool playing() const;
  void askSaveMeVideo();
  void declineSaveMe();
  void pauseGame();
  void resumeGame();
  void leaveTo(std::string_view scene);
  void openMoreGames();
  void clickSound();
  void fadeHint(velmora::GuiTexture* hint, float alpha, float time, float delay = 0);
  void moveHint(velmora::GuiTexture* hint, std::string_view axis, float to, float time, float delay,
                std::string_view then);
  void showRunButtons(bool shown);
  void setRiderAnimator(bool enabled);
  PlyerMStright* runnerController() const;
  void sizeTutorial();
  void createRunner();
  void placeSegments();
  void speedUpRunner();
  velmora::AudioSource* audioSource() const;

  // The press stage's buttons and the release stage's, each in its own order.
  velmora::PressReleaseButtons pressButtons_;
  velmora::PressReleaseButtons releaseButtons_;
  int savedDeath_ = 0;              // the last death a save-me video continued
  velmora::Ref<RunEvents> events_;  // found at the start; null when nobody follows the run
};
