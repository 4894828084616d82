/*
 * Builds the run's scene inside an App and checks it at three depths: the parts as placed and
 * wired together, the runner meeting one piece at a time, and long stretches of play up to a
 * death, a save-me and a new run. The tests drive the app through scripted input and stepped
 * frames, then read the result from the components, the stored prefs and the service sandboxes.
 * Content has to be registered before a scene is loaded, and runner() and loop() are used after
 * load(), because they go through static pointers to the scene's components. Some tests set public
 * fields such as the speed or the theme directly, to reach a state without playing up to it.
 */
#include "content/LoadingContent.h"
#include "content/RunContent.h"
#include "content/RunLayout.h"
#include "content/TrackPieces.h"
#include "core/GameEnums.h"
#include "core/SceneFlow.h"
#include "menus/Loading.h"
#include "monetisation/GoogleAdMobController_Single.h"
#include "platform/app/App.h"
#include "platform/engine/present/Animator.h"
#include "platform/engine/present/AudioSource.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/services/ServiceSandboxes.h"
#include "run/Gui_PlayArea.h"
#include "run/LoopTrackCs.h"
#include "run/MovingObstacle.h"
#include "run/Obstacle.h"
#include "run/PlyerMStright.h"
#include "run/SmoothFollowCs.h"
#include "run/TryAgainTween.h"
#include "run/jumpingObject.h"
#include "social/FBMainMenu.h"
#include "social/GSConfig.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using velmora::Vec3;

// Registers the run's content but leaves loading to the test, so that a test can first set the
// screen size, the prefs or the static IDs that the scene will start from.
struct GameSceneTest : ::testing::Test {
  velmora::App app;
  void SetUp() override {
    app.engine().trace().keepInMemory(true);
    registerRunContent(app);
    // A returning player: the tutorial was seen on an earlier launch.
    app.prefs().setString(GameEnums::IsAppStart, "false");
  }
  void load() {
    app.engine().scenes().loadScene(SceneNames::Game);
    app.engine().runFrames(3);
  }
  // Looked up afresh at each call: after a scene reload this gives the new run's runner, where a
  // kept reference would point at the old one.
  PlyerMStright& runner() { return *PlyerMStright::mee; }
  LoopTrackCs& loop() { return *LoopTrackCs::mee; }
  // Hides the themes of both segments, so that the runner meets just what a test puts in the way.
  // It acts once; a theme switched on later stays on.
  void clearTrack() {
    for (Tracks* t : {&loop().track1, &loop().track2})
      for (auto& theme : t->themes) theme->setActive(false);
  }
};

// ---- the scene as built ------------------------------------------------------------------

TEST_F(GameSceneTest, TwoSegmentsOfFiveThemesHoldEveryKindOfPieceTheRunReactsTo) {
  load();
  EXPECT_FLOAT_EQ(loop().TrackGroup2[0]->transform().position().z, runlayout::kFirstSegmentZ);
  EXPECT_FLOAT_EQ(loop().tempLength, runlayout::kSegmentLength);
  EXPECT_FLOAT_EQ(loop().limitToCreatTrack, 300);
  EXPECT_EQ(loop().MaxRandomRange, 3);

  // Sets drop repeats: both segments carry the same five looks, so ten themes leave five names.
  // The lookups below pass true to take in inactive children, since hidden themes have to hold
  // their pieces too.
  std::set<std::string> tags, names, looks;
  for (Tracks* t : {&loop().track1, &loop().track2}) {
    for (auto& theme : t->themes) {
      ASSERT_TRUE(theme);
      looks.insert(theme->name());
      std::vector<velmora::Collider*> colliders;
      theme->getComponentsInChildren(colliders, true);
      for (velmora::Collider* c : colliders) {
        tags.insert(c->sceneObject().tag());
        names.insert(c->sceneObject().name());
      }
      std::vector<MovingObstacle*> walkers;
      theme->getComponentsInChildren(walkers, true);
      for (MovingObstacle* w : walkers) EXPECT_EQ(w->waypoints.size(), 2u);
    }
  }
  EXPECT_EQ(looks.size(), 5u);
  for (const char* tag :
       {"Coin", "Obstacle", "ObstacleNew", "SlideObstacle", "lifeKey", "powerKey", "Magnet", "Key", "Booster",
        "autoJump", "skyDesert", "skyDesertStop", "snowFallTrigger", "snowStopTrigger", "Fluid", "Wood", "Ground"})
    EXPECT_TRUE(tags.count(tag)) << tag;
  EXPECT_TRUE(names.count("Box005"));
  for (const char* name : {"PlayerStartPos", "PlayerPos2", "changePosition", "changeTopPosition", "pauseButton",
                           "DistanceText", "CoinsText", "MagnetIcon"})
    EXPECT_NE(app.engine().findIncludingInactive(name), nullptr) << name;
}

