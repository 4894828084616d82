/*
 * Runs the loading spinner frame by frame and reads its caption, its angle and the alpha of its
 * background. Two tests share the scene made by buildSpinner, and the last puts the component on a
 * bare object to show that both references are optional. LoadingScreen has already run one step,
 * so a test begins with the first caption in place.
 */
#include "menus/loadRotater.h"

#include "platform/app/App.h"
#include "platform/engine/present/Renderer.h"
#include "platform/engine/present/TextMesh.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The spinner of a loading screen, with its dotted caption and the background it fades in.
void buildSpinner(velmora::Engine& engine) {
  velmora::SceneObject& background = engine.createObject("LoadingBg");
  background.addComponent<velmora::Renderer>(*engine.resources().material("LoadingBg"));
  velmora::SceneObject& spinner = engine.createObject("loadRotater");
  auto& rotater = spinner.addComponent<loadRotater>();
  // Both references are set before the first step, so the component has them when it starts.
  rotater.loadingTxt = &engine.createObject("LoadingText", &spinner.transform()).addComponent<velmora::TextMesh>();
  rotater.bg = &background;
}

struct LoadingScreen {
  velmora::App app;

  LoadingScreen() {
    app.engine().scenes().registerScene("Spinner", buildSpinner);
    app.engine().scenes().loadScene("Spinner");
    app.engine().step();
  }
  velmora::TextMesh& caption() { return *app.engine().find("LoadingText")->getComponent<velmora::TextMesh>(); }
};

TEST(loadRotater, TheCaptionCyclesThroughOneToThreeDots) {
  LoadingScreen s;
  EXPECT_EQ(s.caption().text(), "Loading.");
  std::vector<std::string> shown{s.caption().text()};
  std::vector<double> changedAt;
  // Changes at 1.0, 1.5 and so on up to 3.5 s make seven texts with the first one, so five seconds
  // of 60 frames leave room to spare.
  for (int frame = 0; frame < 5 * 60; ++frame) {
    s.app.engine().step();
    if (s.caption().text() != shown.back()) {
      shown.push_back(s.caption().text());
      changedAt.push_back(s.app.engine().time().time());
    }
  }
  ASSERT_GE(shown.size(), 7u);
  EXPECT_EQ((std::vector<std::string>(shown.begin(), shown.begin() + 7)),
            (std::vector<std::string>{"Loading.", "Loading..", "Loading...", "Loading.", "Loading..", "Loading...",
                                      "Loading."}));
  for (const std::string& text : shown) EXPECT_LE(text.size(), std::string("Loading...").size());
  // First dot a second after the scene opened, then one every half second.
  EXPECT_NEAR(changedAt[0], 1.0, 0.05);
  EXPECT_NEAR(changedAt[1] - changedAt[0], 0.5, 0.02);
}

TEST(loadRotater, ItSpinsThreeDegreesAFrameAndItsBackgroundFadesIn) {
  LoadingScreen s;
  velmora::Renderer& bg = *s.app.engine().find("LoadingBg")->getComponent<velmora::Renderer>();
  EXPECT_FLOAT_EQ(bg.alpha(), 0.0f);
  s.app.engine().runFrames(10);
  // The angle falls by 3 a frame: ten frames make -30, which reads as 330.
  EXPECT_NEAR(s.app.engine().find("loadRotater")->transform().localEulerAngles().z, 330.0f, 0.01f);
  // Ten frames and 0.8 s come to about 0.97 s, just short of the second the fade waits.
  s.app.engine().runFor(0.8);
  EXPECT_FLOAT_EQ(bg.alpha(), 0.0f) << "the fade waits a second";
  s.app.engine().runFor(2.5);
  EXPECT_FLOAT_EQ(bg.alpha(), 1.0f);
}

TEST(loadRotater, WithoutTextOrBackgroundItOnlySpins) {
  velmora::App app;
  auto& rotater = app.engine().createObject("spinner").addComponent<loadRotater>();
  app.engine().runFor(3);
  // With no caption to change and no background to fade, no timed call may be left running.
  EXPECT_FALSE(rotater.isInvoking());
  EXPECT_GT(rotater.transform().localEulerAngles().z, 0.0f);
}

}  // namespace
