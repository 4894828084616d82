/*
 * Follows scene loads through the engine's frames: a request changes nothing until step() runs,
 * then the new scene's objects replace those not marked to survive. Results are read from the
 * objects present, the active scene name, a listener component and the trace.
 */
#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

class Listener : public Component {
 public:
  std::vector<std::string> loaded;
  void onSceneLoaded(const std::string& name) override { loaded.push_back(name); }
};

// Keeps the trace in memory so that tests can count and read its events. Registering a scene hands
// over a builder, and its objects appear only once the scene is loaded.
struct SceneManagerTest : ::testing::Test {
  Engine e;
  void SetUp() override {
    e.trace().keepInMemory(true);
    e.scenes().registerScene("One", [](Engine& en) { en.createObject("inOne"); });
    e.scenes().registerScene("Two", [](Engine& en) { en.createObject("inTwo"); });
  }
};

TEST_F(SceneManagerTest, LoadTakesEffectAtFrameEndAndKeepsSurvivors) {
  e.scenes().loadScene("One");
  EXPECT_EQ(e.find("inOne"), nullptr);
  e.step();
  ASSERT_NE(e.find("inOne"), nullptr);
  SceneObject& keeper = e.createObject("keeper");
  auto& l = keeper.addComponent<Listener>();
  // Without this mark the keeper would go with scene One, and the reference l would dangle.
  e.dontDestroyOnLoad(keeper);
  e.scenes().loadScene("Two");
  e.step();
  EXPECT_EQ(e.find("inOne"), nullptr);
  EXPECT_NE(e.find("inTwo"), nullptr);
  EXPECT_NE(e.find("keeper"), nullptr);
  EXPECT_EQ(e.scenes().activeSceneName(), "Two");
  // The listener was added after One had loaded, so it hears only of Two, while the trace holds
  // both loads.
  EXPECT_EQ(l.loaded, (std::vector<std::string>{"Two"}));
  ASSERT_EQ(e.trace().count("scene"), 2u);
  EXPECT_EQ(e.trace().eventsOf("scene")[1]["name"], "Two");
}

TEST_F(SceneManagerTest, UnknownSceneIsIgnoredWithADiagnostic) {
  e.scenes().loadScene("One");
  e.step();
  e.scenes().loadScene("Nowhere");
  e.step();
  EXPECT_EQ(e.scenes().activeSceneName(), "One");
  EXPECT_EQ(e.scenes().streamProgress("Nowhere"), 0.0f);
  // A registered scene counts as fully streamed even though it was never loaded.
  EXPECT_EQ(e.scenes().streamProgress("Two"), 1.0f);
  EXPECT_GE(e.trace().count("log"), 1u);
}

TEST_F(SceneManagerTest, AsyncLoadRisesFromZeroToOneOverAFewFrames) {
  auto load = e.scenes().loadSceneAsync("Two");
  EXPECT_EQ(load->progress, 0.0f);
  float last = 0;
  int frames = 0;
  // The cap of 10 frames makes a load that never finishes fail the test instead of hanging it.
  while (!load->isDone && frames < 10) {
    e.step();
    ++frames;
    EXPECT_GE(load->progress, last);
    last = load->progress;
  }
  EXPECT_TRUE(load->isDone);
  EXPECT_EQ(load->progress, 1.0f);
  EXPECT_EQ(frames, SceneManager::kAsyncFrames);
  EXPECT_NE(e.find("inTwo"), nullptr);
}

}  // namespace
}  // namespace velmora