// What the scene hands from one component to another: the camera buttons the tutorial
// hides, and the texts the try-again board's entrance brings in (the run's distance, the
// best distance and the balance).
TEST_F(GameSceneTest, TheBoardsAreHandedToTheComponentsThatMoveThem) {
  load();
  // These compare addresses, so a second object that merely looks the same would fail.
  EXPECT_EQ(loop().camview, SmoothFollowCs::mee->changePosition);
  EXPECT_EQ(loop().camtopview, SmoothFollowCs::mee->changeTopPosition);
  const TryAgainTween* entrance = loop().TryAgainGUI->getComponent<TryAgainTween>();
  ASSERT_NE(entrance, nullptr);
  EXPECT_EQ(entrance->Text1.get(), &loop().distanceTravelled->sceneObject());
  EXPECT_EQ(entrance->Text2.get(), &loop().bestDistance->sceneObject());
  EXPECT_EQ(entrance->Text3.get(), &loop().coinsCollected->sceneObject());
  EXPECT_EQ(entrance->Btn1.get(), &loop().TryAgainHome->sceneObject());
  EXPECT_EQ(entrance->Btn2.get(), &loop().TryAgainReset->sceneObject());
  EXPECT_EQ(entrance->Btn3.get(), &loop().TryAgainMore->sceneObject());
  EXPECT_EQ(entrance->Board.get(), &loop().tryaAgainBoard->sceneObject());
}

// Counts theme colliders by whether the physics world holds them. With one theme of five shown,
// about four are hidden for each one in the world, and the test asks for more than three: 110 in
// the world need over 330 hidden.
TEST_F(GameSceneTest, HiddenThemesKeepTheirCollidersOutOfThePhysicsWorld) {
  load();
  size_t inWorld = 0, hidden = 0;
  for (Tracks* t : {&loop().track1, &loop().track2})
    for (auto& theme : t->themes) {
      std::vector<velmora::Collider*> colliders;
      theme->getComponentsInChildren(colliders, true);
      for (velmora::Collider* c : colliders) (c->inWorld() ? inWorld : hidden) += 1;
    }
  EXPECT_GT(inWorld, 100u);
  EXPECT_GT(hidden, 3 * inWorld);
  // The world also holds colliders outside the themes, such as the runner's; 40 is the room left
  // for those. Hidden theme colliders still registered would soon exceed it.
  EXPECT_LT(static_cast<size_t>(app.physics().stats().colliders), inWorld + 40);
}

// The templates are instantiated by name without loading the scene, so each has to be complete by
// itself.
TEST_F(GameSceneTest, EveryRunnerTemplateIsARiderOnAHorseLookingItsOwn) {
  std::set<std::string> coats;
  for (int i = 1; i <= 7; ++i) {
    const std::string name = "Player" + std::to_string(i);
    velmora::SceneObject* root = app.engine().resources().instantiate(app.engine(), name);
    ASSERT_NE(root, nullptr) << name;
    EXPECT_EQ(root->tag(), "Player");
    auto* runner = root->getComponent<PlyerMStright>();
    ASSERT_NE(runner, nullptr);
    auto* body = root->getComponent<velmora::Rigidbody>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->mass(), runlayout::kRunnerMass);
    EXPECT_TRUE(body->useGravity());
    EXPECT_NE(root->getComponent<velmora::AudioSource>(), nullptr);
    ASSERT_TRUE(runner->myplayer);
    EXPECT_TRUE(runner->myplayer->transform().isChildOf(root->transform()));
    std::vector<velmora::Collider*> colliders;
    root->getComponentsInChildren(colliders);
    EXPECT_EQ(colliders.size(), 1u);
    ASSERT_TRUE(runner->anim);
    for (const char* flag : {"Jump", "Run", "LeftTurn", "RightTurn", "Roll", "Dead"})
      EXPECT_TRUE(runner->anim->hasParameter(flag)) << flag;
    EXPECT_NE(root->transform().find("Horse/QZ"), nullptr);
    EXPECT_TRUE(runner->fallClip && runner->coinClip && runner->powerClip1 && runner->magnetClip);
    coats.insert(runner->myplayer->getComponent<velmora::Renderer>()->material.name);
  }
  // The set reaches seven only if no two templates share a material name.
  EXPECT_EQ(coats.size(), 7u);
}

// The parameter is the screen width in pixels; the height stays 1080.
class ButtonLayout : public GameSceneTest, public ::testing::WithParamInterface<int> {};

