/*
 * Checks the fader that covers the screen, loads a scene and uncovers again. Tests start a fade
 * with fadeAndLoad, advance the engine's clock, and compare the cover colour with the scene loads
 * recorded in the trace.
 */
#include "platform/engine/present/ScreenFader.h"

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmora {
namespace {

struct ScreenFaderTest : ::testing::Test {
  Engine e;
  ScreenFaderTest() {
    // loads() reads the trace events back, so they must be kept from the start.
    e.trace().keepInMemory(true);
    e.scenes().registerScene("Next", [](Engine&) {});
  }
  std::vector<std::string> loads() {
    std::vector<std::string> out;
    for (const auto& ev : e.trace().eventsOf("scene")) out.push_back(ev["name"]);
    return out;
  }
};

TEST_F(ScreenFaderTest, OneFaderPerEngineKeptAcrossLoads) {
  e.createObject(std::string(ScreenFader::kObjectName));  // a game object of the same name
  ScreenFader& fader = ScreenFader::of(e);
  EXPECT_EQ(&ScreenFader::of(e), &fader);
  // The decoy object and the fader's own: the fader does not adopt an object by name, and the
  // second of() creates nothing.
  EXPECT_EQ(e.objectCount(), 2u);
  EXPECT_TRUE(fader.sceneObject().keptAcrossLoads());
}

TEST_F(ScreenFaderTest, FadesOutLoadsAndFadesBackIgnoringRequestsMeanwhile) {
  ScreenFader& fader = ScreenFader::of(e);
  const Color red{1, 0, 0, 1};
  EXPECT_TRUE(fader.fadeAndLoad("Next", red, 1, 0.5f));
  EXPECT_FALSE(fader.fadeAndLoad("Next", Color{0, 0, 1, 1}, 0.1f, 0.1f));
  e.runFor(0.5);
  EXPECT_NEAR(fader.cover().a, 0.5f, 0.05f);
  // The refused request was blue, which would have brought red to 0.
  EXPECT_EQ(fader.cover().r, 1.0f) << "the second request changed nothing";
  EXPECT_TRUE(loads().empty());

  // Now 1.05 s in, just past the 1 s fade out: the scene has loaded while the cover is still
  // nearly opaque.
  e.runFor(0.55);
  EXPECT_EQ(loads(), std::vector<std::string>{"Next"});
  EXPECT_NEAR(fader.cover().a, 1.0f, 0.05f);
  EXPECT_TRUE(fader.fading());
  e.runFor(0.6);
  EXPECT_FALSE(fader.fading());
  EXPECT_EQ(fader.cover().a, 0.0f);
  EXPECT_EQ(loads(), std::vector<std::string>{"Next"});
  EXPECT_TRUE(fader.fadeAndLoad("Next", red, 0.1f, 0.1f)) << "free again";
}

TEST_F(ScreenFaderTest, RunsOnTheRealClockAndFinishesForAnUnknownScene) {
  ScreenFader& fader = ScreenFader::of(e);
  // Game time stands still, so the fade can progress on real time alone. "Nowhere" is not
  // registered, yet the cover must still clear, within 0.5 + 0.5 s.
  e.time().setTimeScale(0);
  fader.fadeAndLoad("Nowhere", Color{0, 0, 0, 1}, 0.5f, 0.5f);
  e.runForReal(1.2);
  EXPECT_FALSE(fader.fading());
  EXPECT_TRUE(loads().empty());
}

}  // namespace
}  // namespace velmora
