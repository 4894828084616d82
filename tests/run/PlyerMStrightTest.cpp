/*
 * Plays the game scene and checks how the runner moves, steers, jumps, collects, falls and is
 * saved. A test loads the scene, scripts the input or puts a tagged volume ahead, lets the engine
 * run for a set time, and then reads the runner, the chase camera, the track loop and the prefs.
 * At 90 units a second distances turn into times: a volume 20 ahead is met after about 0.22 s.
 * Timed powers are checked shortly before and shortly after their end, so changing a speed or a
 * duration shifts many of the waits.
 */
#include "GameSceneFixture.h"

#include "core/GameEnums.h"
#include "core/Tags.h"
#include "platform/engine/present/AudioSource.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/ParticleSystem.h"
#include "platform/engine/present/Renderer.h"
#include "platform/engine/present/TweenService.h"
#include "platform/physics/SphereCollider.h"
#include "run/cointRotation.h"

#include <limits>

namespace gametest {
namespace {

using Runner = GameScene;

TEST_F(Runner, StartsFromTheStoreAndRunsForwardAtItsSpeed) {
  app.prefs().setInt(GameEnums::keysNumber, 5);
  load(30);
  EXPECT_EQ(PlyerMStright::mee, PlyerMStright::playerStraight);
  // 1920 / 30 is exactly 64, so the integer division loses nothing. The gesture cases are built
  // around this threshold.
  EXPECT_FLOAT_EQ(runner().minimumDrag, 1920 / 30);
  EXPECT_EQ(PlyerMStright::totalKeysNSR, 5);
  // Missing records are created as integers.
  ASSERT_TRUE(app.prefs().hasKey(GameEnums::bestDistanceNSR));
  EXPECT_EQ(velmora::prefTypeOf(*app.prefs().find(GameEnums::bestDistanceNSR)), velmora::PrefType::Int);
  EXPECT_EQ(velmora::prefTypeOf(*app.prefs().find(GameEnums::totalCoinsNSR)), velmora::PrefType::Int);
  EXPECT_EQ(runner().waterPartcls, loop().waterDrops);
  EXPECT_EQ(sounds("running", "play"), 1u);

  const float z = root().position().z;
  app.engine().runFor(1);
  // One frame of a 60th of a second covers 1.5 units, so the tolerance of 2 allows for one frame
  // more or less.
  EXPECT_NEAR(root().position().z - z, 90, 2);
  EXPECT_FLOAT_EQ(body().velocity().x, 0);
  EXPECT_FLOAT_EQ(body().velocity().z, 90);
  EXPECT_TRUE(runner().isGround);
}

TEST_F(Runner, TiltSteersTheModelWithinItsLimits) {
  load();
  app.engine().input().script().setTilt(0.2f);
  // xMove is the target and the model only approaches it, hence the long wait and the tolerance on
  // the model's position.
  app.engine().runFor(3);
  EXPECT_FLOAT_EQ(runner().xMove, 10);
  EXPECT_NEAR(model().position().x, 10, 0.1f);
  EXPECT_FLOAT_EQ(root().position().x, 0);  // only the model goes sideways

  // Beyond the range the last target stays, kept within the limits.
  app.engine().input().script().setTilt(0.8f);
  app.engine().runFor(0.5);
  EXPECT_FLOAT_EQ(runner().xMove, 10);
  // Set by hand past the limit of 25; the next frame brings the target itself back, not just the
  // model.
  runner().xMove = 40;
  app.engine().step();
  EXPECT_FLOAT_EQ(runner().xMove, 25);

  // A model pushed past a limit is put back on it.
  Vec3 p = model().position();
  // The target is +25 at this point, yet the model is set on the limit it passed, -25, within a
  // single frame.
  model().setPosition({-31, p.y, p.z});
  app.engine().step();
  EXPECT_FLOAT_EQ(model().position().x, -25);
}

// One drag from a fixed starting point, and what the runner makes of it in the frame that reads
// it.
struct GestureCase {
  const char* name;
  Vec2 by;
  float xMove;  // after the frame that reads the move
  bool jumps;
  bool laterMoveCounts;  // no gesture yet, so moving on in the same touch may give one
};

class Gestures : public GameScene, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(Gestures, OneTouchGivesAtMostOneGestureAboveTheThreshold) {
  const GestureCase& c = GetParam();
  load(20);
  ASSERT_FLOAT_EQ(runner().minimumDrag, 64);
  velmora::ScriptedInput& in = app.engine().input().script();
  const Vec2 from{900, 500};
  // The press gets a frame of its own, since the drag is measured from the point where the touch
  // was first seen.
  in.press(from);
  app.engine().step();
  in.move(from + c.by);
  app.engine().step();
  EXPECT_FLOAT_EQ(runner().xMove, c.xMove) << c.name;
  EXPECT_EQ(runner().anim->getBool("Jump"), c.jumps) << c.name;
  // Now twice as far from the press. The 64 case reaches 128 and gives its first gesture; where
  // the touch has already given one, xMove is back at 0, as a swipe's 1.2 lasts one frame.
  in.move(from + c.by + c.by);
  app.engine().step();
  EXPECT_FLOAT_EQ(runner().xMove, c.laterMoveCounts ? 1.2f : 0) << c.name;
}

// The drag must be longer than 64, not equal to it. The larger component decides the direction and
// a tie goes to the vertical: 70 by 70 jumps, 71 by 70 steers right.
INSTANTIATE_TEST_SUITE_P(Moves, Gestures,
                         ::testing::Values(GestureCase{"exactly the threshold", {64, 0}, 0, false, true},
                                           GestureCase{"right", {65, 0}, 1.2f, false, false},
                                           GestureCase{"left", {-65, 10}, -1.2f, false, false},
                                           GestureCase{"up", {0, 65}, 0, true, false},
                                           GestureCase{"down", {0, -200}, 0, false, false},
                                           GestureCase{"diagonal counts as vertical", {70, 70}, 0, true, false},
                                           GestureCase{"diagonal counts as horizontal", {71, 70}, 1.2f, false, false}),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // Test names may not contain blanks, so the readable case names get
                           // underscores instead.
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

TEST_F(Runner, APausedGameTakesNoSwipeAndTheTouchMustStartAgain) {
  load(20);
  velmora::ScriptedInput& in = app.engine().input().script();
  in.press({900, 500});
  app.engine().step();
  app.engine().time().setTimeScale(0);
  // A drag of 200 is well past the threshold, so only the pause can keep it from steering.
  in.move({1100, 500});
  app.engine().step();
  EXPECT_FLOAT_EQ(runner().xMove, 0);
  app.engine().time().setTimeScale(1);
  // Still the same touch: it was not released, so no gesture comes any more.
  in.move({1200, 500});
  app.engine().step();
  app.engine().step();
  EXPECT_FLOAT_EQ(runner().xMove, 0);
  in.release({1200, 500});
  app.engine().step();
  // A new press starts a new measurement: 100 from here is past 64 again and steers as usual.
  in.press({900, 500});
  app.engine().step();
  in.move({1000, 500});
  app.engine().step();
  EXPECT_FLOAT_EQ(runner().xMove, 1.2f);
}

TEST_F(Runner, AJumpNeedsGroundAndARunningRunner) {
  load(20);
  runner().Jump();
  app.engine().runFor(0.2);
  const float y = root().position().y;
  EXPECT_GT(y, 2);  // 75 up against a gravity of 250: about 10 after 0.2 s
  EXPECT_FALSE(runner().isGround);
  runner().Jump();  // in the air: nothing
  // The flight lasts 2 * 75 / 250 = 0.6 s and 0.65 s have now passed. The Jump flag outlasts the
  // landing and is still set.
  app.engine().runFor(0.45);
  EXPECT_TRUE(runner().isGround) << "down again within the jump's 0.6 s";
  EXPECT_TRUE(runner().anim->getBool("Jump"));
  app.engine().runFor(0.3);
  EXPECT_FALSE(runner().anim->getBool("Jump"));  // 0.9 s after the take-off
  // A single landing: the call made in the air neither started a second jump nor queued one.
  EXPECT_EQ(logged("landing sound"), 1u);

  runner().StopRun = true;
  runner().Jump();
  app.engine().runFor(0.2);
  // With StopRun set the jump is refused and the runner stays down on the track.
  EXPECT_LT(root().position().y, -3);
}

// GameTesting is the invulnerability flag. It protects from Obstacle only; ObstacleNew and
// SlideObstacle end the run in spite of it.
struct ContactCase {
  const char* tag;
  bool invulnerable;
  bool falls;
};

class ContactTable : public GameScene, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(ContactTable, HazardsEndTheRunUnlessInvulnerableToThem) {
  const ContactCase& c = GetParam();
  load(20);
  runner().GameTesting = c.invulnerable;
  volumeAhead(c.tag, 20);
  // Half a second covers 45 units, so a runner that is not stopped has gone well past the volume
  // at 20.
  app.engine().runFor(0.5);
  EXPECT_EQ(runner().StopRun, c.falls) << c.tag;
  EXPECT_EQ(chase().horseDead, c.falls) << c.tag;
}

INSTANTIATE_TEST_SUITE_P(Hazards, ContactTable,
                         ::testing::Values(ContactCase{"Obstacle", false, true}, ContactCase{"Obstacle", true, false},
                                           ContactCase{"ObstacleNew", true, true},
                                           ContactCase{"SlideObstacle", true, true},
                                           ContactCase{"Untagged", false, false}));

TEST_F(Runner, AFallStopsTheRunOnceAndSchedulesTheLevelFailStepOnce) {
  load(20);
  volumeAhead("Obstacle", 20);
  // Just one unit behind the first hazard, so that a second contact can follow at once; it must
  // not count as another death.
  volumeAhead("ObstacleNew", 21);
  float before = root().position().z;
  for (int i = 0; i < 60 && !runner().StopRun; ++i) {
    // Keeps the place from before the frame of the fall. That frame moves the runner up to 1.5
    // further, which is why the slide's end is checked with an offset of 0.9 and a tolerance of 1.
    before = root().position().z;
    app.engine().step();
  }
  ASSERT_TRUE(runner().StopRun);
  EXPECT_TRUE(body().isKinematic());
  EXPECT_FALSE(chase().PlayAreaGUI->activeSelf());
  EXPECT_EQ(sounds("tryagain", "play"), 1u);
  // Called on a runner that is already down: the death count, the sound and the scheduled step
  // must all stay single.
  runner().Fall();  // a further contact of the dying runner
  app.engine().runFor(1);
  EXPECT_EQ(runner().deaths(), 1);
  EXPECT_TRUE(loop().saveMeGUI->activeSelf());
  // The dying slide: 20 back from where the contact came, within the last step.
  EXPECT_NEAR(root().position().z, before - 20 + 0.9f, 1.0f);
  EXPECT_EQ(sounds("tryagain", "play"), 1u);
}

TEST_F(Runner, TheCrateWallStopsTheRunnerWithTheFallSound) {
  load(20);
  // The crate gets no tag, and its collider is not made a trigger as the coins' are. The runner
  // runs into it and stops short of its centre.
  velmora::SceneObject& crate = app.engine().createObject("Box005");
  const Vec3 at = model().position();
  crate.transform().setPosition({at.x, at.y + 3, at.z + 30});
  crate.addComponent<velmora::BoxCollider>(Vec3{8, 14, 8});
  app.engine().runFor(0.6);
  EXPECT_TRUE(runner().StopRun);
  EXPECT_LT(root().position().z, at.z + 30);
  // This end plays the fall sound, where a hazard volume plays tryagain.
  EXPECT_EQ(sounds("fall", "play"), 1u);
  EXPECT_TRUE(loop().saveMeGUI->activeSelf());
}

TEST_F(Runner, PickupsCountOnce) {
  // Starts in debt: the life key raises -2 to -1 and does not start again from 0. The two kinds of
  // key have separate counters.
  app.prefs().setInt(GameEnums::keysNumber, -2);
  app.prefs().setInt(GameEnums::Keys, 4);
  load(20);
  velmora::SceneObject& life = volumeAhead("lifeKey", 20);
  velmora::SceneObject& key = volumeAhead("Key", 40);
  velmora::SceneObject& coin = volumeAhead("Coin", 60, {3, 3, 3});
  // 90 units in one second, enough to pass the volumes at 20, 40 and 60.
  app.engine().runFor(1);
  EXPECT_FALSE(life.activeSelf());
  EXPECT_EQ(app.prefs().getInt(GameEnums::keysNumber), -1);
  EXPECT_EQ(PlyerMStright::totalKeysNSR, -1);
  // The volume stays active after the touch, yet the count rises by just one, from 4 to 5.
  EXPECT_TRUE(key.activeSelf());  // a key stays
  EXPECT_EQ(app.prefs().getInt(GameEnums::Keys), 5);
  EXPECT_FALSE(coin.activeSelf());
  ASSERT_TRUE(Gui_PlayArea::gui);
  EXPECT_EQ(Gui_PlayArea::gui->Coins, 1);
  EXPECT_EQ(sounds("coin", "oneshot"), 1u);
  EXPECT_EQ(sounds("power", "oneshot"), 1u);
}

TEST_F(Runner, KeyCountsStopAtTheLargestNumber) {
  constexpr int kMax = std::numeric_limits<int>::max();
  // One below the limit still takes the key and reaches it; at the limit another key must leave
  // the count there, not wrap it to a negative number.
  for (const int before : {kMax - 1, kMax}) {
    SCOPED_TRACE(before);
    app.prefs().setInt(GameEnums::keysNumber, before);
    app.prefs().setInt(GameEnums::Keys, before);
    load(20);
    volumeAhead(Tags::lifeKey, 20);
    volumeAhead(Tags::Key, 40);
    app.engine().runFor(1);
    EXPECT_EQ(app.prefs().getInt(GameEnums::keysNumber), kMax);
    EXPECT_EQ(PlyerMStright::totalKeysNSR, kMax);
    EXPECT_EQ(app.prefs().getInt(GameEnums::Keys), kMax);
  }
}

TEST_F(Runner, APowerKeyMakesTheRunnerInvulnerableFor13SecondsAndAutoJumpsIt) {
  load(20);
  clearTrack();
  // A save-me's grace, which the power key takes over.
  runner().GameTesting = true;
  // Left running, this call would end the invulnerability 3.5 s from now, long before the power
  // key's 13 s are over.
  runner().invoke("stopGameTesting", 3.5f);
  app.engine().runFor(1.5);
  volumeAhead("powerKey", 20);
  app.engine().runFor(0.5);
  EXPECT_TRUE(runner().GameTesting);
  EXPECT_FALSE(runner().isInvoking("stopGameTesting"));
  EXPECT_TRUE(chase().onlyTopView);

  volumeAhead("autoJump", 20, {8, 8, 12});
  app.engine().runFor(0.35);
  EXPECT_TRUE(runner().anim->getBool("Jump"));
  // On the track the runner is below -3, so a height above -2 means it has left the ground.
  EXPECT_GT(root().position().y, -2);

  app.engine().runFor(12);  // about 12.6 s since the key
  EXPECT_TRUE(runner().GameTesting);
  // About 13.2 s since the key, just past its 13 s.
  app.engine().runFor(0.6);
  EXPECT_FALSE(runner().GameTesting);
  EXPECT_FALSE(chase().onlyTopView);
}

// The counterpart to the power key test: without invulnerability the same volume is ridden through
// with no jump.
TEST_F(Runner, AutoJumpVolumesOnlyJumpAnInvulnerableRunner) {
  load(20);
  volumeAhead("autoJump", 20, {8, 8, 12});
  app.engine().runFor(0.4);
  EXPECT_FALSE(runner().anim->getBool("Jump"));
}

TEST_F(Runner, SkyAndWeatherVolumesSwitchSkyFogRainSnowAndCamera) {
  load(20);
  clearTrack();
  app.engine().runFor(1.5);  // past the opening view's turn of the camera
  velmora::RenderSettings& sky = app.engine().renderSettings();
  volumeAhead("skyDesert", 20);
  app.engine().runFor(0.4);
  EXPECT_EQ(sky.skybox, loop().skyDesert);
  EXPECT_FALSE(sky.fog);
  EXPECT_TRUE(loop().rainFall->activeSelf());
  EXPECT_EQ(chase().changeCamPosition, 2);
  // The camera takes time to turn to its new position, so its yaw is read only after a further
  // wait.
  app.engine().runFor(1.3);
  EXPECT_NEAR(chase().cam->transform().eulerAngles().y, 270, 0.5f);

  // The stop volume undoes each change of the first: the sky, the fog, the rain and the camera
  // position. Snow below has its own pair.
  volumeAhead("skyDesertStop", 20);
  app.engine().runFor(0.4);
  EXPECT_EQ(sky.skybox, loop().skyBox1);
  EXPECT_TRUE(sky.fog);
  EXPECT_FALSE(loop().rainFall->activeSelf());
  EXPECT_EQ(chase().changeCamPosition, 1);

  volumeAhead("snowFallTrigger", 20);
  app.engine().runFor(0.4);
  EXPECT_EQ(sky.skybox, loop().skyIce);
  EXPECT_TRUE(loop().snowFall->activeSelf());
  volumeAhead("snowStopTrigger", 20);
  app.engine().runFor(0.4);
  EXPECT_EQ(sky.skybox, loop().skyBox1);
  EXPECT_FALSE(loop().snowFall->activeSelf());
}

TEST_F(Runner, AMagnetLasts15SecondsAndPullsCoinsWithinThirty) {
  load(20);
  clearTrack();
  auto coinAt = [&](Vec3 offset) -> velmora::SceneObject& {
    velmora::SceneObject& c = app.engine().createObject("Coin");
    c.setTag("Coin");
    c.transform().setPosition(model().position() + offset);
    c.addComponent<velmora::SphereCollider>(1.5f).setIsTrigger(true);
    c.addComponent<cointRotation>();
    return c;
  };
  // The coins find their rider 2 s after they start; by then the runner has come to
  // within 24 of the near one, while the far one stays 40 to the side.
  velmora::SceneObject& near = coinAt({10, 6, 200});
  velmora::SceneObject& far = coinAt({40, 0, 200});
  const Vec3 nearAt = near.transform().position();
  const Vec3 farAt = far.transform().position();
  // The magnet is taken about 0.1 s after this, shortly before the coins start looking for their
  // rider at 2 s.
  app.engine().runFor(1.8);
  volumeAhead("Magnet", 10);
  app.engine().runFor(0.3);
  ASSERT_TRUE(PlyerMStright::magnetEnabled);
  app.engine().runFor(1.5);
  EXPECT_FALSE(near.activeSelf()) << "pulled in and collected";
  EXPECT_EQ(near.transform().position(), nearAt) << "the runner's touch puts a collected coin back in its place";
  EXPECT_EQ(far.transform().position(), farAt);
  // While the magnet lasts its icon travels along with Aj; when it ends the icon goes back to the
  // origin.
  EXPECT_NEAR(chase().magnetIcon->transform().position().z, LoopTrackCs::Aj->position().z, 2);

  app.engine().runFor(12.8);  // about 14.7 s since the magnet
  EXPECT_TRUE(PlyerMStright::magnetEnabled);
  // About 15.3 s since the magnet, just past its 15 s.
  app.engine().runFor(0.6);
  EXPECT_FALSE(PlyerMStright::magnetEnabled);
  EXPECT_EQ(chase().magnetIcon->transform().position(), Vec3(0, 0, 0));
}

TEST_F(Runner, AMagnetEndsWithTheRunThatTookIt) {
  load(20);
  clearTrack();
  volumeAhead("Magnet", 10);
  app.engine().runFor(0.3);
  ASSERT_TRUE(PlyerMStright::magnetEnabled);
  // magnetEnabled is static and would outlive the scene, so the new run has to clear it.
  app.engine().scenes().loadScene(SceneNames::Game);  // restarted within the magnet's 15 s
  app.engine().runFrames(3);
  EXPECT_FALSE(PlyerMStright::magnetEnabled);
}

TEST_F(Runner, FallingOffTheTrackEndsTheRunWithASplash) {
  load(20);
  // Below the track there is nothing to land on.
  const float z = root().position().z;
  root().setPosition({0, -100, z});
  double fell = 0;
  bool splashed = false;
  // Counts simulated time at a 60th of a second a step; the 10 s cap ends the loop even if the run
  // never stops.
  while (!runner().StopRun && fell < 10) {
    app.engine().step();
    fell += 1.0 / 60;
    // Gravity going off marks the frame of the lift, so height and splash are checked in that very
    // frame.
    if (!splashed && !body().useGravity()) {
      // Deep below the track the runner is lifted back to 40 and the splash plays.
      splashed = true;
      EXPECT_FLOAT_EQ(root().position().y, 40);
      EXPECT_TRUE(loop().waterDrops->isPlaying());
    }
  }
  EXPECT_TRUE(splashed);
  ASSERT_TRUE(runner().StopRun);
  // Falling the 3900 units from -100 to -4000 at 250 takes the root of 2 * 3900 / 250, about 5.6
  // s.
  EXPECT_LT(fell, 6.5) << "from the track to -4000 in a few seconds";
  EXPECT_FALSE(body().useGravity());
  EXPECT_FALSE(loop().waterDrops->isPlaying());
  EXPECT_EQ(sounds("fall", "play"), 1u);
  EXPECT_NEAR(runner().fallPos.z, z, 600);
}

TEST_F(Runner, ASaveMePutsTheRunnerBackAtRestWithGravityAndAGracePeriod) {
  load(20);
  // This way of dying leaves gravity off, so the save has to turn it on again and not only release
  // the body.
  root().setPosition({0, -100, root().position().z});
  while (!runner().StopRun) app.engine().step();
  app.engine().runFor(1);
  const Vec3 at = root().position();
  runner().restoreCartPos();
  EXPECT_FALSE(runner().StopRun);
  EXPECT_FALSE(chase().horseDead);
  EXPECT_FALSE(body().isKinematic());
  EXPECT_TRUE(body().useGravity()) << "a saved runner lands again";
  EXPECT_EQ(root().position(), Vec3(at.x, 15, at.z - 240));
  EXPECT_EQ(body().velocity(), Vec3(0, 0, 0));
  EXPECT_TRUE(runner().anim->getBool("Run"));
  EXPECT_FALSE(runner().anim->getBool("Jump"));
  EXPECT_TRUE(runner().GameTesting);
  // The grace lasts 3.5 s: still there after 3.4 s, gone after 3.6 s.
  app.engine().runFor(3.4);
  EXPECT_TRUE(runner().GameTesting);
  app.engine().runFor(0.2);
  EXPECT_FALSE(runner().GameTesting);
}

TEST_F(Runner, ASaveMeDuringTheDyingSlideIsNotUndoneByIt) {
  load(20);
  volumeAhead("Obstacle", 20);
  // The hazard is met after about 0.22 s, so the slide back has only just begun when the save
  // comes.
  app.engine().runFor(0.3);
  ASSERT_TRUE(runner().StopRun);
  const float z = root().position().z;
  runner().restoreCartPos();
  // With no speed of its own the runner can be moved along z only by what is left of the slide,
  // which must not touch the new place 240 back.
  runner().PlayerVelocity = 0;
  app.engine().runFor(0.6);
  EXPECT_NEAR(root().position().z, z - 240, 1);
}

}  // namespace
}  // namespace gametest