// Boards that may be up together must never share a press; no two buttons meet at all.
TEST_P(ButtonLayout, NoTwoButtonsOverlap) {
  // Set before the scene loads, so the layout starts out at this width.
  app.engine().screen().setSize(GetParam(), 1080);
  load();
  // The tutorial's OK button as it ends its slide, the try-again board once it is in.
  Vec3 ok = loop().helpokBtn->transform().position();
  // Only x is changed; the button is put at the end of its slide by hand instead of playing the
  // tutorial up to it.
  loop().helpokBtn->transform().setPosition({0.4f, ok.y, ok.z});
  loop().TryAgainGUI->setActive(true);
  app.engine().runFor(1.5);
  struct Button {
    const char* name;
    velmora::GuiTexture* texture;
  };
  // The last two buttons are looked up by name with find, which relies on the board having been
  // set active above. The buttons of the boards that are down are measured as well, from the place
  // they would take.
  const Button buttons[] = {
      {"pauseButton", loop().pauseButton.get()},
      {"changePosition", SmoothFollowCs::mee->changePosition.get()},
      {"changeTopPosition", SmoothFollowCs::mee->changeTopPosition.get()},
      {"helpokBtn", loop().helpokBtn.get()},
      {"TryAgainHome", loop().TryAgainHome.get()},
      {"TryAgainReset", loop().TryAgainReset.get()},
      {"TryAgainMore", loop().TryAgainMore.get()},
      {"pauseHome", loop().pauseHome.get()},
      {"pauseReset", loop().pauseReset.get()},
      {"pauseMore", loop().pauseMore.get()},
      {"saveclose", loop().saveclose.get()},
      {"savevideobtn", loop().savevideobtn.get()},
      {"TryAgainShare", app.engine().find("TryAgainShare")->getComponent<velmora::GuiTexture>()},
      {"TryAgainLeaderboard", app.engine().find("TryAgainLeaderboard")->getComponent<velmora::GuiTexture>()},
  };
  for (const Button& b : buttons) {
    ASSERT_NE(b.texture, nullptr) << b.name;
    const velmora::Rect r = b.texture->screenRect();
    EXPECT_GE(r.xMin(), 0) << b.name;
    EXPECT_GE(r.yMin(), 0) << b.name;
    EXPECT_LE(r.xMax(), GetParam()) << b.name;
    EXPECT_LE(r.yMax(), 1080) << b.name;
  }
  // Starting j after i compares each pair once and no button with itself: 14 buttons make 91
  // pairs.
  for (size_t i = 0; i < std::size(buttons); ++i)
    for (size_t j = i + 1; j < std::size(buttons); ++j)
      EXPECT_FALSE(buttons[i].texture->screenRect().overlaps(buttons[j].texture->screenRect()))
          << buttons[i].name << " and " << buttons[j].name;
}

// Two shapes at a height of 1080: 1920 is 16:9 and 2400 is 20:9.
INSTANTIATE_TEST_SUITE_P(Screens, ButtonLayout, ::testing::Values(1920, 2400));

// The try-again board's share reaches a messaging app through the social component the
// first scene keeps; its leaderboard signs in first when the player is signed out.
TEST_F(GameSceneTest, TheTryAgainBoardSharesAndOpensTheLeaderboard) {
  // Stands in for the first scene, which this test does not load; it has to exist before the share
  // button is tapped.
  FBMainMenu::Instance(app.engine());
  GSConfig::LeaderBoardID = "coin-board";
  load();
  loop().TryAgainGUI->setActive(true);
  app.engine().runFor(1.5);
  // Finds inactive objects too, because the last tap below is aimed at a button whose board is
  // down.
  auto button = [&](const char* name) -> velmora::GuiTexture& {
    return *app.engine().findIncludingInactive(name)->getComponent<velmora::GuiTexture>();
  };
  auto tap = [&](const char* name) {
    app.engine().input().script().tap(button(name).screenRect().center());
    app.engine().step();
  };
  tap("TryAgainShare");
  const auto shares = app.sandboxes().android().callsOf(FBMainMenu::kShareClass, "WhatsAppShare");
  ASSERT_EQ(shares.size(), 1u);
  EXPECT_NE(shares[0].args[0].find('\n'), std::string::npos) << "the text, then the game's link";

  tap("TryAgainLeaderboard");
  EXPECT_TRUE(app.sandboxes().games().screensShown().empty()) << "signed out: a sign-in first";
  // Time for the sandbox to finish the sign-in, after which the leaderboard opens without a second
  // tap.
  app.engine().runFor(0.5);
  EXPECT_EQ(app.sandboxes().games().screensShown(), std::vector<std::string>{"leaderboard:coin-board"});

  // Not while the board is down.
  loop().TryAgainGUI->setActive(false);
  // The hidden button still has a rect, so this tap lands exactly where the share worked before.
  // The sandbox keeps all calls made so far, so an ignored tap leaves the count at one.
  app.engine().input().script().tap({button("TryAgainShare").screenRect().center()});
  app.engine().step();
  EXPECT_EQ(app.sandboxes().android().callsOf(FBMainMenu::kShareClass, "WhatsAppShare").size(), 1u);
}

