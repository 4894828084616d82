#include "menus/screenTransition.h"

#include "platform/app/App.h"
#include "platform/engine/present/ScreenFader.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(screenTransition, OneCyanTransitionRunsAtATime) {
  velmora::App app;
  app.engine().trace().keepInMemory(true);
  app.engine().scenes().registerScene("QV5KLevel-1Change", [](velmora::Engine&) {});
  // Kept across its own loads, so it keeps asking every frame.
  velmora::SceneObject& o = app.engine().createObject("transition");
  app.engine().dontDestroyOnLoad(o);
  o.addComponent<screenTransition>();

  app.engine().step();
  velmora::ScreenFader& fader = velmora::ScreenFader::of(app.engine());
  EXPECT_TRUE(fader.fading());
  app.engine().runFor(0.5);
  EXPECT_EQ(fader.cover().r, 0.0f);
  EXPECT_EQ(fader.cover().g, 1.0f);
  EXPECT_EQ(fader.cover().b, 1.0f);
  EXPECT_NEAR(fader.cover().a, 0.5f, 0.05f);

  app.engine().runFor(6);
  std::vector<double> loads;
  for (const auto& e : app.engine().trace().eventsOf("scene")) loads.push_back(e["t"].get<double>());
  // Out for a second, load, back in for a second; the next request starts after that.
  ASSERT_EQ(loads.size(), 3u);
  EXPECT_NEAR(loads[0], 1.0, 0.05);
  EXPECT_NEAR(loads[1] - loads[0], 2.0, 0.1);
  EXPECT_NEAR(loads[2] - loads[1], 2.0, 0.1);
}

}  // namespace
