// What a run tells its listeners, and when, in a game scene of the few things the events
// come from: the track loop with its boards and their buttons, the chase camera, the coin
// counter, a long stretch of ground, and a runner, so that a coin or a hazard put in front
// of it is met a few frames later.
#include "support/AllocationCounter.h"

#include "core/GameEnums.h"
#include "core/RunEvents.h"
#include "core/SceneFlow.h"
#include "platform/app/App.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/PrefsStore.h"
#include "run/Gui_PlayArea.h"
#include "run/LoopTrackCs.h"
#include "run/PlyerMStright.h"
#include "run/SmoothFollowCs.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

using velmora::Engine;
using velmora::SceneObject;
using velmora::Vec3;

using Heard = std::variant<RunBegan, CoinCollected, RunnerDied, SaveMeTaken, RunRecorded, RunEnded>;

constexpr std::string_view kNames[] = {"began", "coin", "died", "saveMe", "recorded", "ended"};

// Keeps every event it hears, in order. It has room for a run's worth, so that hearing
// one allocates nothing.
class Listener : public RunListener {
 public:
  Listener() { heard.reserve(64); }
  std::vector<Heard> heard;

  void runBegan(const RunBegan& e) override { heard.emplace_back(e); }
  void coinCollected(const CoinCollected& e) override { heard.emplace_back(e); }
  void runnerDied(const RunnerDied& e) override { heard.emplace_back(e); }
  void saveMeTaken(const SaveMeTaken& e) override { heard.emplace_back(e); }
  void runRecorded(const RunRecorded& e) override { heard.emplace_back(e); }
  void runEnded(const RunEnded& e) override { heard.emplace_back(e); }

  std::vector<std::string_view> names() const {
    std::vector<std::string_view> out;
    for (const Heard& h : heard) out.push_back(kNames[h.index()]);
    return out;
  }
  template <class E>
  const E& last() const {
    for (auto it = heard.rbegin(); it != heard.rend(); ++it)
      if (const E* e = std::get_if<E>(&*it)) return *e;
    ADD_FAILURE() << "no such event heard";
    static const E none{};
    return none;
  }
  template <class E>
  size_t count() const {
    size_t n = 0;
    for (const Heard& h : heard) n += std::holds_alternative<E>(h);
    return n;
  }
};

constexpr Vec3 kStart{0, 5, 100};

SceneObject& buildRunner(Engine& e) {
  SceneObject& root = e.createObject("runner");
  root.addComponent<velmora::Rigidbody>().setConstraints(velmora::kFreezeRotation);
  SceneObject& horse = e.createObject("Horse", &root.transform());
  horse.addComponent<velmora::SphereCollider>(2.0f);
  e.createObject("QZ", &horse.transform());  // what the chase camera follows
  root.addComponent<PlyerMStright>().myplayer = &horse;
  return root;
}

velmora::GuiTexture& button(Engine& e, std::string name, SceneObject* board, velmora::Vec2 at) {
  SceneObject& o = e.createObject(std::move(name), board ? &board->transform() : nullptr);
  o.transform().setPosition({at.x, at.y, 1});
  auto& t = o.addComponent<velmora::GuiTexture>();
  t.setPixelInset({-40, -40, 80, 80});
  return t;
}

void buildGame(Engine& e) {
  SceneObject& ground = e.createObject("ground");
  ground.setTag("Ground");
  ground.transform().setPosition({0, kStart.y - 3, 15000});
  ground.addComponent<velmora::BoxCollider>(Vec3{60, 2, 40000});
  e.createObject("PlayerStartPos").transform().setPosition(kStart);
  e.createObject("PlayerPos2").transform().setPosition(kStart);
  auto& loop = e.createObject("TrackLoop").addComponent<LoopTrackCs>();
  loop.saveMeGUI = &e.createObject("saveMeGUI");
  loop.TryAgainGUI = &e.createObject("TryAgainGUI");
  loop.pauseGUI = &e.createObject("pauseGUI");
  loop.saveclose = &button(e, "saveclose", loop.saveMeGUI.get(), {0.3f, 0.5f});
  button(e, "pauseButton", nullptr, {0.9f, 0.9f});
  button(e, "pauseHome", loop.pauseGUI.get(), {0.5f, 0.5f});
  e.createObject("ChaseCamera").addComponent<SmoothFollowCs>();
  e.createObject("CoinCounter").addComponent<Gui_PlayArea>();
}

