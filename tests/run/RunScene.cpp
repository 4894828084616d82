/*
 * Builds the run's scene and its runners in code and registers both with an App, so that loading
 * the scene by name creates everything afresh. Small helpers make a named object with one texture,
 * text or effect on it; larger ones assemble a track segment, the run display and the boards from
 * these. The track loop and the chase camera are the two hubs: the builders write what they make
 * into the fields of these two components, so both must exist before the display and the boards
 * are built. No runner is placed in the scene; the runners are templates, built when one is asked
 * for by name.
 */
#include "RunScene.h"

#include "core/BGSoundManager.h"
#include "core/BoardAnnouncer.h"
#include "core/ObjectNames.h"
#include "core/SceneFlow.h"
#include "core/Tags.h"
#include "core/TrackGeometry.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/Animator.h"
#include "platform/engine/present/AudioSource.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/ParticleSystem.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "run/Gui_PlayArea.h"
#include "run/LoopTrackCs.h"
#include "run/PlyerMStright.h"
#include "run/SmoothFollowCs.h"
#include "run/Timer.h"
#include "run/TryAgainTween.h"
#include "run/forsaveMe.h"
#include "run/runAndJumpSound.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace runtest {

namespace {

using velmora::Engine;
using velmora::SceneObject;
using velmora::Transform;
using velmora::Vec2;
using velmora::Vec3;

// The physics the run is tuned for: a jump's one-step push of 90000 lifts a runner of 24
// at 75, which gravity of 250 brings down again after 0.6 s.
constexpr float kGravity = 250;
// The 75 above comes from this mass with a physics step of 0.02 s: 90000 / 24 * 0.02 = 75, and 2 *
// 75 / 250 gives the 0.6 s in the air. A change to the mass or to the gravity changes how high and
// how far a jump carries.
constexpr float kRunnerMass = 24;
// The ground reaches back under the end of the segment before, which is moved ahead
// while the runner still has some of it to run.
constexpr float kGroundLeadIn = 250;
// Taken from the game's own geometry, so that the ground and the blocks beside it follow when the
// track's width changes.
constexpr float kTrackHalfWidth = TrackGeometry::kTrackHalfWidth;
// Where the opening view wants the camera for a runner at kPlayerStartPos. The rider "QZ" is then
// at height -4 + 2 + 2.5 = 0.5 and z -1176.57, and the view's offset of {8, 4, 13 - 14.43} from it
// gives {8, 4.5, -1178}. Moving the start point or the model's heights without this makes the
// camera begin off its view.
constexpr Vec3 kCameraStart{8, 4.5f, -1178};
constexpr Vec3 kCameraStartAngles{9, 270, 0};

// With a null parent the local position is the world position, which the callers that pass nullptr
// rely on.
SceneObject& child(Engine& e, std::string_view name, Transform* parent, Vec3 local) {
  SceneObject& o = e.createObject(std::string(name), parent);
  o.transform().setLocalPosition(local);
  return o;
}

// A texture of `size` pixels on the 1920-wide design screen at `anchor` (screen
// fractions); no size leaves the sizing to the component that owns it.
velmora::GuiTexture& texture(Engine& e, std::string_view name, Transform* parent, Vec3 anchor, Vec2 size = {}) {
  SceneObject& o = child(e, name, parent, anchor);
  o.transform().setLocalScale({0, 0, 1});  // the scale offset press feedback tweens
  auto& t = o.addComponent<velmora::GuiTexture>();
  // The width alone decides: a size with a width of 0 counts as no size, whatever its height, and
  // the pixel inset is then left untouched.
  if (size.x > 0) {
    t.texture = e.resources().texture(name, static_cast<int>(size.x), static_cast<int>(size.y));
    t.setPixelInset({0, 0, size.x, size.y});
  } else {
    t.texture = e.resources().texture(name);
  }
  return t;
}

velmora::GuiText& text(Engine& e, std::string_view name, Transform* parent, Vec3 anchor) {
  return child(e, name, parent, anchor).addComponent<velmora::GuiText>();
}

// WaterDrops is the one effect made with playOnAwake off; the weather and LCObj are made with it
// on.
velmora::ParticleSystem& effect(Engine& e, std::string_view name, Transform* parent, Vec3 local, bool playOnAwake) {
  auto& p = child(e, name, parent, local).addComponent<velmora::ParticleSystem>();
  p.playOnAwake = playOnAwake;
  return p;
}

// A segment: flat ground one quad wide, so a runner never meets an edge, and five themes
// of one block each beside the track, switched off like every theme before the loop
// shows one.
SceneObject& segment(Engine& e, std::string_view name, float z, float length, Tracks& tracks) {
  // The segment's origin is where its own stretch begins, and its ground runs from 250 before that
  // to `length` after it. Track1 at -1200 therefore has ground from -1450 on, and Track2 overlaps
  // the last 250 units of Track1 at the same height.
  SceneObject& s = e.createObject(std::string(name));
  s.transform().setPosition({0, 0, z});
  SceneObject& ground = child(e, "Ground", &s.transform(), {0, 0, 0});
  ground.setTag(Tags::Ground);
  const float w = kTrackHalfWidth;
  // Both triangles are wound so that their normals point up, towards the runner: for 0, 2, 1 the
  // edges run along z and then x, whose cross product is +y. The order 0, 1, 2 would turn the
  // first one face down. They share the diagonal 1-2, so there is no gap between them.
  ground.addComponent<velmora::MeshCollider>(std::vector<Vec3>{{-w, kSurfaceY, -kGroundLeadIn},
                                                               {w, kSurfaceY, -kGroundLeadIn},
                                                               {-w, kSurfaceY, length},
                                                               {w, kSurfaceY, length}},
                                             std::vector<std::uint32_t>{0, 2, 1, 1, 2, 3});
  for (int i = 0; i < Tracks::kThemeCount; ++i) {
    SceneObject& theme = child(e, "Theme" + std::to_string(i), &s.transform(), {0, 0, 0});
    // The block is 4 wide, so its near side is 18 units outside the track's edge. Each theme has
    // its block 100 units further along than the theme before, which tells the themes apart by
    // position.
    child(e, "Block", &theme.transform(), {kTrackHalfWidth + 20, 0, 100.0f * (i + 1)})
        .addComponent<velmora::BoxCollider>(Vec3{4, 4, 4});
    theme.setActive(false);
    // Both segments use the same theme names, so a theme is identified by its place in its own
    // segment's Tracks, not by name.
    tracks.themes[static_cast<size_t>(i)] = &theme;
  }
  return s;
}

// The run display and the camera and pause buttons, in the right-hand column.
void runDisplay(Engine& e, SmoothFollowCs& chase) {
  // Both texts and the coin counter hang under this one object, so switching it off hides distance
  // and coins together. The camera buttons have a parent of their own and are not affected by
  // that.
  SceneObject& area = e.createObject("PlayAreaGUI");
  chase._distance = &text(e, "DistanceText", &area.transform(), {0.02f, 0.94f, 0});
  area.addComponent<Gui_PlayArea>().coinsTxt = &text(e, "CoinsText", &area.transform(), {0.02f, 0.88f, 0});
  chase.PlayAreaGUI = &area;
  SceneObject& buttons = e.createObject("CameraButtons");
  chase.changePosition = &texture(e, ObjectNames::changePosition, &buttons.transform(), {0.92f, 0.45f, 10}, {150, 150});
  chase.changeTopPosition =
      &texture(e, ObjectNames::changeTopPosition, &buttons.transform(), {0.92f, 0.22f, 10}, {150, 150});
  // It has no parent, so it stays when the display or the camera buttons are switched off.
  texture(e, "pauseButton", nullptr, {0.92f, 0.82f, 10}, {140, 140});
  chase.magnetIcon = &e.createObject("MagnetIcon");
}

// The try-again board (buttons below the screen until its entrance), the pause board, the
// save-me board with its two countdowns, the tutorial's hints and the declined save-me's
// effect, handed to the track loop.
void boards(Engine& e, LoopTrackCs& loop) {
  // The parts of a board are placed relative to the board's object. The z values keep the layers
  // apart: the in-run buttons at 10, the save-me board at 55, the pause board at 60 and the hints
  // at 70, with each board's background one below its own buttons. No board is switched off here.
  SceneObject& tryAgain = e.createObject("TryAgainGUI");
  tryAgain.transform().setPosition(LoopTrackCs::kTryAgainShown);
  Transform* ta = &tryAgain.transform();
  velmora::GuiTexture& board = texture(e, "tryaAgainBoard", ta, {-0.7f, 0.12f, -1}, {1100, 760});
  // The background starts transparent as well as far to the left of its board.
  board.color.a = 0;
  velmora::GuiTexture& home = texture(e, "TryAgainHome", ta, {0.28f, -0.3f, 0}, {200, 200});
  velmora::GuiTexture& reset = texture(e, "TryAgainReset", ta, {0.45f, -0.3f, 0}, {200, 200});
  velmora::GuiTexture& more = texture(e, "TryAgainMore", ta, {0.62f, -0.3f, 0}, {200, 200});
  texture(e, "distanceTexture", ta, {0.5f, 0.55f, 0}, {90, 90});
  texture(e, "coinsTexture", ta, {0.5f, 0.45f, 0}, {90, 90});
  loop.distanceTravelled = &text(e, "distanceTravelled", ta, {1.2f, 0.57f, 0});
  loop.coinsCollected = &text(e, "coinsCollected", ta, {1.2f, 0.47f, 0});
  loop.bestDistance = &text(e, "bestDistance", ta, {1.2f, 0.36f, 0});
  loop.TryAgainGUI = &tryAgain;
  tryAgain.addComponent<BoardAnnouncer>().boardName = "tryAgain";
  auto& entrance = tryAgain.addComponent<TryAgainTween>();
  entrance.Btn1 = &home.sceneObject();
  entrance.Btn2 = &reset.sceneObject();
  entrance.Btn3 = &more.sceneObject();
  entrance.Board = &board.sceneObject();
  // The numbers do not follow the order on the board: from top to bottom the texts are Text1,
  // Text3 and Text2, at 0.57, 0.47 and 0.36.
  entrance.Text1 = &loop.distanceTravelled->sceneObject();
  entrance.Text2 = &loop.bestDistance->sceneObject();
  entrance.Text3 = &loop.coinsCollected->sceneObject();

  SceneObject& pause = e.createObject("pauseGUI");
  pause.transform().setPosition({0, 0, 60});
  Transform* pa = &pause.transform();
  texture(e, "pauseBoard", pa, {0.265f, 0.2f, -1}, {900, 640});
  texture(e, "pauseHome", pa, {0.3f, 0.3f, 0}, {200, 200});
  texture(e, "pauseReset", pa, {0.45f, 0.3f, 0}, {200, 200});
  texture(e, "pauseMore", pa, {0.6f, 0.3f, 0}, {200, 200});
  loop.pauseGUI = &pause;
  pause.addComponent<BoardAnnouncer>().boardName = "pause";

  SceneObject& saveMe = e.createObject("saveMeGUI");
  saveMe.transform().setPosition({0, 0, 55});
  Transform* sa = &saveMe.transform();
  texture(e, "saveMeBoard", sa, {0.265f, 0.22f, -1}, {900, 600});
  loop.savevideobtn = &texture(e, "savevideobtn", sa, {0.405f, 0.56f, 0}, {360, 160});
  loop.saveclose = &texture(e, "saveclose", sa, {0.69f, 0.72f, 0}, {110, 110});
  // The two countdowns are separate components with a text each: Timer has MyTime and forsaveMe
  // has the one below it, which is given a text up front.
  saveMe.addComponent<Timer>().MyTime = &text(e, "MyTime", sa, {0.47f, 0.45f, 0});
  velmora::GuiText& count = text(e, "decrease", sa, {0.47f, 0.32f, 0});
  count.setText("100");
  saveMe.addComponent<forsaveMe>().decrease = &count;
  loop.saveMeGUI = &saveMe;
  saveMe.addComponent<BoardAnnouncer>().boardName = "saveMe";

  loop.LCObj = &effect(e, "LCObj", nullptr, {0, 0, 0}, true).sceneObject();

  // The hints start transparent; the OK button slides in from the left.
  struct Hint {
    // A pointer to the member of the loop that receives the texture, so that one table row holds
    // the field, the name and the place together.
    velmora::Ref<velmora::GuiTexture> LoopTrackCs::*field;
    std::string_view name;
    Vec3 at;
  };
  for (const Hint& h :
       {Hint{&LoopTrackCs::help1, "help1", {0.4f, 0.3f, 70}}, Hint{&LoopTrackCs::help2, "help2", {0.2f, 0.45f, 70}},
        Hint{&LoopTrackCs::help3, "help3", {0.5f, 0.45f, 70}},
        Hint{&LoopTrackCs::helpokBtn, "helpokBtn", {-0.2f, 0.78f, 70}}}) {
    // Made without a size, so the inset is left to the component that owns the hint.
    velmora::GuiTexture& t = texture(e, h.name, nullptr, h.at);
    t.color.a = 0;
    loop.*h.field = &t;
  }
}

void buildGameScene(velmora::App& app) {
  Engine& e = app.engine();
  velmora::Resources& r = e.resources();
  // Gravity belongs to the App's physics and not to the scene's objects, which is why this
  // function takes the App and not just its Engine.
  app.physics().setGravity({0, -kGravity, 0});
  e.renderSettings().skybox = r.material("skyBox1");
  e.renderSettings().fog = true;

  // The track loop first, so that it runs first in each frame; its sound source before
  // it, for the background loop it starts on creation.
  SceneObject& trackLoop = e.createObject("TrackLoop");
  trackLoop.addComponent<velmora::AudioSource>();
  auto& loop = trackLoop.addComponent<LoopTrackCs>();
  loop.PlayAreaSound = r.clip("PlayAreaSound", 60);
  loop.tryagainSound = r.clip("tryagain", 2.5f);
  loop.skyBox1 = r.material("skyBox1");
  loop.skyDesert = r.material("skyDesert");
  loop.skyIce = r.material("skyIce");
  // The length is read from the loop itself, so the second segment starts exactly where the first
  // one's stretch ends, whatever the component's default is.
  loop.TrackGroup2[0] = &segment(e, "Track1", kFirstSegmentZ, loop.tempLength, loop.track1);
  loop.TrackGroup2[1] = &segment(e, "Track2", kFirstSegmentZ + loop.tempLength, loop.tempLength, loop.track2);
  e.createObject(std::string(ObjectNames::PlayerStartPos)).transform().setPosition(kPlayerStartPos);
  e.createObject(std::string(ObjectNames::PlayerPos2)).transform().setPosition(kPlayerPos2);

  SceneObject& camera = e.createObject("Main Camera");
  camera.setTag(Tags::MainCamera);
  camera.transform().setPosition(kCameraStart);
  camera.transform().setEulerAngles(kCameraStartAngles);
  auto& chase = camera.addComponent<SmoothFollowCs>();
  chase.cam = &camera.addComponent<velmora::Camera>();
  chase.myDirectionLight = &e.createObject("Directional Light");
  // Rain and snow hang on the camera, 30 above it and 40 ahead, and so travel with it. The rain's
  // object starts switched off, the snow's is left on.
  velmora::ParticleSystem& rain = effect(e, "RainFall", &camera.transform(), {0, 30, 40}, true);
  rain.sceneObject().setActive(false);
  loop.rainFall = &rain.sceneObject();
  loop.snowFall = &effect(e, "SnowFall", &camera.transform(), {0, 30, 40}, true).sceneObject();
  loop.waterDrops = &effect(e, "WaterDrops", nullptr, {0, 0, 0}, false);

  SceneObject& runSound = e.createObject("RunSound");
  runSound.addComponent<velmora::AudioSource>();
  auto& steps = runSound.addComponent<runAndJumpSound>();
  steps.runningClip = r.clip("running", 1.0f);
  steps.jumpClip = r.clip("landing", 0.4f);

  SceneObject& clicks = e.createObject("BGSoundManager");
  auto& sounds = clicks.addComponent<BGSoundManager>();
  sounds.Source = &clicks.addComponent<velmora::AudioSource>();
  sounds.SoundClips = {r.clip("playClick", 0.3f), r.clip("click", 0.2f)};

  runDisplay(e, chase);
  boards(e, loop);
  // These two fields are filled by runDisplay; copied any earlier they would hold no button.
  loop.camview = chase.changePosition;
  loop.camtopview = chase.changeTopPosition;
}

// Horse and rider get an animator each with the same six flags. All are given a value first, then
// Run is switched on, so a new runner starts in its running state.
velmora::Animator& runnerAnimator(SceneObject& o) {
  auto& a = o.addComponent<velmora::Animator>();
  for (std::string_view flag : {"Jump", "Run", "LeftTurn", "RightTurn", "Roll", "Dead"}) a.setBool(flag, false);
  a.setBool("Run", true);
  return a;
}

// The runner: the root runs straight down the track on its body; the steered model
// "Horse" carries the one collider, a sphere of radius 2, and the rider "QZ".
SceneObject& buildRunner(Engine& e, const std::string& name) {
  velmora::Resources& r = e.resources();
  SceneObject& root = e.createObject(name);
  root.setTag(Tags::Player);
  auto& body = root.addComponent<velmora::Rigidbody>();
  body.setMass(kRunnerMass);
  // Without drag the flight time of a jump is the plain 2 * 75 / 250 s.
  body.setDrag(0);
  // The root can move along the track and up and down, but not sideways; sideways steering is left
  // to the model below it.
  body.setConstraints(velmora::kFreezeRotation | velmora::kFreezePositionX);
  // Contacts are looked for at each step's position. At a speed of 90 and a step of 0.02 s the
  // body moves 1.8 units, less than the sphere's width of 4.
  body.setCollisionDetectionMode(velmora::CollisionDetectionMode::Discrete);
  root.addComponent<velmora::AudioSource>();

  // Raised by the sphere's radius, so that the collider's lowest point is at the root's origin,
  // which runs on the ground's top.
  SceneObject& horse = child(e, "Horse", &root.transform(), {0, 2, 0});
  horse.setTag(Tags::Player);
  horse.addComponent<velmora::SphereCollider>(2.0f);
  velmora::Animator& horseAnimator = runnerAnimator(horse);
  runnerAnimator(child(e, ObjectNames::QZ, &horse.transform(), {0, 2.5f, 0}));

  // Added once the body, the sound source, the model and both animators are there. It is handed
  // the horse's animator; the rider's is not wired to a field.
  auto& runner = root.addComponent<PlyerMStright>();
  runner.myplayer = &horse;
  runner.anim = &horseAnimator;
  runner.fallClip = r.clip("fall", 1.2f);
  runner.coinClip = r.clip("coin", 0.3f);
  runner.powerClip1 = r.clip("power", 0.8f);
  runner.magnetClip = r.clip("magnet", 0.8f);
  return root;
}

}  // namespace

void registerRunScenes(velmora::App& app) {
  for (std::string_view runner : ObjectNames::runnerTemplates) {
    const std::string name(runner);
    // The function keeps its own copy of the name, because it is called long after this loop, each
    // time a runner is made.
    app.engine().resources().registerTemplate(name, [name](Engine& e) -> SceneObject& { return buildRunner(e, name); });
  }
  // The App is captured by reference, so it must outlive this function; its own engine holds the
  // registration. The scene is built again on each load.
  app.engine().scenes().registerScene(std::string(SceneNames::Game), [&app](Engine&) { buildGameScene(app); });
  app.engine().scenes().registerScene(std::string(SceneNames::LoadingScene), [](Engine&) {});
}

}  // namespace runtest
