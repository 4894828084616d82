// The autoplay bot on screens it has no plan for: it taps what is shown, holds, drags,
// tilts and presses keys, the same way for the same seed; it leaves the launch and the
// loading scene alone.
#include "app/AutoplayBot.h"
#include "core/RunEvents.h"
#include "core/SceneFlow.h"
#include "platform/app/App.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/Gui.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Counts what reaches it: presses on its texture, clicks of its GUI button, taps on its
// collider, key presses and tilts.
class Watcher : public velmora::Component {
 public:
  int texturePresses = 0, buttonClicks = 0, objectTaps = 0, keys = 0, tilts = 0;
  // Stays null until the scene's builder has made the image, which happens after this component is
  // added, so update() tests it before use.
  velmora::GuiTexture* texture = nullptr;
  void update() override {
    const velmora::Input& in = engine().input();
    // Counted on the frame the pointer goes down, so a press that is held or dragged adds one and
    // not one per frame.
    if (in.pointerWentDown() && texture && texture->hitTest(in.pointerPosition())) ++texturePresses;
    for (int k = 0; k < static_cast<int>(velmora::Key::Count); ++k)
      keys += in.keyWentDown(static_cast<velmora::Key>(k));
    // Adds one for each frame with a sideways acceleration, so this measures how long the tilt
    // lasts rather than how many tilts were made.
    tilts += in.acceleration().x != 0;
  }
  void onGUI() override {
    if (engine().gui().button({100, 100, 200, 80}, "Press me")) ++buttonClicks;
  }
  void onTap() override { ++objectTaps; }
};

// The order of the members matters: events and bot are built from app, so app must be declared
// before them. The scene's builder captures this and the engine is given the bot's address, so a
// Screen must stay where it was built.
struct Screen {
  velmora::App app;
  RunEvents events{app.engine()};
  velmora::cli::AutoplayBot bot;
  Watcher* watcher = nullptr;

  explicit Screen(std::uint64_t seed = 1, std::string_view scene = "Odd") : app(config(seed)), bot(app, events) {
    // Must be on before the first frame, since gestures() reads the bot's events back from memory.
    app.engine().trace().keepInMemory(true);
    app.engine().input().setSource(&bot);
    app.engine().scenes().registerScene(std::string(scene), [this](velmora::Engine& e) {
      velmora::SceneObject& camera = e.createObject("Main Camera");
      camera.setTag("MainCamera");
      camera.transform().setPosition({0, 0, -10});
      camera.addComponent<velmora::Camera>();
      velmora::SceneObject& box = e.createObject("Box");
      box.addComponent<velmora::BoxCollider>(velmora::Vec3{2, 2, 2});
      // The watcher sits on the object with the collider, so a tap on the box reaches its onTap().
      watcher = &box.addComponent<Watcher>();
      velmora::SceneObject& image = e.createObject("Image");
      image.transform().setPosition({0.75f, 0.75f, 0});
      watcher->texture = &image.addComponent<velmora::GuiTexture>();
      watcher->texture->setPixelInset({0, 0, 200, 100});
    });
    app.engine().scenes().loadScene(scene);
  }
  // Static because it runs in the constructor's initialiser for app, before the members exist. The
  // seed has to be in the config that App is built from.
  static velmora::AppConfig config(std::uint64_t seed) {
    velmora::AppConfig c;
    c.engine.seed = seed;
    return c;
  }
  std::vector<std::string> gestures() {
    std::vector<std::string> out;
    // The dumped text includes the event's time, so two equal lists mean the same gestures at the
    // same moments.
    for (const auto& e : app.engine().trace().eventsOf("bot")) out.push_back(e.dump());
    return out;
  }
};

TEST(SceneExplorer, TapsHoldsDragsTiltsAndPressesKeysOnAScreenWithoutAPlan) {
  Screen s;
  s.app.engine().runFor(120);
  EXPECT_GT(s.watcher->texturePresses, 0);
  EXPECT_GT(s.watcher->buttonClicks, 0);
  EXPECT_GT(s.watcher->objectTaps, 0);
  EXPECT_GT(s.watcher->keys, 0);
  EXPECT_GT(s.watcher->tilts, 0);
  // With at least 0.4 s between gestures, 120 s has room for about 300, so 50 leaves space for
  // holds and drags.
  EXPECT_GT(s.gestures().size(), 50u);
}

TEST(SceneExplorer, GivesANewScreenAMomentAndPausesBetweenGestures) {
  Screen s;
  s.app.engine().runFor(0.95);
  EXPECT_TRUE(s.gestures().empty());
  // The clock now stands near 1.05 s, which pins the first gesture between 0.95 s and 1.05 s.
  s.app.engine().runFor(0.1);
  EXPECT_EQ(s.gestures().size(), 1u);
  // Never more than one gesture in 0.4 s.
  s.app.engine().runFor(60);
  std::vector<double> at;
  for (const auto& e : s.app.engine().trace().eventsOf("bot")) at.push_back(e["t"].get<double>());
  // The small allowance absorbs rounding in the subtraction of two times.
  for (size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 0.4 - 1e-6);
}

TEST(SceneExplorer, TheSameSeedPlaysTheSameAndAnotherDoesNot) {
  Screen a(7), b(7), c(8);
  for (Screen* s : {&a, &b, &c}) s->app.engine().runFor(30);
  EXPECT_EQ(a.gestures(), b.gestures());
  EXPECT_NE(a.gestures(), c.gestures());
}

TEST(SceneExplorer, LeavesTheLaunchAndTheLoadingSceneAlone) {
  for (std::string_view scene : {SceneNames::Launch, SceneNames::LoadingScene}) {
    // The scene holds the same box, image and button as in the other tests and differs in name
    // alone, so the bot's silence comes from the name.
    Screen s(1, scene);
    s.app.engine().runFor(20);
    EXPECT_TRUE(s.gestures().empty()) << scene;
  }
}

TEST(SceneExplorer, LetsGoOfAHeldKeyWhenTheScreenChanges) {
  Screen s;
  s.app.engine().scenes().registerScene("Next", [](velmora::Engine&) {});
  velmora::Engine& e = s.app.engine();
  auto anyKeyHeld = [&e] {
    const auto& held = e.input().frame().keyHeld;
    return std::any_of(held.begin(), held.end(), [](bool h) { return h; });
  };
  // The bot chooses when to press a key, so the test steps until one is down; the limit ends the
  // loop if none ever is.
  for (int i = 0; i < 20000 && !anyKeyHeld(); ++i) e.step();
  ASSERT_TRUE(anyKeyHeld());
  e.scenes().loadScene("Next");
  e.step();
  // The second step gives the bot a frame in the new scene to let go in.
  e.step();
  EXPECT_FALSE(anyKeyHeld());
  EXPECT_FALSE(e.input().pointerHeld());
}

}  // namespace