class RunEventsTest : public ::testing::Test {
 protected:
  velmora::App app;
  std::optional<RunEvents> events;
  Listener listener;

  void SetUp() override {
    events.emplace(app.engine());
    events->listen(listener);
    Engine& e = app.engine();
    for (const char* name : {"Player1", "Player3"}) e.resources().registerTemplate(name, buildRunner);
    e.scenes().registerScene(std::string(SceneNames::Game), buildGame);
    e.scenes().registerScene(std::string(SceneNames::LoadingScene), [](Engine&) {});
    app.prefs().setString(GameEnums::IsAppStart, "false");  // no tutorial
    SceneFlow::charSelected = "Player3";
  }
  void TearDown() override {
    if (events) events->stopListening(listener);
  }

  // Loads the scene and runs up to the runner's first frame and `frames` more.
  void ride(int keys, int frames = 30) {
    app.prefs().setInt(GameEnums::keysNumber, keys);
    app.engine().scenes().loadScene(SceneNames::Game);
    app.engine().step();  // the load takes effect at the end of a frame
    app.engine().step();  // the track loop starts and makes the runner
    app.engine().step();  // the runner's first frame
    app.engine().runFrames(frames);
  }

  PlyerMStright& runner() const { return *PlyerMStright::mee; }
  LoopTrackCs& loop() const { return *LoopTrackCs::mee; }
  int counted() const { return SmoothFollowCs::mee->distanceTraveled; }

  // A volume across the runner's path, `ahead` units in front of it, that goes once met.
  void meet(std::string_view tag, float ahead = 20) {
    SceneObject& o = app.engine().createObject(std::string(tag));
    o.setTag(std::string(tag));
    const Vec3 at = runner().myplayer->transform().position();
    o.transform().setPosition({at.x, at.y, at.z + ahead});
    o.addComponent<velmora::BoxCollider>(Vec3{8, 8, 4}).setIsTrigger(true);
    const size_t before = listener.heard.size();
    for (int i = 0; i < 60 && listener.heard.size() == before; ++i) app.engine().step();
    ASSERT_GT(listener.heard.size(), before) << "the runner never met the " << tag;
    app.engine().destroy(o);
  }
  void die() {
    meet("ObstacleNew");
    app.engine().step();  // the save-me board comes up the frame after the death
    ASSERT_TRUE(loop().saveMeGUI->activeSelf());
  }
  void tap(const velmora::GuiTexture& t) {
    app.engine().input().script().press(t.screenRect().center());
    app.engine().step();
    app.engine().input().script().release(t.screenRect().center());
    app.engine().step();
  }
  const velmora::GuiTexture& texture(std::string_view name) const {
    return *app.engine().findIncludingInactive(name)->getComponent<velmora::GuiTexture>();
  }
};

TEST_F(RunEventsTest, TheRunBeginsOnTheRunnersFirstFrameWithItsHorseAndStart) {
  app.prefs().setInt(GameEnums::keysNumber, 0);
  app.engine().scenes().loadScene(SceneNames::Game);
  app.engine().step();
  app.engine().step();
  EXPECT_TRUE(listener.heard.empty()) << "the runner is made, but has not run a frame";
  app.engine().step();
  ASSERT_EQ(listener.names(), (std::vector<std::string_view>{"began"}));
  const RunBegan& began = listener.last<RunBegan>();
  EXPECT_EQ(began.horse, 3);
  EXPECT_EQ(began.startPosition, kStart);
  EXPECT_FLOAT_EQ(began.speed, 90);
  EXPECT_EQ(began.runner, &runner().sceneObject());
  EXPECT_EQ(began.track, &loop().sceneObject());
  EXPECT_DOUBLE_EQ(began.at, app.engine().time().time());
}

// The horse is that of the runner template ridden, also when the menu's choice is not one.
TEST_F(RunEventsTest, TheHorseIsTheOneOfTheTemplateRidden) {
  const struct {
    const char* chosen;
    int horse;
  } cases[] = {{"Player3", 3}, {"", 1}, {"Player9", 1}};
  for (const auto& c : cases) {
    SceneFlow::charSelected = c.chosen;
    listener.heard.clear();
    ride(0, 0);
    EXPECT_EQ(listener.last<RunBegan>().horse, c.horse) << "chosen '" << c.chosen << "'";
  }
}

