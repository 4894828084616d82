/*
 * Runs the start-up splash on a bare App and follows its image from empty to the target, after
 * which the splash hides itself and asks for an app-open ad. Enabling the splash object is what
 * starts a fill, so the tests set their values first and then call setActive(true). Log and ad
 * events are read back from the trace held in memory.
 */
#include "menus/ImageFillControllernew.h"

#include "AdController.h"
#include "platform/app/App.h"
#include "platform/engine/present/UiImage.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The start-up splash with its progress image, inactive until a test enables it.
velmora::SceneObject& buildSplash(velmora::Engine& engine) {
  velmora::SceneObject& splash = engine.createObject("Splash");
  // Switched off before the component is added, so filling cannot begin while fillImage is still
  // unset.
  splash.setActive(false);
  auto& fill = engine.createObject("SplashFill", &splash.transform()).addComponent<velmora::UiImage>();
  fill.sprite = engine.resources().texture("SplashFill");
  splash.addComponent<ImageFillControllernew>().fillImage = &fill;
  return splash;
}

struct Splash {
  velmora::App app;
  // The order of the members matters: the splash is built from app, and fill is looked up on the
  // splash.
  velmora::SceneObject& splash = buildSplash(app.engine());
  ImageFillControllernew& fill = *splash.getComponent<ImageFillControllernew>();

  Splash() {
    app.engine().trace().keepInMemory(true);
    app.engine().scenes().registerScene("Elsewhere", [](velmora::Engine&) {});
  }
  float amount() const { return fill.fillImage->fillAmount(); }
  size_t logged(std::string_view text) {
    size_t n = 0;
    for (const auto& e : app.engine().trace().eventsOf("log"))
      if (e["text"] == text) ++n;
    return n;
  }
};

TEST(ImageFillControllernew, FillsOverTwoSecondsThenHidesAndAsksForTheAppOpenAd) {
  Splash s;
  menutest::addAdController(s.app);
  s.app.engine().runFor(menutest::kAdLoad);
  EXPECT_FALSE(s.splash.activeSelf());
  // The game clock is stopped on purpose. The next run therefore counts real time, and the splash
  // itself has to set the scale back to 1.
  s.app.engine().time().setTimeScale(0);

  s.splash.setActive(true);
  EXPECT_TRUE(s.fill.isFilling);
  EXPECT_EQ(s.amount(), 0);
  s.app.engine().runForReal(1.0);
  EXPECT_EQ(s.app.engine().time().timeScale(), 1) << "the splash runs the game clock";
  EXPECT_NEAR(s.amount(), 0.5f, 0.02f);
  s.app.engine().runFor(1.05);
  EXPECT_EQ(s.amount(), 1);
  EXPECT_FALSE(s.splash.activeSelf());
  EXPECT_FALSE(s.fill.isFilling);
  EXPECT_EQ(s.logged("SHOW OPEN"), 1u);
  size_t appOpenShows = 0;
  for (const auto& e : s.app.engine().trace().eventsOf("ads"))
    if (e.contains("call") && e["call"] == "show" && e["kind"] == "appOpen") ++appOpenShows;
  EXPECT_EQ(appOpenShows, 1u);
}

TEST(ImageFillControllernew, AFrameThatOvershootsStillLandsExactlyOnTheTarget) {
  Splash s;
  s.fill.targetFillValue = 0.75f;
  s.fill.fillingTime = 0.025f;  // between the first and the second frame
  s.splash.setActive(true);
  s.app.engine().step();
  // One frame of 1/60 s is two thirds of 0.025 s, so the amount is 0.5. Unclamped, the second
  // frame would reach 1.0 instead of 0.75.
  EXPECT_NEAR(s.amount(), 0.75f * (1.0f / 60) / 0.025f, 1e-4f);
  s.app.engine().step();
  EXPECT_EQ(s.amount(), 0.75f);
  EXPECT_FALSE(s.splash.activeSelf());
  EXPECT_EQ(s.logged("SHOW OPEN"), 1u) << "no ad controller: the splash hides all the same";
}

TEST(ImageFillControllernew, OnceEnabledItOutlivesSceneLoadsAndEachEnablingFillsAgain) {
  Splash s;
  s.splash.setActive(true);
  s.app.engine().runFor(2.1);
  s.app.engine().scenes().loadScene("Elsewhere");
  s.app.engine().step();
  // The lookup includes inactive objects because the splash hid itself when its first fill ended.
  ASSERT_NE(s.app.engine().findIncludingInactive("Splash"), nullptr);
  s.splash.setActive(true);
  EXPECT_EQ(s.amount(), 0);
  s.app.engine().runFor(2.1);
  EXPECT_EQ(s.logged("SHOW OPEN"), 2u);
}

}  // namespace
