/*
 * Draws small scenes off-screen and checks the pixels that come back. Each test puts objects into
 * the app's engine; picture() steps the engine once and then draws it, and at() reads the pixel at
 * a screen point. Lighting and blending can shift colours, so near() has a tolerance and reddish()
 * only asks that red prevails. Screen points count from the bottom left while the image's rows
 * start at the top, and at() converts between them.
 */
#include "platform/window/SceneCapture.h"

#include "platform/app/App.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/ParticleSystem.h"
#include "platform/engine/present/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/window/Font.h"
#include "platform/window/GuiLayout.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cmath>

namespace velmora {
namespace {

constexpr Color kSky{0.2f, 0.3f, 0.6f, 1};
constexpr Color kRed{0.9f, 0.1f, 0.1f, 1};

// A small screen with a camera at the origin looking along +z under a dark blue sky,
// drawn off-screen: none of this needs a display.
class SceneRendererTest : public ::testing::Test {
 protected:
  static AppConfig smallScreen() {
    AppConfig c;
    c.engine.screenWidth = 320;
    c.engine.screenHeight = 180;
    return c;
  }
  SceneRendererTest() : app(smallScreen()) {
    Engine& e = app.engine();
    Material* sky = e.resources().material("testSky");
    // Copies four floats in a row starting at r, so Color must keep r, g, b and a adjacent and in
    // this order.
    std::copy(&kSky.r, &kSky.r + 4, sky->color);
    e.renderSettings().skybox = sky;
    // Without fog, an object's colour does not depend on its distance; the fog test turns it on
    // for itself.
    e.renderSettings().fog = false;
    SceneObject& cam = e.createObject("Main Camera");
    cam.setTag("MainCamera");
    camera = &cam.addComponent<Camera>();
  }
  // Ends a test with the reason when drawing is not possible, before its body asks for a picture.
  void SetUp() override {
    std::string error;
    ASSERT_TRUE(capture.canDraw(app.engine(), &error)) << error;
  }

  // Tests add a collider to choose the shape. Without one the object is still drawn, which the
  // cube case relies on.
  SceneObject& thing(Vec3 at, Color color) {
    SceneObject& o = app.engine().createObject("thing");
    o.transform().setPosition(at);
    o.addComponent<Renderer>().setColor(color);
    return o;
  }
  // The step comes first, so changes made since the last picture show in this one. A failed
  // drawing is recorded with its reason.
  Texture picture() {
    app.engine().step();
    std::string error;
    std::optional<Texture> p = capture.picture(app.engine(), &error);
    EXPECT_TRUE(p) << error;
    return p ? *p : Texture{};
  }
  // The pixel at a screen point (pixels from the bottom left), as 0 to 1.
  static Color at(const Texture& t, Vec2 p) {
    const int x = std::clamp(static_cast<int>(p.x), 0, t.width - 1);
    // In the 320 by 180 picture, y = 0 is row 179, the last one, whose first byte is at 179 * 320
    // * 4 = 229120. Clamping keeps a point on the far edge, such as y = 180, inside the image.
    const int y = std::clamp(t.height - 1 - static_cast<int>(p.y), 0, t.height - 1);
    const std::uint8_t* px = &t.rgba[(static_cast<size_t>(y) * t.width + x) * 4];
    return {px[0] / 255.0f, px[1] / 255.0f, px[2] / 255.0f, px[3] / 255.0f};
  }
  // Compares red, green and blue but not alpha. The default tolerance is about 10 of 255 steps.
  static bool near(Color a, Color b, float tolerance = 0.04f) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
  }
  // Judges by proportion, so a darkened red still counts: kRed at half brightness is 0.45, 0.05,
  // 0.05 and passes. kSky fails at once, as its red is only 0.2.
  static bool reddish(Color c) { return c.r > 0.3f && c.r > 2 * c.g && c.r > 2 * c.b; }