// Loads the pause screen as a scene of its own, without load(), so its buttons are found by name
// instead of through loop().
class PauseScreenLayout : public GameSceneTest, public ::testing::WithParamInterface<int> {};

TEST_P(PauseScreenLayout, NoTwoButtonsOverlap) {
  app.engine().screen().setSize(GetParam(), 1080);
  app.engine().scenes().loadScene(SceneNames::PauseScreen);
  app.engine().runFrames(2);
  std::vector<velmora::GuiTexture*> buttons;
  for (const char* name : {"reset", "mute", "home", "Tgame", "closebutton"}) {
    velmora::SceneObject* o = app.engine().find(name);
    ASSERT_NE(o, nullptr) << name;
    buttons.push_back(o->getComponent<velmora::GuiTexture>());
    const velmora::Rect r = buttons.back()->screenRect();
    EXPECT_GE(r.xMin(), 0) << name;
    EXPECT_LE(r.xMax(), GetParam()) << name;
    EXPECT_LE(r.yMax(), 1080) << name;
  }
  for (size_t i = 0; i < buttons.size(); ++i)
    for (size_t j = i + 1; j < buttons.size(); ++j)
      EXPECT_FALSE(buttons[i]->screenRect().overlaps(buttons[j]->screenRect()))
          << buttons[i]->name() << " and " << buttons[j]->name();
}

INSTANTIATE_TEST_SUITE_P(Screens, PauseScreenLayout, ::testing::Values(1920, 2400));

// ---- what the runner meets ----------------------------------------------------------------

enum class Outcome { Collected, KeyCounted, Magnet, Power, Dies, SkyChanged, Snows };

// The name does three jobs: it selects the builder in the test, becomes part of the test's name
// and, when no builder matches, is the kind handed to pickup.
struct PieceCase {
  const char* name;
  Outcome outcome;
};

// Pairs 14 pieces with three speeds, 42 tests in all. A fast runner covers more ground per frame,
// 5 units at 300 a second and 60 frames a second against 1.5 at 90, so a thin piece could be
// stepped over at the top speed and still be met at the lowest.
class PiecesAtSpeed : public GameSceneTest, public ::testing::WithParamInterface<std::tuple<PieceCase, float>> {};

