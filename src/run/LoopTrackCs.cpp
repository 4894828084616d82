/*
 * Sets up a run and then keeps two track segments leapfrogging ahead of the runner. start() sizes
 * the boards, creates the chosen runner, puts it in place and gives both segments the same random
 * theme. From then on update() turns the runner's z into a look-ahead point and placeSegments()
 * compares it with the segments; each move also speeds the runner up and refreshes a segment's
 * theme. The runner has to exist before start() can place it, and with none created the segments
 * stay where they are. The weather, sound and tutorial steps can be called by name through the
 * method table.
 */
#include "run/LoopTrackCs.h"

#include "core/GameEnums.h"
#include "core/ObjectNames.h"
#include "core/RunEvents.h"
#include "core/SceneFlow.h"
#include "core/ScreenFractions.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/base/StaticResets.h"
#include "platform/engine/present/Animator.h"
#include "platform/engine/present/AudioSource.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/ParticleSystem.h"
#include "platform/prefs/PrefsStore.h"
#include "run/PlyerMStright.h"

#include <algorithm>

using velmora::GuiTexture;
using velmora::Ref;
using velmora::SceneObject;
using velmora::Vec2;
using velmora::Vec3;

Ref<LoopTrackCs> LoopTrackCs::looptrackCs;
Ref<LoopTrackCs> LoopTrackCs::mee;
Ref<velmora::Transform> LoopTrackCs::Aj;
// Static, so it outlives the scene: only the first start() after a reset uses the start position
// and may lead into the tutorial; later ones use playerPos2.
bool LoopTrackCs::isStart = true;

VELMORA_STATIC_RESET(LoopTrackCs) {
  LoopTrackCs::looptrackCs = nullptr;
  LoopTrackCs::mee = nullptr;
  LoopTrackCs::Aj = nullptr;
  LoopTrackCs::isStart = true;
}

namespace {

// The look-ahead point trails the runner by this much.
constexpr float kLookBehind = 150;
// Past this look-ahead z every theme may be drawn.
constexpr float kWideningPoint = 2000;
constexpr int kTryAgainFontDivisor = 50;
constexpr float kTutorialDisableDelay = 0.4f;
constexpr float kTutorialStartDelay = 2.0f;

// One runner template per horse, in the horses' order.
int horseOfTemplate(std::string_view runnerTemplate) {
  // The position in the template list decides the number: the first entry gives 1, the third gives
  // 3, and a name not in the list also gives 1.
  const auto& templates = ObjectNames::runnerTemplates;
  const auto it = std::find(templates.begin(), templates.end(), runnerTemplate);
  return it == templates.end() ? 1 : static_cast<int>(it - templates.begin()) + 1;
}

}  // namespace

const velmora::MethodTable& LoopTrackCs::callableMethods() {
  static const velmora::MethodTable t{"LoopTrackCs",
                                      {
                                          velmora::method("rainTrue", &LoopTrackCs::rainTrue),
                                          velmora::method("rainFalse", &LoopTrackCs::rainFalse),
                                          velmora::method("snowTrue", &LoopTrackCs::snowTrue),
                                          velmora::method("snowFalse", &LoopTrackCs::snowFalse),
                                          velmora::method("tryAgainSoun", &LoopTrackCs::tryAgainSoun),
                                          velmora::method("PlayerDisable", &LoopTrackCs::PlayerDisable),
                                          velmora::method("PlayerAnimatorDisable", &LoopTrackCs::PlayerAnimatorDisable),
                                          velmora::method("PlayerEnable", &LoopTrackCs::PlayerEnable),
                                          velmora::method("StartTutorial", &LoopTrackCs::StartTutorial),
                                          velmora::method("moveComplete", &LoopTrackCs::moveComplete),
                                          velmora::method("moveComplete2", &LoopTrackCs::moveComplete2),
                                          velmora::method("moveComplete3", &LoopTrackCs::moveComplete3),
                                          velmora::method("moveComplete4", &LoopTrackCs::moveComplete4),
                                          velmora::method("ShowAd", &LoopTrackCs::ShowAd),
                                          velmora::method("DisableAlltrcks", &LoopTrackCs::DisableAlltrcks),
                                      }};
  return t;
}

velmora::AudioSource* LoopTrackCs::audioSource() const { return sceneObject().getComponent<velmora::AudioSource>(); }

void LoopTrackCs::awake() {
  if (velmora::AudioSource* source = audioSource()) {
    source->clip = PlayAreaSound;
    source->loop = true;
    source->volume = 0.3f;
    source->play();
  }
  looptrackCs = this;
}

void LoopTrackCs::onDestroy() {
  // Cleared only while they still point here, so a component that has taken over the references
  // since then keeps them.
  if (looptrackCs == this) looptrackCs = nullptr;
  if (mee == this) mee = nullptr;
}