  App app;
  Camera* camera = nullptr;
  SceneCapture capture;
};

TEST_F(SceneRendererTest, APictureIsTheScreensSizeAndTheSkyWhereNothingStands) {
  const Texture t = picture();
  ASSERT_EQ(t.width, 320);
  ASSERT_EQ(t.height, 180);
  for (Vec2 p : {Vec2{0, 0}, Vec2{319, 179}, Vec2{160, 90}}) EXPECT_TRUE(near(at(t, p), kSky)) << p.x << "," << p.y;
}

TEST_F(SceneRendererTest, EachKindOfShapeIsDrawnWhereTheCameraSeesIt) {
  struct Case {
    const char* shape;
    Vec2 screen;
  };
  // Away from the middle, so the picture and the engine's camera must agree on each axis.
  for (const Case& c : {Case{"box", {240, 45}}, Case{"sphere", {80, 135}}, Case{"capsule", {240, 135}},
                        Case{"mesh", {80, 45}}, Case{"cube", {160, 120}}}) {
    SCOPED_TRACE(c.shape);
    const Ray ray = camera->screenPointToRay(c.screen);
    // Placed 20 units along the ray through the chosen pixel, so the shape shows there only if the
    // drawing and the engine's camera use the same projection.
    SceneObject& o = thing(ray.origin + ray.direction * 20.0f, kRed);
    const std::string shape = c.shape;
    if (shape == "box") o.addComponent<BoxCollider>(Vec3{1, 1, 1});
    if (shape == "sphere") o.addComponent<SphereCollider>(0.6f);
    if (shape == "capsule") o.addComponent<CapsuleCollider>(0.4f, 2.0f);
    if (shape == "mesh")
      o.addComponent<MeshCollider>(std::vector<Vec3>{{-1, -1, 0}, {1, -1, 0}, {0, 1, 0}},
                                   std::vector<std::uint32_t>{0, 1, 2});
    const Texture t = picture();
    EXPECT_TRUE(reddish(at(t, c.screen)));
    // The other corners of the screen stay sky.
    const Vec2 across{320 - c.screen.x, 180 - c.screen.y};
    // This is the chosen point mirrored through the centre: for the box at 240, 45 it is 80, 135.
    // A picture turned upside down and left to right would show red here.
    EXPECT_TRUE(near(at(t, across), kSky));
    // The sphere's mirrored point is where the box stood, so a shape left behind would fail the
    // next case.
    app.engine().destroy(o);
  }
}

TEST_F(SceneRendererTest, HiddenRenderersAreNotDrawnAndClearOnesLetTheSkyThrough) {
  SceneObject& off = thing({0, 0, 10}, kRed);
  off.getComponent<Renderer>()->setEnabled(false);
  EXPECT_TRUE(near(at(picture(), {160, 90}), kSky));
  off.getComponent<Renderer>()->setEnabled(true);
  off.getComponent<Renderer>()->setAlpha(0.5f);
  const Color half = at(picture(), {160, 90});
  // An even mix of kRed and kSky, before any lighting, has red 0.55 and blue 0.35. The bounds of
  // 0.3 and 0.2 lie below that, yet sky alone fails the first and plain red the second.
  EXPECT_GT(half.r, kSky.r + 0.1f);
  EXPECT_GT(half.b, 0.2f) << "the sky shows through";
  off.setActive(false);
  EXPECT_TRUE(near(at(picture(), {160, 90}), kSky));
}

TEST_F(SceneRendererTest, FogFadesTheFarWorldIntoTheSky) {
  RenderSettings& rs = app.engine().renderSettings();
  rs.fog = true;
  rs.fogStart = 50;
  rs.fogEnd = 100;
  // At distance 20 this one is in front of the fog's start at 50 and keeps its red. The next one,
  // at 200, is beyond the end at 100 and must take the sky's colour completely.
  thing({-2, 0, 20}, kRed).transform().setLocalScale({3, 3, 1});
  // Scaled up so that it still covers the tested pixel from ten times the distance.
  thing({30, 0, 200}, kRed).transform().setLocalScale({80, 80, 1});
  const Texture t = picture();
  const Vec3 nearPoint = camera->worldToScreenPoint({-2, 0, 20});
  EXPECT_TRUE(reddish(at(t, {nearPoint.x, nearPoint.y})));
  const Vec3 farPoint = camera->worldToScreenPoint({30, 0, 200});
  EXPECT_TRUE(near(at(t, {farPoint.x, farPoint.y}), kSky)) << "beyond the fog's end";
}

TEST_F(SceneRendererTest, PlayingParticlesShowAsPointsOfTheirColour) {
  SceneObject& snow = app.engine().createObject("snow");
  snow.transform().setPosition({0, 0, 30});
  auto& ps = snow.addComponent<ParticleSystem>();
  ps.maxParticles = 400;
  ps.startColor = {1, 1, 1, 1};
  ps.startSize = 0.6f;
  ps.shapeSize = {30, 20, 5};
  // Counts pixels, four bytes each, whose red, green and blue are all above 240. The sky's
  // strongest channel is 0.6, about 153, so sky pixels do not count.
  auto whitePixels = [&](const Texture& t) {
    int n = 0;
    for (size_t i = 0; i < t.rgba.size(); i += 4) n += t.rgba[i] > 240 && t.rgba[i + 1] > 240 && t.rgba[i + 2] > 240;
    return n;
  };
  EXPECT_EQ(whitePixels(picture()), 0) << "not playing";
  ps.play();
  // Only one frame passes between play() and this picture, so many particles must be visible right
  // from the start.
  EXPECT_GT(whitePixels(picture()), 200);
}

TEST_F(SceneRendererTest, GuiTexturesWithoutAnImageArePanelsAndTextsStayInTheirPlace) {
  Engine& e = app.engine();
  SceneObject& board = e.createObject("board");
  board.transform().setPosition({0.5f, 0.5f, 1});
  board.transform().setLocalScale({0, 0, 1});
  auto& tex = board.addComponent<GuiTexture>();
  tex.texture = e.resources().texture("board");
  // Around the anchor at 160, 90 this covers x from 60 to 260 and y from 30 to 150, the same area
  // that the pixel loop below leaves out.
  tex.setPixelInset({-100, -60, 200, 120});
  SceneObject& label = e.createObject("label");
  label.transform().setPosition({0.05f, 0.95f, 2});
  auto& text = label.addComponent<GuiText>();
  text.setText("8888");
  text.fontSize = 30;

  const Texture t = picture();
  const Color panel = GuiLayout::placeholderColor("board");
  // This point is 5 pixels inside the panel's left edge and below its middle line.
  EXPECT_TRUE(near(at(t, {160 - 95, 90 - 15}), {panel.r, panel.g, panel.b, 1}, 0.12f)) << "inside the frame";
  EXPECT_TRUE(near(at(t, {5, 5}), kSky));

  // The text's white pixels lie inside its rectangle (give or take its shadow), and there
  // are plenty of them; the panel shows its texture's name in white too.
  auto font = Font::load(kRegularFontFile);
  ASSERT_NE(font, nullptr);
  const Vec2 size = font->measure("8888", 30);
  // The left edge is 0.05 * 320 = 16 and the top 0.95 * 180 = 171. The text hangs from there, so
  // its height is taken off to get the lower edge.
  const Rect box{16, 171 - size.y, size.x, size.y};
  int inside = 0, outside = 0;
  for (int y = 0; y < 180; ++y)
    for (int x = 0; x < 320; ++x) {
      const Color c = at(t, {static_cast<float>(x), static_cast<float>(y)});
      // Skips whatever is not nearly white, which leaves out the sky and the darker pixels at the
      // edges of glyphs.
      if (c.r < 0.9f || c.g < 0.9f || c.b < 0.9f) continue;
      if (x >= 60 && x < 260 && y >= 30 && y < 150) continue;  // the panel's own name
      const bool in = x >= box.xMin() - 2 && x <= box.xMax() + 2 && y >= box.yMin() - 2 && y <= box.yMax() + 2;
      (in ? inside : outside) += 1;
    }
  EXPECT_GT(inside, 40);
  EXPECT_EQ(outside, 0);
}

TEST_F(SceneRendererTest, WithoutACameraOnlyTheSkyAndTheGuiAreDrawn) {
  thing({0, 0, 10}, kRed);
  // The red object stays in the middle of the former view, so any world drawing without a camera
  // would show at the pixel tested next.
  camera->sceneObject().setActive(false);
  EXPECT_TRUE(near(at(picture(), {160, 90}), kSky));
}

TEST_F(SceneRendererTest, AScreenshotIsAPngOfTheFrameAndABadPlaceIsReported) {
  test::TempDir dir;
  std::string error;
  ASSERT_TRUE(capture.screenshot(app.engine(), dir / "shot.png", &error)) << error;
  EXPECT_GT(std::filesystem::file_size(dir / "shot.png"), 100u);
  EXPECT_FALSE(capture.screenshot(app.engine(), dir / "missing" / "shot.png", &error));
  // The message has to contain the path, here recognised by its missing directory.
  EXPECT_NE(error.find("missing"), std::string::npos) << error;
}

}  // namespace
}  // namespace velmora
