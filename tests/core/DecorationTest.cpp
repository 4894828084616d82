// The scenes' decorations: a pulsing button, text and picture fades, a candle's flicker,
// cycling light cookies, particles on a timer and an orbiting camera.
#include "core/decoration/AnimatedButton.h"
#include "core/decoration/CandleLight.h"
#include "core/decoration/CookieCycler.h"
#include "core/decoration/FadeCurve.h"
#include "core/decoration/OrbitCamera.h"
#include "core/decoration/SpriteFader.h"
#include "core/decoration/TextFader.h"
#include "core/decoration/TimedParticles.h"
#include "platform/app/App.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/Light.h"
#include "platform/engine/present/ParticleSystem.h"
#include "platform/engine/present/Renderer.h"
#include "platform/engine/present/TextMesh.h"
#include "platform/engine/present/UiImage.h"
#include "platform/engine/present/UiText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using velmora::Vec3;

struct Scene {
  velmora::App app;
  velmora::Engine& e = app.engine();
  velmora::SceneObject& object(const char* name) { return e.createObject(name); }
};

// One point on a fade: the time t since the start, the shape of the fade, and the amount from 0 to
// 1 expected there.
struct CurveCase {
  float t, delay, duration;
  bool backAndForth;
  float amount;
};

class FadeCurves : public ::testing::TestWithParam<CurveCase> {};

TEST_P(FadeCurves, RiseAfterTheDelayAndComeBackWhenAsked) {
  const CurveCase& c = GetParam();
  EXPECT_NEAR(decoration::fadeAmount(c.t, c.delay, c.duration, c.backAndForth), c.amount, 1e-5f);
}

// With delay 1 and duration 2, t = 2 gives (2 - 1) / 2 = 0.5, and from t = 3 on the amount stays
// at 1. Going back and forth, t = 3 is 1.5 durations in and falling, so 0.5; t = 4 is back at 0,
// and t = 5 rises again. A duration of 0 counts as finished at once and gives 1.
INSTANTIATE_TEST_SUITE_P(Cases, FadeCurves,
                         ::testing::Values(CurveCase{0.99f, 1, 2, false, 0}, CurveCase{1, 1, 2, false, 0},
                                           CurveCase{2, 1, 2, false, 0.5f}, CurveCase{3, 1, 2, false, 1},
                                           CurveCase{9, 1, 2, false, 1}, CurveCase{2, 0, 2, true, 1},
                                           CurveCase{3, 0, 2, true, 0.5f}, CurveCase{4, 0, 2, true, 0},
                                           CurveCase{5, 0, 2, true, 0.5f}, CurveCase{0, 0, 0, true, 1}));

TEST(AnimatedButton, SwellsAtHalfAPeriodAndSettlesAtTheEndOfIt) {
  Scene s;
  velmora::SceneObject& o = s.object("button");
  o.transform().setLocalScale({2, 2, 2});
  auto& pulse = o.addComponent<AnimatedButton>();
  // The swell is added to the starting scale, not multiplied with it: 2 + 0.5 = 2.5 at the half
  // period. A swell of 0 leaves z at 2.
  pulse.swell = {0.5f, 0.5f, 0};
  pulse.period = 1;
  s.e.runFrames(30);  // half a second of frames
  EXPECT_NEAR(o.transform().localScale().x, 2.5f, 1e-3f);
  EXPECT_FLOAT_EQ(o.transform().localScale().z, 2);
  s.e.runFrames(30);
  EXPECT_NEAR(o.transform().localScale().x, 2, 1e-3f);
  // 75 frames in all are 1.25 s, a quarter into the second period, where half of the swell is
  // reached: 2 + 0.25.
  s.e.runFrames(15);
  EXPECT_NEAR(o.transform().localScale().x, 2.25f, 1e-3f);
}

TEST(AnimatedButton, AGuiTextureGrowsAboutItsCentre) {
  Scene s;
  velmora::SceneObject& o = s.object("button");
  o.transform().setPosition({0.5f, 0.5f, 0});
  // With a scale of 0 the texture's size comes from its pixel inset alone, 100 by 100. The scale
  // adds a share of the screen, so a swell of 0.1 on a screen 1920 wide adds 192 pixels.
  o.transform().setLocalScale({0, 0, 1});
  auto& t = o.addComponent<velmora::GuiTexture>();
  t.setPixelInset({-50, -50, 100, 100});
  auto& pulse = o.addComponent<AnimatedButton>();
  pulse.swell = {0.1f, 0.1f, 0};
  pulse.period = 1;
  // Taken before the first frame, since the growth must not move the point that a tap aims at.
  const velmora::Vec2 centre = t.screenRect().center();
  s.e.runFrames(30);
  EXPECT_NEAR(t.screenRect().width, 100 + 192, 0.5f);
  EXPECT_NEAR(t.screenRect().center().x, centre.x, 1e-3f);
  EXPECT_NEAR(t.screenRect().center().y, centre.y, 1e-3f);
}