TEST_F(RunEventsTest, CoinsAreToldAsTheRunCountsThem) {
  ride(0);
  meet("Coin");
  meet("Coin");
  EXPECT_EQ(listener.names(), (std::vector<std::string_view>{"began", "coin", "coin"}));
  EXPECT_EQ(listener.last<CoinCollected>().coins, 2);
  EXPECT_EQ(Gui_PlayArea::gui->Coins, 2);
}

// How a death goes on, by the keys the player holds and what the save-me board is
// answered with; each ends with the save-me declined.
struct DeathCase {
  const char* name;
  int keys;
  int saveMes;  // save-me videos watched before the decline
  std::vector<std::string_view> told;
};

void PrintTo(const DeathCase& c, std::ostream* os) { *os << c.name; }

class Deaths : public RunEventsTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(Deaths, AreToldInTheOrderTheyHappen) {
  const DeathCase& c = GetParam();
  ride(c.keys);
  meet("Coin");
  for (int i = 0; i < c.saveMes; ++i) {
    die();
    loop().SaveMeRewarded(runner().deaths());
    app.engine().runFrames(30);
  }
  die();
  const RunnerDied& died = listener.last<RunnerDied>();
  EXPECT_EQ(died.death, c.saveMes + 1);
  EXPECT_EQ(died.distance, counted());
  EXPECT_EQ(died.coins, 1);
  EXPECT_FLOAT_EQ(died.speed, runner().PlayerVelocity);

  tap(*loop().saveclose);
  ASSERT_TRUE(loop().TryAgainGUI->activeSelf());
  EXPECT_EQ(listener.names(), c.told);

  const RunEnded& ended = listener.last<RunEnded>();
  EXPECT_EQ(ended.how, RunEnd::Declined);
  EXPECT_EQ(ended.deaths, c.saveMes + 1);
  EXPECT_EQ(ended.coins, 1);
  EXPECT_EQ(ended.distance, counted());
  const RunRecorded& recorded = listener.last<RunRecorded>();
  EXPECT_EQ(recorded.distance, counted());
  EXPECT_EQ(recorded.coins, 1);
  EXPECT_EQ(recorded.bestDistance, app.prefs().getInt(GameEnums::bestDistanceNSR));
  EXPECT_EQ(recorded.coinBalance, app.prefs().getInt(GameEnums::totalCoinsNSR));
  EXPECT_EQ(recorded.coinBalance, 1) << "the run's coin goes into the balance once";
  if (c.saveMes > 0) {
    EXPECT_EQ(listener.last<SaveMeTaken>().keysLeft, c.keys - c.saveMes);
  }

  // Nothing more is told of the run, not even when its scene goes.
  const size_t told = listener.heard.size();
  app.engine().runFor(1);
  app.engine().scenes().loadScene(SceneNames::LoadingScene);
  app.engine().runFrames(2);
  EXPECT_EQ(listener.heard.size(), told);
}