void LoopTrackCs::start() {
  events_ = RunEvents::of(engine());
  findBoards();
  mee = this;
  if (snowFall) snowFall->setActive(false);
  coinPos = TrackGeometry::kLaneX;
  sizeTutorial();
  createRunner();

  velmora::Engine& e = engine();
  if (SceneObject* rider = e.find(ObjectNames::QZ)) Aj = &rider->transform();
  if (SceneObject* p = e.find(ObjectNames::PlayerPos2)) playerPos2 = &p->transform();
  if (SceneObject* p = e.find(ObjectNames::PlayerStartPos)) playerStartPos = &p->transform();

  velmora::PrefsStore& prefs = app().prefs();
  // The default has to be stored before the comparison below, so that a fresh install counts as an
  // app start.
  if (!prefs.hasKey(GameEnums::IsAppStart)) prefs.setString(GameEnums::IsAppStart, "true");

  if (isStart) {
    if (Player && playerStartPos) Player->setPosition(playerStartPos->position());
    isStart = false;
    if (prefs.stringEquals(GameEnums::IsAppStart, "true")) {
      invoke("PlayerDisable", kTutorialDisableDelay);
      invoke("StartTutorial", kTutorialStartDelay);
    }
  } else if (Player && playerPos2) {
    Player->setPosition(playerPos2->position());
  }
  // Recorded after the placement, so it holds the position the run begins from and not the one the
  // template was created at.
  if (Player) runnerStart = Player->position();

  randomTheme = e.random().range(0, Tracks::kThemeCount);
  restOfThemes(track1.themes);
  restOfThemes(track2.themes);

  if (TryAgainGUI) TryAgainGUI->setActive(false);
  if (pauseGUI) pauseGUI->setActive(false);
  if (saveMeGUI) saveMeGUI->setActive(false);
  const int fontSize = velmora::screenFontSize(e.screen(), kTryAgainFontDivisor);
  for (velmora::GuiText* text : {bestDistance.get(), coinsCollected.get(), distanceTravelled.get()})
    if (text) text->fontSize = fontSize;
  if (LCObj) LCObj->setActive(false);
  buildButtons();
}

void LoopTrackCs::findBoards() {
  struct Named {
    Ref<GuiTexture>* field;
    std::string_view name;
  };
  const Named boards[] = {
      {&TryAgainReset, "TryAgainReset"},
      {&tryaAgainBoard, "tryaAgainBoard"},
      {&TryAgainMore, "TryAgainMore"},
      {&TryAgainHome, "TryAgainHome"},
      {&pauseReset, "pauseReset"},
      {&pauseBoard, "pauseBoard"},
      {&pauseMore, "pauseMore"},
      {&pauseHome, "pauseHome"},
      {&pauseButton, "pauseButton"},
      {&coinsTexture, "coinsTexture"},
      {&distanceTexture, "distanceTexture"},
      {&saveMeBoard, "saveMeBoard"},
  };
  for (const Named& b : boards) {
    // A texture found by name replaces one assigned in the scene; when the search fails the
    // assigned one is kept, and the warning appears only if there is neither.
    if (SceneObject* o = engine().find(b.name))
      if (auto* texture = o->getComponent<GuiTexture>()) *b.field = texture;
    if (*b.field)
      sizeToScreenWidth(**b.field);
    else
      engine().log().warn("board texture '{}' is missing from the game scene", b.name);
  }
  for (Ref<GuiTexture>* assigned : {&saveclose, &savevideobtn})
    if (*assigned) sizeToScreenWidth(**assigned);
}

void LoopTrackCs::sizeTutorial() {
  using velmora::wholeWidthOver;
  using velmora::widthOver;
  if (help1) velmora::setFractionInset(*help1, widthOver(4.2f), widthOver(3));
  if (help2) velmora::setFractionInset(*help2, wholeWidthOver(3), widthOver(4.2f));
  if (help3) velmora::setFractionInset(*help3, wholeWidthOver(3), widthOver(4.2f));
  // W x 0.0625 is W / 16.
  if (helpokBtn) velmora::setFractionInset(*helpokBtn, wholeWidthOver(10), widthOver(16));
}

void LoopTrackCs::createRunner() {
  ChartoLoad = SceneFlow::charSelected.empty() ? std::string(ObjectNames::defaultRunner) : SceneFlow::charSelected;
  velmora::Engine& e = engine();
  SceneObject* runner = nullptr;
  if (e.resources().hasTemplate(ChartoLoad)) {
    runner = e.resources().instantiate(e, ChartoLoad);
  } else {
    // A name the resources do not know (an older save, a typo in a menu) still gets a run.
    e.log().warn("no runner template '{}'; riding '{}'", ChartoLoad, ObjectNames::defaultRunner);
    ChartoLoad = std::string(ObjectNames::defaultRunner);
    runner = e.resources().instantiate(e, ChartoLoad);
  }
  if (!runner) {
    e.log().error("runner template '{}' is missing; the run has no runner", ChartoLoad);
    return;
  }
  runner->setName(std::string(ObjectNames::Player));
  // Taken from the template name, since the object has just been renamed; after a fallback it is
  // the default runner's number.
  horseNumber = horseOfTemplate(ChartoLoad);
  Player = &runner->transform();
  playerObj = runner;
}

