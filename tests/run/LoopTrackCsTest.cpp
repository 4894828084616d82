/*
 * Loads the real run scene and checks its controller: the endless track made of two segments, the
 * themes shown on them, where a run starts and whether the tutorial follows, the cloned runner,
 * the size of the boards, and the sounds and weather. The track tests put the runner at a chosen
 * distance and step one frame, because placements are decided from its position as frames go by. A
 * placement also speeds the runner up, so its velocity tells how many have happened. The
 * controller is reached through a static pointer, which means a scene must be loaded before the
 * helpers are used.
 */
#include "GameSceneFixture.h"

#include "core/GameEnums.h"
#include "core/SceneFlow.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/Renderer.h"
#include "platform/physics/Collider.h"

#include <vector>

namespace gametest {
namespace {

using TrackLoop = GameScene;

// Looks the segment up afresh at every call, so it follows the current scene after a reload; a
// kept reference would not.
velmora::SceneObject& segmentA() { return *LoopTrackCs::mee->TrackGroup2[0]; }
velmora::SceneObject& segmentB() { return *LoopTrackCs::mee->TrackGroup2[1]; }
float zOf(velmora::SceneObject& o) { return o.transform().position().z; }

TEST_F(TrackLoop, SegmentsLeapFrogAheadOfTheRunnerAndEachPlacementSpeedsItUp) {
  load(1);
  // The runner starts within 150 of A's start: B goes 4766 beyond A in the very first
  // frame, before the runner controller exists, so without a speed-up.
  const Vec3 a = segmentA().transform().position();
  EXPECT_EQ(segmentB().transform().position(), Vec3(a.x, a.y, a.z + 4766));
  EXPECT_TRUE(loop().bool1);
  EXPECT_TRUE(loop().bool2);
  app.engine().step();
  // The controller exists from this second frame on, and 90 is the base that later placements add
  // to.
  EXPECT_FLOAT_EQ(runner().PlayerVelocity, 90);

  clearTrack();
  // Kept until the end, to compare after B itself has been placed again.
  const velmora::Quat turnB = segmentB().transform().rotation();
  // The look-ahead reaches B less 300 when the runner is 150 before B's start (the
  // runner moves on a little in the frame).
  root().setPosition({0, -4, zOf(segmentB()) - 160});
  // At 160 before B the runner is 10 short of the limit, more than it covers in this frame, so A
  // must stay. At 145 it is 5 past the limit and A moves.
  app.engine().step();
  EXPECT_FLOAT_EQ(zOf(segmentA()), a.z);
  root().setPosition({0, -4, zOf(segmentB()) - 145});
  app.engine().step();
  // Counted from A's first place, B stands at 4766 and A lands at 9532.
  EXPECT_FLOAT_EQ(zOf(segmentA()), zOf(segmentB()) + 4766);
  EXPECT_FALSE(loop().bool1);
  EXPECT_FLOAT_EQ(runner().PlayerVelocity, 91);
  // Each placement adds 1 to the velocity and 0.01 to the animation speed.
  EXPECT_FLOAT_EQ(runner().anim->speed, 1.01f);

  root().setPosition({0, -4, zOf(segmentA()) - 145});
  app.engine().step();
  EXPECT_FLOAT_EQ(zOf(segmentB()), zOf(segmentA()) + 4766);
  EXPECT_FLOAT_EQ(runner().PlayerVelocity, 92);
  EXPECT_FLOAT_EQ(runner().anim->speed, 1.02f);
  EXPECT_EQ(segmentB().transform().rotation(), turnB) << "a placement moves, never turns";
}

TEST_F(TrackLoop, BothPlacementsCanComeInOneFrame) {
  load();
  clearTrack();
  // Far enough ahead for several placements to be due. Counted from A's place now, B is at 4766; A
  // goes to 9532 in the first step, then B to 14298 and A to 19064 in the second.
  root().setPosition({0, -4, zOf(segmentA()) + 20000});
  app.engine().step();  // A goes ahead of B
  EXPECT_FLOAT_EQ(runner().PlayerVelocity, 91);
  app.engine().step();  // B goes ahead of A, and A at once ahead of B again
  EXPECT_FLOAT_EQ(runner().PlayerVelocity, 93);
  EXPECT_FLOAT_EQ(zOf(segmentA()), zOf(segmentB()) + 4766);
  EXPECT_FALSE(loop().bool1);
}

// Shorter segments place often enough to watch the theme draws on their way past 2000.
TEST_F(TrackLoop, ThemesWidenOnlyOnceTheLookAheadIsPast2000) {
  load();
  clearTrack();
  // Replaces the 4766 between segments. The loop covers 400 frames of 50 units, 20000 in all,
  // which at the full length would give only a few placements.
  loop().tempLength = 400;
  struct Draw {
    float lookAhead;
    int theme;
  };
  std::vector<Draw> draws;
  float z = root().position().z;
  for (int i = 0; i < 400; ++i) {
    const float before = zOf(segmentA());
    root().setPosition({0, -4, z});
    app.engine().step();
    // A's position changes only when it is placed, so this keeps one entry per placement of A;
    // those of B are not recorded.
    if (zOf(segmentA()) != before) draws.push_back({loop().PlayerXpos, loop().randomTheme});
    z += 50;
  }
  // Without enough draws the checks in the loop below would prove little, or nothing at all for an
  // empty list.
  ASSERT_GT(draws.size(), 15u);
  bool widened = false;
  int high = 0;
  for (const Draw& d : draws) {
    if (!widened) {
      EXPECT_LT(d.theme, 3) << "at " << d.lookAhead;
    }
    // Set after the check, because the draw that first passes 2000 must still come from the narrow
    // range; only later ones may reach 3 or 4.
    if (d.lookAhead > 2000) widened = true;
    if (d.theme > 2) ++high;
    EXPECT_GE(d.theme, 0);
    EXPECT_LT(d.theme, 5);
  }
  EXPECT_EQ(loop().MaxRandomRange, 5);
  EXPECT_GT(high, 0);
}

struct ThemeCase {
  int k;
  int active;  // -1: none; -2: unchanged
};

class ThemeSwitch : public GameScene, public ::testing::WithParamInterface<ThemeCase> {};

TEST_P(ThemeSwitch, ShowsOneThemeLeavesTheSegmentBareOrChangesNothing) {
  load();
  Tracks& t = loop().track1;
  // Starts from theme 1, so the cases that change nothing have a known theme that must still be
  // showing.
  loop().randomTheme = 1;
  loop().restOfThemes(t.themes);
  loop().randomTheme = GetParam().k;
  loop().restOfThemes(t.themes);
  // With -1 no index matches in the loop below, so every theme has to be off.
  const int expected = GetParam().active == -2 ? 1 : GetParam().active;
  for (int i = 0; i < Tracks::kThemeCount; ++i)
    EXPECT_EQ(t.themes[static_cast<size_t>(i)]->activeSelf(), i == expected) << "theme " << i;
}

// 0 and 4 are the ends of the real themes, 5 and 7 leave the segment bare, and 8 and -1 lie
// outside and change nothing.
INSTANTIATE_TEST_SUITE_P(Indexes, ThemeSwitch,
                         ::testing::Values(ThemeCase{0, 0}, ThemeCase{4, 4}, ThemeCase{5, -1}, ThemeCase{7, -1},
                                           ThemeCase{8, -2}, ThemeCase{-1, -2}));

TEST_F(TrackLoop, TheCollidersOfHiddenThemesAreOutOfThePhysicsWorld) {
  load();
  for (Tracks* t : {&loop().track1, &loop().track2}) {
    for (auto& theme : t->themes) {
      std::vector<velmora::Collider*> colliders;
      // The second argument takes in inactive children too; the hidden themes are the ones that
      // matter here.
      theme->getComponentsInChildren(colliders, true);
      ASSERT_FALSE(colliders.empty());
      for (velmora::Collider* c : colliders) EXPECT_EQ(c->inWorld(), theme->activeSelf());
    }
  }
}

TEST_F(TrackLoop, TheFirstRunAfterLaunchStartsAtTheStartPointWithTheTutorial) {
  firstInstall();
  load(1);
  // Static, so it outlives the scene: the first load clears it, and the second load below
  // therefore uses the other start point.
  EXPECT_FALSE(LoopTrackCs::isStart);
  EXPECT_TRUE(app.prefs().stringEquals(GameEnums::IsAppStart, "true"));
  EXPECT_EQ(root().position(), app.engine().find("PlayerStartPos")->transform().position());
  EXPECT_TRUE(loop().isInvoking("PlayerDisable"));
  EXPECT_TRUE(loop().isInvoking("StartTutorial"));
  // Long enough for PlayerDisable to have run, but short of the tutorial's start at 2 s.
  app.engine().runFor(0.45);
  EXPECT_FALSE(runner().enabled());
  EXPECT_TRUE(app.prefs().stringEquals(GameEnums::IsAppStart, "true"));
  // Brings the wait to 2.05 s, past the start of the tutorial, which is when it is marked as
  // shown.
  app.engine().runFor(1.6);
  EXPECT_TRUE(app.prefs().stringEquals(GameEnums::IsAppStart, "false"));

  // A later run in the same launch starts at the second point, without the tutorial.
  app.engine().scenes().loadScene(SceneNames::Game);
  app.engine().runFrames(2);
  EXPECT_EQ(root().position().z, app.engine().find("PlayerPos2")->transform().position().z);
  EXPECT_FALSE(loop().isInvoking("PlayerDisable"));
  EXPECT_FALSE(loop().isInvoking("StartTutorial"));
}

TEST_F(TrackLoop, NoTutorialOnceItHasBeenShown) {
  load(1);
  // Still the first run of the launch, so the start point is the same; only the tutorial is left
  // out.
  EXPECT_EQ(root().position(), app.engine().find("PlayerStartPos")->transform().position());
  EXPECT_FALSE(loop().isInvoking("StartTutorial"));
}

struct RunnerCase {
  const char* chosen;
  // An empty choice and a name with no template both fall back to Player1.
  const char* loaded;
};

class ChosenRunner : public GameScene, public ::testing::WithParamInterface<RunnerCase> {};

TEST_P(ChosenRunner, TheChosenTemplateIsClonedAndNamedPlayer) {
  // Chosen before the load, since the first frame already makes the clone.
  SceneFlow::charSelected = GetParam().chosen;
  load(1);
  EXPECT_EQ(loop().ChartoLoad, GetParam().loaded);
  ASSERT_TRUE(loop().playerObj);
  EXPECT_EQ(loop().playerObj->name(), "Player");
  EXPECT_EQ(loop().Player.get(), &loop().playerObj->transform());
  ASSERT_TRUE(LoopTrackCs::Aj);
  EXPECT_EQ(LoopTrackCs::Aj->sceneObject().name(), "QZ");
  // Aj is static, so this makes sure it points into the new clone and not into a runner from an
  // earlier scene.
  EXPECT_TRUE(LoopTrackCs::Aj->isChildOf(*loop().Player));
}

INSTANTIATE_TEST_SUITE_P(Names, ChosenRunner,
                         ::testing::Values(RunnerCase{"", "Player1"}, RunnerCase{"Player4", "Player4"},
                                           RunnerCase{"Player7", "Player7"}, RunnerCase{"Player9", "Player1"}));

TEST_F(TrackLoop, HidesAndSizesTheBoardsOnItsFirstFrame) {
  // Set before the load, because the boards take their sizes in the first frame.
  app.engine().screen().setSize(3840, 2160);
  load(1);
  EXPECT_FALSE(loop().TryAgainGUI->activeSelf());
  EXPECT_FALSE(loop().pauseGUI->activeSelf());
  EXPECT_FALSE(loop().saveMeGUI->activeSelf());
  EXPECT_FALSE(loop().LCObj->activeSelf());
  EXPECT_FALSE(loop().snowFall->activeSelf());
  for (velmora::GuiText* t : {loop().bestDistance.get(), loop().coinsCollected.get(), loop().distanceTravelled.get()})
    EXPECT_EQ(t->fontSize, 3840 / 50);
  // Twice the design width: twice the authored size.
  ASSERT_TRUE(loop().pauseButton);
  EXPECT_EQ(loop().pauseButton->pixelInset(),
            (velmora::Rect{0, 0, 2 * loop().pauseButton->authoredSize().x, 2 * loop().pauseButton->authoredSize().y}));
  for (velmora::GuiTexture* t :
       {loop().TryAgainReset.get(), loop().tryaAgainBoard.get(), loop().TryAgainMore.get(), loop().TryAgainHome.get(),
        loop().pauseReset.get(), loop().pauseBoard.get(), loop().pauseMore.get(), loop().pauseHome.get(),
        loop().coinsTexture.get(), loop().distanceTexture.get(), loop().saveMeBoard.get(), loop().saveclose.get(),
        loop().savevideobtn.get()}) {
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->pixelInset().width, 2 * t->authoredSize().x) << t->name();
  }
  // The tutorial's textures follow the screen width by fractions.
  EXPECT_EQ(loop().help1->pixelInset(), (velmora::Rect{0, 0, 3840 / 4.2f, 3840 / 3.0f}));
  EXPECT_EQ(loop().help2->pixelInset(), (velmora::Rect{0, 0, 1280, 3840 / 4.2f}));
  // A tenth and a sixteenth of the width of 3840.
  EXPECT_EQ(loop().helpokBtn->pixelInset(), (velmora::Rect{0, 0, 384, 240}));
}

TEST_F(TrackLoop, PlaysTheRunLoopAndTheFailedRunSound) {
  load(1);
  EXPECT_EQ(sounds("PlayAreaSound", "play"), 1u);
  loop().tryAgainSoun();
  EXPECT_EQ(sounds("tryagain", "play"), 1u);
  loop().rainTrue();
  EXPECT_TRUE(loop().rainFall->activeSelf());
  loop().rainFalse();
  EXPECT_FALSE(loop().rainFall->activeSelf());
  loop().snowTrue();
  EXPECT_TRUE(loop().snowFall->activeSelf());
  loop().snowFalse();
  EXPECT_FALSE(loop().snowFall->activeSelf());
}

TEST_F(TrackLoop, TheTutorialStepsAreCallableByName) {
  load(1);
  // Delayed calls find their method by its name at run time, so a misspelt or unregistered name
  // would not stop the build; it fails here instead.
  for (const char* step : {"PlayerDisable", "PlayerAnimatorDisable", "PlayerEnable", "StartTutorial", "moveComplete",
                           "moveComplete2", "moveComplete3", "moveComplete4", "ShowAd"})
    EXPECT_TRUE(loop().callByName(step)) << step;
}

}  // namespace
}  // namespace gametest