INSTANTIATE_TEST_SUITE_P(Keys, Deaths,
                         ::testing::Values(
                             // Without a key the board records the run when it comes up, the decline again.
                             DeathCase{"NoKey", 0, 0, {"began", "coin", "died", "recorded", "recorded", "ended"}},
                             DeathCase{"DeclinedWithAKey", 1, 0, {"began", "coin", "died", "recorded", "ended"}},
                             DeathCase{"SavedThenDeclinedWithoutAKey",
                                       1,
                                       1,
                                       {"began", "coin", "died", "saveMe", "died", "recorded", "recorded", "ended"}},
                             DeathCase{
                                 "SavedTwiceThenDeclinedWithAKey",
                                 3,
                                 2,
                                 {"began", "coin", "died", "saveMe", "died", "saveMe", "died", "recorded", "ended"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunEventsTest, ASaveMeIsToldOnceForItsDeath) {
  ride(2);
  die();
  const int death = runner().deaths();
  loop().SaveMeRewarded(death);
  loop().SaveMeRewarded(death);  // a second reward for the same video continues nothing
  app.engine().step();
  EXPECT_EQ(listener.count<SaveMeTaken>(), 1u);
  EXPECT_EQ(listener.last<SaveMeTaken>().death, 1);
  EXPECT_EQ(listener.last<SaveMeTaken>().keysLeft, 1);
  EXPECT_EQ(listener.count<RunEnded>(), 0u);
}

TEST_F(RunEventsTest, ARunLeftFromThePauseBoardEndsWithItsScene) {
  ride(0, 60);
  meet("Coin");
  tap(texture("pauseButton"));
  ASSERT_TRUE(loop().pauseGUI->activeSelf());
  const int distance = counted();
  ASSERT_GT(distance, 0);
  app.engine().runForReal(1);  // paused: nothing moves, nothing is told
  const size_t told = listener.heard.size();

  const velmora::GuiTexture& home = texture("pauseHome");
  app.engine().input().script().press(home.screenRect().center());
  app.engine().step();
  EXPECT_EQ(listener.heard.size(), told);
  app.engine().input().script().release(home.screenRect().center());
  app.engine().step();  // leaves through the loading scene at the end of this frame
  ASSERT_EQ(app.engine().scenes().activeSceneName(), SceneNames::LoadingScene);

  EXPECT_EQ(listener.names(), (std::vector<std::string_view>{"began", "coin", "ended"}));
  const RunEnded& ended = listener.last<RunEnded>();
  EXPECT_EQ(ended.how, RunEnd::Left);
  EXPECT_EQ(ended.distance, distance) << "as the camera last counted it, though the camera went first";
  EXPECT_EQ(ended.coins, 1);
  EXPECT_EQ(ended.deaths, 0);
  EXPECT_DOUBLE_EQ(ended.at, app.engine().time().time());
}

TEST_F(RunEventsTest, ARunStillGoingWhenTheGameClosesEndsUnfinished) {
  ride(0, 60);
  const int distance = counted();
  const double at = app.engine().time().time();
  app.engine().shutdown();
  EXPECT_EQ(listener.names(), (std::vector<std::string_view>{"began", "ended"}));
  const RunEnded& ended = listener.last<RunEnded>();
  EXPECT_EQ(ended.how, RunEnd::Quit);
  EXPECT_EQ(ended.distance, distance);
  EXPECT_DOUBLE_EQ(ended.at, at);
}

// The run's components find the hub when they start: one made later hears the next run.
TEST_F(RunEventsTest, AHubMadeAfterTheRunStartedHearsOnlyTheNextRun) {
  events.reset();
  ride(0, 0);
  events.emplace(app.engine());
  events->listen(listener);
  SceneObject& coin = app.engine().createObject("Coin");
  coin.setTag("Coin");
  coin.transform().setPosition(runner().myplayer->transform().position() + Vec3{0, 0, 20});
  coin.addComponent<velmora::BoxCollider>(Vec3{8, 8, 4}).setIsTrigger(true);
  app.engine().runFrames(30);
  ASSERT_EQ(Gui_PlayArea::gui->Coins, 1);
  EXPECT_TRUE(listener.heard.empty());

  ride(0, 0);
  EXPECT_EQ(listener.names(), (std::vector<std::string_view>{"began"}));
}

// A frame in which the runner collects a coin and the events are heard allocates
// nothing, as a frame of the run must not.
TEST_F(RunEventsTest, AFrameThatTellsACoinAllocatesNothing) {
  ride(0);
  meet("Coin");  // the first pickup settles the physics world's first pair
  app.engine().runFrames(10);

  SceneObject& coin = app.engine().createObject("Coin");
  coin.setTag("Coin");
  const Vec3 at = runner().myplayer->transform().position();
  coin.transform().setPosition({at.x, at.y, at.z + 20});
  coin.addComponent<velmora::BoxCollider>(Vec3{8, 8, 4}).setIsTrigger(true);
  app.engine().runFrames(2);  // the coin's collider joins the world

  size_t allocations = 0;
  for (int i = 0; i < 60 && listener.count<CoinCollected>() < 2; ++i) {
    velmora::testing::AllocationCounter counter;
    app.engine().step();
    allocations += counter.count();
  }
  EXPECT_EQ(listener.count<CoinCollected>(), 2u);
  EXPECT_EQ(allocations, 0u);
}

}  // namespace