void LoopTrackCs::update() {
  if (Player) {
    // A z value in spite of the name: a runner at z 500 gives 350.
    PlayerXpos = Player->position().z - kLookBehind;
    placeSegments();
  }
  const Vec2 pointer = engine().input().pointerPosition();
  buttonClickFunDown(pointer);
  buttonClickFun(pointer);
}

// bool1 and bool2 change together and say whose turn it is. Both false: once the look-ahead point
// comes within limitToCreatTrack of a, b is set tempLength beyond a. Both true: the same test
// against b sends a beyond b. With a at 0 and a tempLength of 1000, b goes to 1000, then a to
// 2000. Without the flags a placement and its speed-up would repeat on every frame the test holds.
void LoopTrackCs::placeSegments() {
  SceneObject* a = TrackGroup2[static_cast<size_t>(tnum0)].get();
  SceneObject* b = TrackGroup2[static_cast<size_t>(tnum1)].get();
  if (!a || !b) return;
  if (!bool1 && PlayerXpos >= a->transform().position().z - limitToCreatTrack) {
    const Vec3 at = a->transform().position();
    b->transform().setPosition({at.x, at.y, at.z + tempLength});
    bool1 = true;
    bool2 = true;
    speedUpRunner();
    // No new draw here: this segment repeats the current theme, so one draw covers a move of each
    // segment.
    restOfThemes(track2.themes);
  }
  if (bool2 && PlayerXpos >= b->transform().position().z - limitToCreatTrack) {
    const Vec3 bt = b->transform().position();
    a->transform().setPosition({bt.x, bt.y, bt.z + tempLength});
    bool1 = false;
    bool2 = false;
    speedUpRunner();
    randomTheme = engine().random().range(MinRandomRange, MaxRandomRange);
    // Comes after the draw, so the wider range first counts at the next one; std::max keeps a
    // range that is already larger.
    if (PlayerXpos > kWideningPoint) MaxRandomRange = std::max(MaxRandomRange, totalTracks);
    restOfThemes(track1.themes);
  }
}

// Called once per placement, so the pace grows with the distance: ten placements add 10 to the
// velocity and 0.1 to the animation speed.
void LoopTrackCs::speedUpRunner() {
  PlyerMStright* runner = PlyerMStright::playerStraight.get();
  if (!runner) return;
  runner->PlayerVelocity += 1;
  if (runner->anim) runner->anim->speed += 0.01f;
}

// With k = 2, entry 2 is switched on and the others off. A k outside 0 to 7 changes nothing, so
// the segment keeps the theme it had. The activeSelf() test limits setActive() to themes whose
// state really changes.
void LoopTrackCs::restOfThemes(std::array<Ref<SceneObject>, Tracks::kThemeCount>& gm) {
  const int k = randomTheme;
  if (k >= 0 && k <= 7) {
    for (int i = 0; i < Tracks::kThemeCount; ++i) {
      SceneObject* theme = gm[static_cast<size_t>(i)].get();
      const bool wanted = i == k;
      if (theme && theme->activeSelf() != wanted) theme->setActive(wanted);
    }
  }
  engine().log().info("theme {}", k);
}

void LoopTrackCs::rainTrue() {
  if (rainFall) rainFall->setActive(true);
}

void LoopTrackCs::rainFalse() {
  if (rainFall) rainFall->setActive(false);
}

void LoopTrackCs::snowTrue() {
  if (snowFall) snowFall->setActive(true);
}

void LoopTrackCs::snowFalse() {
  if (snowFall) snowFall->setActive(false);
}

// Reuses the source that awake() set looping at volume 0.3, so this sound takes the music's place
// and plays once at full volume. Bringing the music back means setting its clip, volume and loop
// again.
void LoopTrackCs::tryAgainSoun() {
  velmora::AudioSource* source = audioSource();
  if (!source) return;
  source->clip = tryagainSound;
  source->volume = 1;
  source->loop = false;
  source->play();
}

// Draws a lane for each child separately, so several may share one. Only x changes: the obstacles
// keep their height and their spacing along the track.
void LoopTrackCs::ResetObstacles(SceneObject& obsGroup) {
  for (velmora::Transform* child : obsGroup.transform().children()) {
    Vec3 p = child->position();
    p.x = static_cast<float>(coinPos[static_cast<size_t>(engine().random().range(0, 3))]);
    child->setPosition(p);
  }
}

void LoopTrackCs::DisableAlltrcks() {}