TEST(Faders, FadeEveryKindOfTextAndPicture) {
  Scene s;
  // Three kinds of text sit on one object and three kinds of picture on another, so a single fader
  // on each has to drive all of its neighbours.
  velmora::SceneObject& text = s.object("text");
  auto& gui = text.addComponent<velmora::GuiText>();
  auto& mesh = text.addComponent<velmora::TextMesh>();
  auto& canvas = text.addComponent<velmora::UiText>();
  auto& textFade = text.addComponent<TextFader>();
  velmora::SceneObject& picture = s.object("picture");
  auto& sprite = picture.addComponent<velmora::Renderer>();
  auto& screen = picture.addComponent<velmora::GuiTexture>();
  auto& image = picture.addComponent<velmora::UiImage>();
  auto& pictureFade = picture.addComponent<SpriteFader>();
  for (auto* f : {&textFade.from, &pictureFade.from}) *f = 0.2f;
  for (auto* f : {&textFade.to, &pictureFade.to}) *f = 1;
  textFade.duration = pictureFade.duration = 1;
  textFade.backAndForth = pictureFade.backAndForth = false;
  // Half of the one-second fade: 0.2 + 0.5 * (1 - 0.2) = 0.6.
  s.e.runFrames(30);
  for (float a : {gui.color.a, mesh.color.a, canvas.color.a, sprite.alpha(), screen.color.a, image.color.a})
    EXPECT_NEAR(a, 0.6f, 1e-3f);
  // Well past the duration. With backAndForth off the fade has to hold its end value instead of
  // turning round.
  s.e.runFor(2);
  for (float a : {gui.color.a, mesh.color.a, canvas.color.a, sprite.alpha(), screen.color.a, image.color.a})
    EXPECT_FLOAT_EQ(a, 1);
}

TEST(CandleLight, WaversBelowItsBrightnessByNoMoreThanItsFlicker) {
  Scene s;
  velmora::SceneObject& o = s.object("lantern");
  auto& light = o.addComponent<velmora::Light>();
  light.intensity = 2;
  auto& candle = o.addComponent<CandleLight>();
  candle.flicker = 0.25f;
  // Both start outside the range the light can have, so the first frame replaces them.
  float low = 10, high = 0;
  for (int i = 0; i < 600; ++i) {
    s.e.step();
    low = std::min(low, light.intensity);
    high = std::max(high, light.intensity);
  }
  // A flicker of 0.25 may take away at most a quarter of the brightness of 2, so the light stays
  // between 1.5 and 2.
  EXPECT_GE(low, 2 * 0.75f - 1e-4f);
  EXPECT_LE(high, 2 + 1e-4f);
  EXPECT_GT(high - low, 0.3f) << "it does flicker";
  // The bounds above rest on waver staying within 0 and 1, so it is also checked directly, at
  // times beyond those the loop reached.
  for (float t : {0.0f, 1.3f, 7.7f, 100.0f}) {
    EXPECT_GE(CandleLight::waver(t), 0);
    EXPECT_LE(CandleLight::waver(t), 1);
  }
}

TEST(CookieCycler, ShowsEachCookieInTurnAndStartsOver) {
  Scene s;
  velmora::SceneObject& o = s.object("caustics");
  auto& light = o.addComponent<velmora::Light>();
  auto& cycle = o.addComponent<CookieCycler>();
  for (const char* name : {"c0", "c1", "c2"}) cycle.cookies.push_back(s.e.resources().texture(name));
  // At 10 a second a cookie lasts 0.1 s. After 0.117 s index 1 is due; after 0.317 s the count is
  // 3, which wraps to index 0 of the three.
  cycle.framesPerSecond = 10;
  s.e.step();
  EXPECT_EQ(light.cookie, cycle.cookies[0]);
  s.e.runFrames(6);  // 7 frames: 0.117 s
  EXPECT_EQ(light.cookie, cycle.cookies[1]);
  s.e.runFrames(12);  // 0.317 s
  EXPECT_EQ(light.cookie, cycle.cookies[0]);
}

TEST(TimedParticles, GoOffEveryIntervalForTheBurst) {
  Scene s;
  velmora::SceneObject& o = s.object("sparks");
  auto& fx = o.addComponent<velmora::ParticleSystem>();
  auto& timer = o.addComponent<TimedParticles>();
  // The interval is the quiet time between bursts, not the time from start to start: the particles
  // play from 2 to 2.5 s, rest for 2 s, and play again from 4.5 to 5 s.
  timer.interval = 2;
  timer.burst = 0.5f;
  s.e.step();
  struct Moment {
    double t;
    bool playing;
  };
  double now = 0;
  // Most moments lie 0.05 s to either side of a change, so that a frame's rounding cannot decide
  // the result.
  for (const Moment m : {Moment{1.95, false}, Moment{2.05, true}, Moment{2.45, true}, Moment{2.55, false},
                         Moment{4.45, false}, Moment{4.55, true}, Moment{5.0, false}}) {
    // The moments are counted from the first step, while runFor takes a length, so only the
    // difference from the previous moment is run.
    s.e.runFor(m.t - now);
    now = m.t;
    EXPECT_EQ(fx.isPlaying(), m.playing) << m.t;
  }
}

TEST(OrbitCamera, CirclesItsTargetLookingAtIt) {
  Scene s;
  velmora::SceneObject& target = s.object("target");
  target.transform().setPosition({5, 0, 5});
  velmora::SceneObject& eye = s.object("camera");
  auto& orbit = eye.addComponent<OrbitCamera>();
  orbit.target = &target.transform();
  orbit.distance = 20;
  orbit.height = 8;
  orbit.degreesPerSecond = 90;
  // One second at 90 degrees a second is a quarter turn. It puts the camera on the +x side of the
  // target: x = 5 + 20, y = 8 from the height, z = 5 unchanged.
  s.e.runFrames(60);
  EXPECT_NEAR(orbit.angle, 90, 0.01f);
  const Vec3 p = eye.transform().position();
  EXPECT_NEAR(p.x, 25, 1e-3f);
  EXPECT_NEAR(p.y, 8, 1e-3f);
  EXPECT_NEAR(p.z, 5, 1e-3f);
  // Both directions have length 1, so their dot product is 1 only when they agree. The camera has
  // to look down as well, being 8 above its target.
  const Vec3 towards = glm::normalize(Vec3{5, 0, 5} - p);
  EXPECT_NEAR(glm::dot(eye.transform().forward(), towards), 1, 1e-4f);
}

}  // namespace
