// The game scene "Game": the track loop with its two segments, the chase camera and its
// light, the start points, the weather and splash effects, the run's sounds, and the
// boards. Scene values keep the components' defaults (speeds, limits, theme ranges)
// unless set here.
#include "content/GameSceneParts.h"
#include "content/RunLayout.h"
#include "content/RunThemes.h"

#include "core/BGSoundManager.h"
#include "core/GameEnums.h"
#include "core/ObjectNames.h"
#include "core/Tags.h"
#include "core/TempPrefs.h"
#include "platform/app/App.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/AudioSource.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/Light.h"
#include "platform/engine/present/ParticleSystem.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PrefsStore.h"
#include "run/LoopTrackCs.h"
#include "run/SmoothFollowCs.h"
#include "run/runAndJumpSound.h"

namespace gamescene {

using namespace runlayout;

namespace {

// The opening view looks at the runner from its right.
constexpr velmora::Vec3 kCameraStartAngles{9, 270, 0};
constexpr velmora::Vec3 kWeatherOffset{0, 30, 40};
// A warm afternoon sun.
constexpr velmora::Color kSunColor{1, 0.96f, 0.88f, 1};
constexpr float kSunIntensity = 0.8f;
// The far track melts into the sky from here to there.
constexpr float kFogStart = 250;
constexpr float kFogEnd = 1100;
// Weather falls through a box around its emitter, high above and ahead of the camera.
constexpr velmora::Vec3 kWeatherBox{140, 70, 160};

velmora::ParticleSystem& effect(velmora::Engine& e, std::string_view name, velmora::Transform* parent,
                                velmora::Vec3 local) {
  velmora::SceneObject& o = e.createObject(std::string(name), parent);
  o.transform().setLocalPosition(local);
  auto& p = o.addComponent<velmora::ParticleSystem>();
  p.playOnAwake = true;
  return p;
}

}  // namespace

void buildGameScene(velmora::App& app) {
  velmora::Engine& e = app.engine();
  velmora::Resources& r = e.resources();
  // The entries a run writes are made room for now: a fresh player's first key, first
  // best distance or first coins of a run take nothing from the heap in the middle of it.
  app.prefs().reserveKeys(GameEnums::all);
  const std::string_view runCounters[] = {TempPrefs::TempForAd};
  app.prefs().reserveKeys(runCounters);
  app.physics().setGravity({0, -kGravity, 0});
  e.renderSettings().skybox = r.material("skyBox1");
  e.renderSettings().fog = true;
  e.renderSettings().fogStart = kFogStart;
  e.renderSettings().fogEnd = kFogEnd;

  // The track loop comes first, so that it is the first to run in each frame; its sound
  // source before it, for the background loop it starts on creation.
  velmora::SceneObject& trackLoop = e.createObject("TrackLoop");
  trackLoop.addComponent<velmora::AudioSource>();
  auto& loop = trackLoop.addComponent<LoopTrackCs>();
  loop.PlayAreaSound = r.clip("PlayAreaSound", 60);
  loop.tryagainSound = r.clip("tryagain", 2.5f);
  loop.skyBox1 = r.material("skyBox1");
  loop.skyDesert = r.material("skyDesert");
  loop.skyIce = r.material("skyIce");
  loop.tempLength = kSegmentLength;
  loop.TrackGroup2[0] = &runthemes::buildSegment(e, "Track1", kFirstSegmentZ, loop.track1);
  loop.TrackGroup2[1] = &runthemes::buildSegment(e, "Track2", kFirstSegmentZ + kSegmentLength, loop.track2);

  e.createObject(std::string(ObjectNames::PlayerStartPos)).transform().setPosition(kPlayerStartPos);
  e.createObject(std::string(ObjectNames::PlayerPos2)).transform().setPosition(kPlayerPos2);

  velmora::SceneObject& camera = e.createObject("Main Camera");
  camera.setTag(Tags::MainCamera);
  camera.transform().setPosition(kCameraStart);
  camera.transform().setEulerAngles(kCameraStartAngles);
  auto& lens = camera.addComponent<velmora::Camera>();
  auto& chase = camera.addComponent<SmoothFollowCs>();
  chase.cam = &lens;
  velmora::SceneObject& light = e.createObject("Directional Light");
  auto& sun = light.addComponent<velmora::Light>();
  sun.type = velmora::Light::Type::Directional;
  sun.color = kSunColor;
  sun.intensity = kSunIntensity;
  chase.myDirectionLight = &light;

  // Weather travels with the camera; rain waits for the desert.
  velmora::ParticleSystem& rain = effect(e, "RainFall", &camera.transform(), kWeatherOffset);
  rain.sceneObject().setActive(false);
  loop.rainFall = &rain.sceneObject();
  rain.maxParticles = 900;
  rain.startColor = {0.72f, 0.8f, 0.92f, 0.75f};
  rain.startSize = 0.18f;
  rain.startSpeed = 80;
  rain.lifetime = kWeatherBox.y / rain.startSpeed;
  rain.direction = {0, -1, 0};
  rain.shapeSize = kWeatherBox;
  velmora::ParticleSystem& snow = effect(e, "SnowFall", &camera.transform(), kWeatherOffset);
  snow.maxParticles = 700;
  snow.startSize = 0.45f;
  snow.startSpeed = 7;
  snow.lifetime = kWeatherBox.y / snow.startSpeed;
  snow.direction = {0, -1, 0};
  snow.shapeSize = kWeatherBox;
  loop.snowFall = &snow.sceneObject();
  velmora::ParticleSystem& splash = effect(e, "WaterDrops", nullptr, {0, 0, 0});
  splash.playOnAwake = false;
  splash.maxParticles = 80;
  splash.startColor = {0.7f, 0.85f, 1, 0.9f};
  splash.startSpeed = 10;
  splash.lifetime = 0.8f;
  splash.shapeSize = {6, 4, 6};
  loop.waterDrops = &splash;

  velmora::SceneObject& runSound = e.createObject("RunSound");
  runSound.addComponent<velmora::AudioSource>();
  auto& steps = runSound.addComponent<runAndJumpSound>();
  steps.runningClip = r.clip("running", 1.0f);
  steps.jumpClip = r.clip("landing", 0.4f);

  // Brought along for a game scene opened on its own; one from an earlier scene wins.
  velmora::SceneObject& clicks = e.createObject("BGSoundManager");
  clicks.addComponent<velmora::AudioSource>();
  clicks.addComponent<BGSoundManager>().SoundClips = {r.clip("playClick", 0.3f), r.clip("click", 0.2f)};

  buildRunDisplay(e, chase);
  buildBoards(e, loop);
  loop.camview = chase.changePosition;
  loop.camtopview = chase.changeTopPosition;
}

}  // namespace gamescene
