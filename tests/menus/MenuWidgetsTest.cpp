// The small widgets of the older menu screens: the store page's scroller, the settings
// page, the tutorial's captions, the more-games icon, the turntable and the slider.
#include "OlderScreen.h"
#include "menus/HelpScript.h"
#include "menus/objectsSlide.h"
#include "menus/settings.h"
#include "menus/spinner.h"
#include "menus/store_tween.h"
#include "menus/type3Script.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using olderscreentest::OlderScreen;
using velmora::Vec3;

// ---- the store page ---------------------------------------------------------------------

// The drag area covers the screen from a tenth of its height up to 0.1 + 1 / 1.4 of it.
struct StorePage : olderscreentest::OlderScreen {
  StorePage() {
    open("StorePage", [](velmora::Engine& e) {
      auto& scroller = camera(e).addComponent<store_tween>();
      gui(e, "Touch_tex", {0.5f, 0.5f, 0});
      scroller.TargetObject = &e.createObject("content");
      box(e, "Home", {-6, 4, 0});
    });
  }
  float y() { return e.find("content")->transform().position().y; }
  void setY(float y) { e.find("content")->transform().setPosition({0, y, 0}); }
  // Held at `from`, then at `to` for that many frames, then released there.
  void drag(velmora::Vec2 from, velmora::Vec2 to, int frames) {
    e.input().script().press(from);
    e.step();
    e.input().script().move(to);
    e.runFrames(frames);
    e.input().script().release(to);
    e.step();
  }
};

TEST(StoreTween, TheDragAreaTakesMostOfTheScreen) {
  StorePage p;
  EXPECT_EQ(p.texture("Touch_tex").pixelInset(), (velmora::Rect{-960, -1080 / 2.5f, 1920, 1080 / 1.4f}));
}

struct DragCase {
  const char* name;
  float startY;
  float dy;  // pixels, up is positive
  int frames;
  float heldY;      // where the content is just before the release
  float releasedY;  // and after it
};

class StoreDrags : public ::testing::TestWithParam<DragCase> {};