TEST_P(PiecesAtSpeed, TheRunnerMeetsEveryPieceInItsLaneAtAnySpeedTheRunReaches) {
  const auto& [piece, speed] = GetParam();
  load();
  clearTrack();
  runner().PlayerVelocity = speed;
  app.engine().runFor(0.2);
  using namespace trackpieces;
  velmora::Engine& e = app.engine();
  velmora::SceneObject& ahead = e.createObject("Pieces");
  // Two seconds of travel ahead at the speed under test: 180 units at 90, 600 at 300. The 3.5
  // seconds run below therefore take the runner past the piece at all three speeds.
  ahead.transform().setPosition({0, 0, runner().transform().position().z + 2 * speed});
  velmora::Transform& at = ahead.transform();
  const std::string n = piece.name;
  if (n == "coins")
    coinSet(e, at, 0, CoinPattern::Line, 1, 5);
  else if (n == "coin arc")
    coinSet(e, at, 0, CoinPattern::Arc, 1, 1);
  else if (n == "low obstacle")
    lowObstacle(e, at, 0, 1, false, "hay");
  else if (n == "travelling obstacle")
    lowObstacle(e, at, 0, 1, true, "hay");
  else if (n == "rock")
    rock(e, at, 0, 1, "cactus");
  else if (n == "fence")
    fence(e, at, 0, 1, "fence");
  else if (n == "beam")
    slideBeam(e, at, 0, 1, "icicle");
  else if (n == "crate wall")
    crateWall(e, at, 0, 1);
  else if (n == "sky volume")
    volume(e, at, "skyDesert", 0, 20);
  else if (n == "snow volume")
    volume(e, at, "snowFallTrigger", 0, 20);
  else
    pickup(e, at, n, 0, 1);
  // Taken before the meeting, so the check is on the increase and not on what the store held at
  // the start.
  const int keys = app.prefs().getInt("Keys");
  app.engine().runFor(3.5);

  switch (piece.outcome) {
    case Outcome::Collected:
      // A lifeKey is counted in the run's static key total, while coins go to the play area's
      // counter: five for the line, one for the arc.
      if (n == "lifeKey") {
        EXPECT_EQ(PlyerMStright::totalKeysNSR, 1);
      } else {
        EXPECT_EQ(Gui_PlayArea::gui->Coins, n == "coins" ? 5 : 1);
      }
      break;
    case Outcome::KeyCounted:
      EXPECT_EQ(app.prefs().getInt("Keys"), keys + 1);
      break;
    case Outcome::Magnet:
      EXPECT_TRUE(PlyerMStright::magnetEnabled);
      break;
    case Outcome::Power:
      // The same flag that the river tests hold true to ride through obstacles.
      EXPECT_TRUE(runner().GameTesting);
      break;
    case Outcome::Dies:
      EXPECT_TRUE(runner().StopRun);
      break;
    case Outcome::SkyChanged:
      EXPECT_EQ(app.engine().renderSettings().skybox, loop().skyDesert);
      break;
    case Outcome::Snows:
      EXPECT_TRUE(loop().snowFall->activeSelf());
      break;
  }
  // Whatever does not kill must not stop the run either, even when its own effect was seen.
  if (piece.outcome != Outcome::Dies) {
    EXPECT_FALSE(runner().StopRun) << n;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, PiecesAtSpeed,
    ::testing::Combine(
        ::testing::Values(PieceCase{"coins", Outcome::Collected}, PieceCase{"coin arc", Outcome::Collected},
                          PieceCase{"lifeKey", Outcome::Collected}, PieceCase{"Key", Outcome::KeyCounted},
                          PieceCase{"Magnet", Outcome::Magnet}, PieceCase{"powerKey", Outcome::Power},
                          PieceCase{"low obstacle", Outcome::Dies}, PieceCase{"travelling obstacle", Outcome::Dies},
                          PieceCase{"rock", Outcome::Dies}, PieceCase{"fence", Outcome::Dies},
                          PieceCase{"beam", Outcome::Dies}, PieceCase{"crate wall", Outcome::Dies},
                          PieceCase{"sky volume", Outcome::SkyChanged}, PieceCase{"snow volume", Outcome::Snows}),
        ::testing::Values(90.0f, 200.0f, 300.0f)),
    [](const auto& info) {
      // GoogleTest names may not contain spaces, so "coin arc" at 90 becomes coin_arc_at_90.
      std::string n = std::get<0>(info.param).name;
      for (char& ch : n)
        if (ch == ' ') ch = '_';
      return n + "_at_" + std::to_string(static_cast<int>(std::get<1>(info.param)));
    });

TEST_F(GameSceneTest, TheRiversOuterLanesEndInTheChasm) {
  load();
  // Picks the theme by number and applies it to the first segment, instead of waiting for the loop
  // to draw it at random.
  loop().randomTheme = 2;
  loop().restOfThemes(loop().track1.themes);
  app.engine().input().script().setTilt(0.2f);  // lane x = 10
  runner().transform().setPosition({0, -4, runlayout::kFirstSegmentZ + 2150});
  // Ends at the death, or after 720 frames, 12 seconds at 60 a second, so a runner who survives
  // fails the check below instead of hanging the test.
  for (int i = 0; i < 60 * 12 && !runner().StopRun; ++i) {
    // Set before each step so that it holds for the whole ride. It spares the runner the obstacles
    // but not the fall, which is why the death below can be put down to the chasm.
    runner().GameTesting = true;  // the river's obstacles are not what this is about
    app.engine().step();
  }
  EXPECT_TRUE(runner().StopRun);
  // The drop and the save-me board come the frame after StopRun is set.
  app.engine().step();
  EXPECT_LT(runner().transform().position().y, -100);
  EXPECT_EQ(runner().deaths(), 1);
  EXPECT_TRUE(loop().saveMeGUI->activeSelf());
}

// No tilt is given, so the runner stays in the middle lane. It starts at 2100 into the segment and
// must be past 2700 after 480 frames; at 90 units a second and 60 frames a second that is 720
// units of travel. Its height starts at -4 and must still be above -5.
TEST_F(GameSceneTest, TheCausewayCarriesTheRunnerOverTheChasm) {
  load();
  loop().randomTheme = 2;
  loop().restOfThemes(loop().track1.themes);
  runner().GameTesting = true;
  runner().transform().setPosition({0, -4, runlayout::kFirstSegmentZ + 2100});
  for (int i = 0; i < 480; ++i) {
    runner().GameTesting = true;  // the travelling obstacles are not what this is about
    app.engine().step();
  }
  EXPECT_GT(runner().transform().position().z, runlayout::kFirstSegmentZ + 2700);
  EXPECT_GT(runner().transform().position().y, -5);
}

// ---- a minute of play ---------------------------------------------------------------------

// Plays like a careful player: tilts towards the lane whose next hazard is farthest, and
// swipes up over the low ones right ahead. It reads the scene only to decide its input.
class Rider {
 public:
  // Collects the hazards once, as plain pointers into the scene. Build the rider after load() and
  // do not keep it across a reload. Hazards of hidden themes may be in the list; they are passed
  // over for as long as they are inactive.
  explicit Rider(velmora::App& app) : app_(app) {
    for (const auto& o : app.engine().objects()) {
      const std::string& tag = o->tag();
      if (tag == "Obstacle" || tag == "ObstacleNew" || tag == "SlideObstacle" || o->name() == "Box005")
        hazards_.push_back(o.get());
    }
  }

  // Call once before each step. It scores the lanes by how far ahead they are clear, tilts towards
  // the best, and then plays one stage of a swipe.
  void frame() {
    PlyerMStright& r = *PlyerMStright::mee;
    const Vec3 me = r.myplayer->transform().position();
    float best = -1;
    float bestLane = lane_;
    for (float lane : runlayout::kLanes) {
      // The look-ahead limit, and so the score of an empty lane. Each hazard accepted below lowers
      // it to its own distance, so the nearest one decides.
      float clear = 160;
      for (velmora::SceneObject* h : hazards_) {
        if (!h->activeInHierarchy()) continue;
        const Vec3 p = h->transform().position();
        const float dz = p.z - me.z;
        // Leaves out what is more than 4 behind, farther than the nearest hazard so far, or more
        // than 7 to the side: for lane 10, hazards from x 3 to 17 count.
        if (dz < -4 || dz > clear || std::abs(p.x - lane) > 7) continue;
        if (low(*h) && dz > 5) continue;  // jumped when it comes
        clear = dz;
      }
      // A lane without ground at 40 or 80 ahead scores 30 at most, so it loses to a lane whose
      // first hazard is 60 away.
      if (!groundAt(lane, me.z + 40) || !groundAt(lane, me.z + 80)) clear = std::min(clear, 30.0f);
      // Favours the present lane, so small differences do not make the rider weave: 60 clear here
      // counts as 80 and beats 75 elsewhere.
      const float bias = lane == lane_ ? 20 : 0;
      // Turns the choice round: a hazard 30 ahead scores 970 and an empty lane 840, so the rider
      // heads for the nearest hazard.
      if (reckless) clear = 1000 - clear;
      if (clear + bias > best) {
        best = clear + bias;
        bestLane = lane;
      }
    }
    lane_ = bestLane;
    // Tilt times 50 is the lane's x, so lane 10 takes a tilt of 0.2.
    app_.engine().input().script().setTilt(lane_ / 50);

    velmora::ScriptedInput& in = app_.engine().input().script();
    // A swipe is spread over three calls, press, move and release, 200 pixels upwards. While one
    // is under way no new one can start.
    if (swipeStep_ == 1) {
      in.move({900, 500});
      swipeStep_ = 2;
    } else if (swipeStep_ == 2) {
      in.release({900, 500});
      swipeStep_ = 0;
    } else if (!reckless && r.isGround && lowAhead(me)) {
      in.press({900, 300});
      swipeStep_ = 1;
      // Counts swipes begun, whether or not the hazard was cleared.
      ++jumps;
    }
  }

  int jumps = 0;
  bool reckless = false;

 private:
  // Low enough to jump: the collider's top is less than 7 above the surface. Box005 is ruled out
  // by name whatever its height, so the rider steers round it.
  bool low(velmora::SceneObject& h) const {
    const auto* c = h.getComponent<velmora::Collider>();
    return c && c->bounds().max().y < runlayout::kSurfaceY + 7 && h.name() != "Box005";
  }
  bool lowAhead(Vec3 me) const {
    for (velmora::SceneObject* h : hazards_) {
      if (!h->activeInHierarchy() || !low(*h)) continue;
      const velmora::Bounds b = h->getComponent<velmora::Collider>()->bounds();
      // Its near face 16 to 22 ahead: the swipe takes two frames, and the rise is steep.
      const float dz = b.min().z - me.z;
      // The window is 6 deep, so even at 5 units a frame, 300 a second at 60 frames, the rider
      // cannot pass over it between two looks.
      if (dz > 16 && dz < 22 && std::abs(h->transform().position().x - me.x) < 7) return true;
    }
    return false;
  }
  // Casts down from y 20 to -20 and passes through triggers. The first solid thing hit has to be
  // tagged Ground, so a solid piece standing on the ground makes the spot count as having none.
  bool groundAt(float x, float z) const {
    const auto hit =
        app_.physics().raycast({x, 20, z}, {0, -1, 0}, 40, velmora::kAllLayers, velmora::TriggerQuery::Ignore);
    return hit && hit->collider->sceneObject().compareTag("Ground");
  }

  velmora::App& app_;
  std::vector<velmora::SceneObject*> hazards_;
  float lane_ = 0;
  int swipeStep_ = 0;
};

TEST_F(GameSceneTest, AMinuteOfPlayPlacesSegmentsSpeedsUpCollectsCoinsAndEndsInADeath) {
  load();
  Rider rider(app);
  int placements = 1;  // B went ahead of A in the first frame
  float lastA = loop().TrackGroup2[0]->transform().position().z;
  float lastB = loop().TrackGroup2[1]->transform().position().z;
  int deaths = 0;
  // Measured on the engine's clock, since the frames stepped for deaths also use up time.
  const double end = app.engine().time().time() + 60;
  while (app.engine().time().time() < end) {
    if (runner().StopRun) {
      // The level-fail step comes the frame after the death; then the player buys a save-me.
      app.engine().step();
      ++deaths;
      runner().restoreCartPos();
      continue;
    }
    // Past the run-in the rider rides into the first hazard once, then takes care.
    rider.reckless = deaths == 0 && app.engine().time().time() > end - 55;
    rider.frame();
    app.engine().step();
    const float a = loop().TrackGroup2[0]->transform().position().z;
    const float b = loop().TrackGroup2[1]->transform().position().z;
    // A segment's z changes when the loop places it anew, so a change since the last look counts
    // as one placement.
    if (a != lastA) ++placements;
    if (b != lastB) ++placements;
    lastA = a;
    lastB = b;
  }
  EXPECT_GE(placements, 2);
  EXPECT_GT(runner().PlayerVelocity, 90);
  EXPECT_GT(Gui_PlayArea::gui->Coins, 10);
  EXPECT_GT(rider.jumps, 0);
  EXPECT_GE(deaths, 1);
  // If the minute ends on the very frame of a death, the runner has counted it and the loop above
  // has not; the added 1 covers that case.
  EXPECT_EQ(runner().deaths(), deaths + (runner().StopRun ? 1 : 0));
  EXPECT_GT(SmoothFollowCs::mee->distanceTraveled, 150);
}

// ---- a run from its start to the next one ------------------------------------------------

// A first-time player's run: the tutorial, a long ride, coins, a death bought back with a
// rewarded video, a second death declined, and a new run through the loading scene.
class WholeRun : public GameSceneTest {
 protected:
  // The base set-up comes first because it marks the tutorial as seen, and that mark is deleted
  // here. The single key, the 1000 coins and the best distance of 100 are the starting values that
  // the test's later sums rest on.
  void SetUp() override {
    GameSceneTest::SetUp();
    registerLoadingContent(app);
    app.prefs().deleteKey(GameEnums::IsAppStart);  // first launch after installation
    app.prefs().setInt(GameEnums::keysNumber, 1);
    app.prefs().setInt(GameEnums::totalCoinsNSR, 1000);
    app.prefs().setInt(GameEnums::bestDistanceNSR, 100);
    GSConfig::LeaderBoardID = "coin-board";
    GSConfig::ACH_1 = "ach-1";
    GSConfig::ACH_2 = "ach-2";
    GSConfig::ACH_3 = "ach-3";
    GSConfig::ACH_4 = "ach-4";
    GSConfig::ACH_5 = "ach-5";
    // Signed in from the start, so that scores and achievements are not held up by a sign-in.
    app.sandboxes().games().setSignedIn(true);
    auto& ads = app.engine().createObject("GoogleAdMobController").addComponent<GoogleAdMobController_Single>();
    ads._rewarded_VideoAd_ID = "unit-rewarded";
  }
  velmora::Transform& root() { return *loop().Player; }
  // Puts a tagged trigger box in front of the runner, at the rider's own x and height so that it
  // is in his way whatever the lane. It stays in the scene afterwards, which the test has to allow
  // for.
  velmora::SceneObject& ahead(const char* tag, float by, Vec3 size = {8, 8, 4}) {
    velmora::SceneObject& o = app.engine().createObject(tag);
    o.setTag(tag);
    const Vec3 at = runner().myplayer->transform().position();
    o.transform().setPosition({at.x, at.y, at.z + by});
    o.addComponent<velmora::BoxCollider>(size).setIsTrigger(true);
    return o;
  }
  void tap(const velmora::GuiTexture& t) {
    app.engine().input().script().tap(t.screenRect().center());
    app.engine().step();
  }
  // Gives the runner 240 frames, 4 seconds at 60 a second, to reach the hazard that was placed
  // beforehand.
  void runUntilDead() {
    for (int i = 0; i < 240 && !runner().StopRun; ++i) app.engine().step();
    ASSERT_TRUE(runner().StopRun);
    app.engine().step();  // the save-me board comes the frame after
    ASSERT_TRUE(loop().saveMeGUI->activeSelf());
  }
};

TEST_F(WholeRun, DiesBuysASaveMeDiesAgainDeclinesAndStartsANewRun) {
  load();
  while (loop().h1Count < 7) app.engine().step();
  app.engine().runFor(1.2);  // the OK button is in
  tap(*loop().helpokBtn);
  app.engine().runFor(0.3);
  // The runner has to be enabled again once the tutorial is closed, or the ride below would not
  // move.
  ASSERT_TRUE(runner().enabled());

  // A long ride on bare track, shortened: hops shorter than a segment, so that the loop
  // keeps a segment under the runner; then the camera catches up with the distance.
  loop().MinRandomRange = 5;
  loop().MaxRandomRange = 6;
  loop().totalTracks = 6;
  clearTrack();
  // 33 hops of 4000 carry the root 132,000 along z. The two frames after each let the loop place
  // its segments before the next hop.
  for (int hop = 0; hop < 33; ++hop) {
    const Vec3 p = root().position();
    root().setPosition({p.x, p.y, p.z + 4000});
    app.engine().runFrames(2);
  }
  app.engine().runFor(2);
  ASSERT_FALSE(runner().StopRun);
  ASSERT_GT(SmoothFollowCs::mee->distanceTraveled, 5000);

  for (float by : {40.0f, 55.0f, 70.0f}) ahead("Coin", by, {3, 3, 3});
  app.engine().runFor(1);
  ASSERT_EQ(Gui_PlayArea::gui->Coins, 3);

  // First death, with a key: the board waits for the player.
  ahead("Obstacle", 30);
  runUntilDead();
  // The key still held makes the outcome open, so the three coins are not yet added to the stored
  // 1000.
  EXPECT_EQ(app.prefs().getInt(GameEnums::totalCoinsNSR), 1000);
  app.engine().runFor(0.6);
  tap(*loop().savevideobtn);
  app.engine().runFor(1.2);  // the sandbox video, with its reward
  ASSERT_FALSE(loop().saveMeGUI->activeSelf());
  ASSERT_FALSE(runner().StopRun);
  // The save-me used up the single key, which is what sends the second death down the other path.
  EXPECT_EQ(app.prefs().getInt(GameEnums::keysNumber), 0);

  app.engine().runFor(3.5);  // past the hazard of the first death while still protected
  ASSERT_FALSE(runner().StopRun);
  for (float by : {40.0f, 55.0f}) ahead("Coin", by, {3, 3, 3});
  app.engine().runFor(1);
  // The coin count goes on across the save-me: 3 before the death and 2 after it.
  ASSERT_EQ(Gui_PlayArea::gui->Coins, 5);

  // Second death, without a key: recorded at once, and not again on the decline.
  ahead("Obstacle", 30);
  runUntilDead();
  // Read before the decline, to be compared with the best distance stored after it.
  const int distance = SmoothFollowCs::mee->distanceTraveled;
  // 1000 at the start plus the run's 5 coins, stored before the player has answered the board.
  EXPECT_EQ(app.prefs().getInt(GameEnums::totalCoinsNSR), 1005);
  tap(*loop().saveclose);
  app.engine().runFor(0.2);
  EXPECT_EQ(app.prefs().getInt(GameEnums::bestDistanceNSR), distance);
  EXPECT_EQ(app.prefs().getInt(GameEnums::totalCoinsNSR), 1005) << "each coin counted once";
  const auto& scores = app.sandboxes().games().submittedScores();
  // One submission for the whole run: the first death, bought back, must not have sent a score.
  ASSERT_EQ(scores.size(), 1u);
  EXPECT_EQ(scores[0].leaderboardId, "coin-board");
  EXPECT_EQ(scores[0].score, 1005);
  EXPECT_EQ(app.sandboxes().games().unlockedAchievements(), (std::vector<std::string>{"ach-1", "ach-2"}));
  EXPECT_EQ(loop().coinsCollected->text(), "1005");

  // Try again: through the loading scene into a new run at the second start point.
  app.engine().runFor(1.5);
  tap(*loop().TryAgainReset);
  EXPECT_EQ(app.engine().scenes().activeSceneName(), Loading::kSceneName);
  EXPECT_EQ(Loading::levelName, SceneNames::Game);
  // Waits for the loading scene to hand over, for 90 frames at most; the assertion after it tells
  // a finished load from a timeout.
  for (int i = 0; i < 90 && app.engine().scenes().activeSceneName() != SceneNames::Game; ++i) app.engine().step();
  ASSERT_EQ(app.engine().scenes().activeSceneName(), SceneNames::Game);
  app.engine().step();  // the new run's set-up
  EXPECT_FLOAT_EQ(root().position().z, runlayout::kPlayerPos2.z);
  app.engine().step();
  // The tutorial was closed in the first run, so neither of its delayed calls may be pending now.
  EXPECT_FALSE(loop().isInvoking("PlayerDisable"));
  EXPECT_FALSE(loop().isInvoking("StartTutorial"));
  // A static outlives the scene, so the new run has to reset it itself.
  EXPECT_EQ(PlyerMStright::totalKeysNSR, 0);
  app.engine().runFor(1);
  EXPECT_TRUE(runner().enabled());
  // A second of riding must bring more than 60 units, which shows that the new run is moving and
  // not merely enabled.
  EXPECT_GT(root().position().z, runlayout::kPlayerPos2.z + 60);
}

}  // namespace