TEST_P(StoreDrags, MoveAQuarterAFrameAndSpringBackWithinTheEnds) {
  const DragCase& c = GetParam();
  StorePage p;
  p.setY(c.startY);
  p.e.input().script().press({960, 500});
  p.e.step();
  p.e.input().script().move({960, 500 + c.dy});
  p.e.runFrames(c.frames);
  EXPECT_NEAR(p.y(), c.heldY, 1e-4f);
  p.e.input().script().release({960, 500 + c.dy});
  p.e.step();
  EXPECT_NEAR(p.y(), c.releasedY, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Cases, StoreDrags,
                         ::testing::Values(DragCase{"UpFourFrames", 0, 100, 4, 1, 1},
                                           DragCase{"DownFourFrames", 0, -100, 4, -1, -1},
                                           DragCase{"PastTheTopSpringsBack", 5, 100, 5, 6.25f, 5.5f},
                                           DragCase{"NoFurtherThanTheOvershoot", 5, 100, 40, 6.5f, 5.5f},
                                           DragCase{"PastTheBottomSpringsBack", -5.5f, -100, 2, -6, -5.7f},
                                           DragCase{"JustInsideTheTopStays", 5.25f, 100, 1, 5.5f, 5.5f},
                                           DragCase{"HeldStillStaysPut", 2, 0, 10, 2, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreTween, ADragThatStartsOutsideTheAreaDoesNotScroll) {
  StorePage p;
  p.drag({960, 40}, {960, 600}, 10);  // from below the area into it
  EXPECT_FLOAT_EQ(p.y(), 0);
  // One started inside scrolls even after another started outside.
  p.drag({960, 500}, {960, 600}, 4);
  EXPECT_FLOAT_EQ(p.y(), 1);
}

TEST(StoreTween, HomeLeadsToTheMenuPage) {
  StorePage p;
  p.tapObject("Home");
  p.e.step();
  EXPECT_EQ(p.scene(), "menu");
}

// ---- the settings page ------------------------------------------------------------------

TEST(Settings, SizesTheSoundButtonAndLeadsHome) {
  olderscreentest::OlderScreen s;
  s.open("Settings", [](velmora::Engine& e) {
    OlderScreen::camera(e).addComponent<settings>();
    OlderScreen::gui(e, "mute", {0.4f, 0.4f, 0});
    OlderScreen::box(e, "Home", {-3, 2, 0});
    OlderScreen::box(e, "Mg", {3, 2, 0});
  });
  EXPECT_EQ(s.texture("mute").pixelInset(), (velmora::Rect{0, 0, 320, 320}));
  s.tapObject("Mg");
  s.e.step();
  EXPECT_EQ(s.scene(), "Settings") << "more games does nothing here";
  s.tapObject("Home");
  s.e.step();
  EXPECT_EQ(s.scene(), "Menu");
}

TEST(HelpScript, SizesTheCaptionsOnAPortraitPage) {
  olderscreentest::OlderScreen s;
  s.open("Help", [](velmora::Engine& e) {
    auto& help = e.createObject("help").addComponent<HelpScript>();
    help.Tilt_Right = &OlderScreen::gui(e, "Tilt_Right", {0, 0, 0});
    help.Tilt_Left = &OlderScreen::gui(e, "Tilt_Left", {0, 0, 0});
    help.Swipe_Up = &OlderScreen::gui(e, "Swipe_Up", {0, 0, 0});
  });
  for (const char* caption : {"Tilt_Right", "Tilt_Left", "Swipe_Up"})
    EXPECT_EQ(s.texture(caption).pixelInset(), (velmora::Rect{0, 0, 315.0f / 800 * 1920, 110.0f / 1280 * 1080}))
        << caption;
}

// ---- the more-games icon ----------------------------------------------------------------

// The icon at (2, 3); its sparks start at the rectangle's top left and top right.
struct Icon : olderscreentest::OlderScreen {
  explicit Icon(float presetSpeed = 0) {
    open("menu-icon", [presetSpeed](velmora::Engine& e) {
      velmora::SceneObject& icon = e.createObject("icon");
      icon.transform().setPosition({2, 3, 0});
      auto& t = icon.addComponent<type3Script>();
      t.sparkMoveSpeed = presetSpeed;
      t.MGIcon = &e.createObject("MGIcon", &icon.transform());
      t.type3Spark1 = &e.createObject("spark1");
      t.type3Spark1->transform().setPosition({2 - 1.18f, 2.1f + 1.25f, 0});
      t.type3Spark2 = &e.createObject("spark2");
      t.type3Spark2->transform().setPosition({2 + 1.13f, 2.1f + 1.25f, 0});
    });
  }
  Vec3 at(const char* name) { return e.find(name)->transform().position(); }
  float iconScale() { return e.find("MGIcon")->transform().localScale().x; }
};

TEST(Type3Script, TheIconPulsesOnceASecond) {
  Icon i;
  // The first frame began the shrink; half a second later it is small, then whole again.
  i.e.runFor(0.5);
  EXPECT_NEAR(i.iconScale(), 0.7f, 0.02f);
  i.e.runFor(0.5);
  EXPECT_NEAR(i.iconScale(), 1, 0.02f);
  i.e.runFor(0.25);
  EXPECT_NEAR(i.iconScale(), 0.85f, 0.03f);
}

TEST(Type3Script, TheSparksLapTheIconInThreeSecondsTheOppositeWays) {
  for (float preset : {0.0f, 5.0f}) {  // a speed set in the scene is overruled by the first frame
    SCOPED_TRACE(preset);
    Icon i(preset);
    const float posY = 3 - 0.9f;
    struct Corner {
      double at;
      Vec3 spark1, spark2;
    };
    double done = 0;
    for (const Corner& c : {Corner{1, {2 - 1.18f, 0, 0}, {2 + 1.13f, 0, 0}},
                            Corner{1.5, {2 - 1.18f, posY + 0.48f, 0}, {2 + 1.13f, posY + 0.48f, 0}},
                            Corner{2.5, {2 + 1.13f, posY + 0.48f, 0}, {2 - 1.18f, posY + 0.48f, 0}},
                            Corner{3, {2 + 1.13f, posY + 1.25f, 0}, {2 - 1.18f, posY + 1.25f, 0}},
                            Corner{4, {2 - 1.18f, posY + 1.25f, 0}, {2 + 1.13f, posY + 1.25f, 0}}}) {
      i.e.runFor(c.at - done);
      done = c.at;
      EXPECT_NEAR(i.at("spark1").x, c.spark1.x, 0.05f) << c.at;
      EXPECT_NEAR(i.at("spark2").x, c.spark2.x, 0.05f) << c.at;
      if (c.spark1.y != 0) {
        EXPECT_NEAR(i.at("spark1").y, c.spark1.y, 0.05f) << c.at;
        EXPECT_NEAR(i.at("spark2").y, c.spark2.y, 0.05f) << c.at;
      }
    }
  }
}

// ---- the turntable and the slider -------------------------------------------------------

TEST(Spinner, TurnsADegreeAFrameAndTheArrowsPlaceTheHero) {
  olderscreentest::OlderScreen s;
  s.open("turntable", [](velmora::Engine& e) {
    velmora::SceneObject& table = e.createObject("table");
    auto& turn = table.addComponent<spinner>();
    turn.myHero = &e.createObject("hero", &table.transform());
  });
  s.e.runFrames(45);
  EXPECT_NEAR(s.e.find("table")->transform().eulerAngles().y, 45 + 1, 1e-3f);  // the first frame's too
  s.e.input().script().keyDown(velmora::Key::RightArrow);
  s.e.step();
  EXPECT_EQ(s.e.find("hero")->transform().localPosition(), spinner::kFar);
  s.e.input().script().keyUp(velmora::Key::RightArrow);
  s.e.input().script().keyDown(velmora::Key::LeftArrow);
  s.e.step();
  EXPECT_EQ(s.e.find("hero")->transform().localPosition(), spinner::kNear);
}

struct Slider : olderscreentest::OlderScreen {
  Slider() {
    open("slider", [](velmora::Engine& e) {
      e.createObject("slider").addComponent<objectsSlide>().targetObj = &e.createObject("cards");
    });
  }
  float x() { return e.find("cards")->transform().position().x; }
};

TEST(ObjectsSlide, KeepsTheSpeedOfTheDragAfterTheReleaseUntilItsEnd) {
  Slider s;
  s.swipe({1000, 500}, {900, 500}, 2);  // 100 pixels towards smaller x
  const float released = s.x();
  s.e.runFor(1);
  EXPECT_NEAR(s.x() - released, -1, 0.02f) << "a unit a second";
  s.e.runFor(5);
  EXPECT_NEAR(s.x(), -4.199f, 1e-3f);
  s.e.runFor(1);
  EXPECT_NEAR(s.x(), -4.199f, 1e-3f) << "it stays at its end";
}

TEST(ObjectsSlide, APressStopsItAndTheOtherWayGoesUpToTheOtherEnd) {
  Slider s;
  s.swipe({900, 500}, {1100, 500}, 2);  // towards larger x at two units a second
  s.e.runFor(0.1);
  s.e.input().script().press({500, 500});
  s.e.step();
  const float stopped = s.x();
  s.e.runFor(0.5);
  EXPECT_FLOAT_EQ(s.x(), stopped) << "held still, the slide stands";
  s.e.input().script().release({500, 500});
  s.e.step();
  EXPECT_FLOAT_EQ(s.x(), stopped);
  s.swipe({900, 500}, {1100, 500}, 2);
  s.e.runFor(2);
  // At its end: pulled back to 0.599 when it passes 0.6, or standing on 0.6 itself.
  EXPECT_GE(s.x(), 0.599f - 1e-6f);
  EXPECT_LE(s.x(), 0.6f + 1e-6f);
}

}  // namespace
