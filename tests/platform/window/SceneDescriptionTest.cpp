/*
 * Tests the JSON description of a running scene: its frame, camera, screen, objects with their
 * components, and laid-out GUI. The fixture builds five objects in an app's engine and steps it
 * once. The tests then read values back, from describeScene() directly or from the file that
 * SceneCapture writes. Object positions are in world space, and GUI rectangles are arrays of x, y,
 * width and height.
 */
#include "platform/window/SceneDescription.h"

#include "platform/app/App.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiText.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "platform/window/Font.h"
#include "platform/window/GuiLayout.h"
#include "platform/window/SceneCapture.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace velmora {
namespace {

class SceneDescriptionTest : public ::testing::Test {
 protected:
  SceneDescriptionTest() : font(Font::load(kRegularFontFile)), layout(font.get(), nullptr) {
    Engine& e = app.engine();
    SceneObject& cam = e.createObject("Main Camera");
    cam.setTag("MainCamera");
    cam.transform().setPosition({1, 2, 3});
    cam.addComponent<Camera>().fieldOfView = 50;
    SceneObject& crate = e.createObject("Crate");
    crate.setTag("Obstacle");
    crate.transform().setParent(&cam.transform());
    // Set after the parent, so it counts from the camera. With the camera unrotated at 1, 2, 3,
    // the crate's world position is 1, 2, 13.
    crate.transform().setLocalPosition({0, 0, 10});
    crate.addComponent<Renderer>(*e.resources().material("crate"));
    crate.addComponent<BoxCollider>(Vec3{2, 3, 4}).setIsTrigger(true);
    SceneObject& hidden = e.createObject("Hidden");
    hidden.setActive(false);
    SceneObject& counter = e.createObject("DistanceText");
    // Depth 0 here and 10 for the button below put this text first in the GUI list.
    counter.transform().setPosition({0.02f, 0.94f, 0});
    counter.addComponent<GuiText>().setText("Distance : 7");
    SceneObject& button = e.createObject("pauseButton");
    button.transform().setPosition({0.9f, 0.8f, 10});
    button.transform().setLocalScale({0, 0, 1});
    auto& tex = button.addComponent<GuiTexture>();
    tex.texture = e.resources().texture("pauseButton");
    tex.setPixelInset({0, 0, 140, 140});
    // This single step is why the scene test expects frame 1.
    e.step();
  }
  // Finds the first object of that name, or gives null. The pointer leads into scene, so the
  // caller must keep scene alive while using it.
  const Json* object(const Json& scene, std::string_view name) {
    for (const Json& o : scene["objects"])
      if (o["name"] == name) return &o;
    return nullptr;
  }

  App app;
  std::unique_ptr<Font> font;
  GuiLayout layout;
};

TEST_F(SceneDescriptionTest, TheSceneHoldsItsObjectsPosesAndComponents) {
  const Json scene = describeScene(app.engine(), layout);
  EXPECT_EQ(scene["frame"], 1);
  EXPECT_EQ(scene["camera"]["object"], "Main Camera");
  EXPECT_EQ(scene["camera"]["fieldOfView"], 50.0);
  EXPECT_EQ(scene["camera"]["position"], Json::array({1.0, 2.0, 3.0}));
  EXPECT_EQ(scene["screen"]["width"], 1920);

  const Json* crate = object(scene, "Crate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ((*crate)["tag"], "Obstacle");
  EXPECT_EQ((*crate)["position"], Json::array({1.0, 2.0, 13.0})) << "world, not local";
  // The parent is given by its id, not by its name.
  EXPECT_EQ((*crate)["parent"], (*object(scene, "Main Camera"))["id"]);
  // Components are listed in the order they were added, and the transform is not among them.
  ASSERT_EQ((*crate)["components"].size(), 2u);
  EXPECT_EQ((*crate)["components"][0]["type"], "Renderer");
  EXPECT_EQ((*crate)["components"][0]["material"], "crate");
  EXPECT_EQ((*crate)["components"][1]["type"], "BoxCollider");
  EXPECT_EQ((*crate)["components"][1]["size"], Json::array({2.0, 3.0, 4.0}));
  EXPECT_EQ((*crate)["components"][1]["isTrigger"], true);

  const Json* hidden = object(scene, "Hidden");
  ASSERT_NE(hidden, nullptr) << "inactive objects are listed too";
  EXPECT_EQ((*hidden)["activeSelf"], false);
}

TEST_F(SceneDescriptionTest, TheGuiListsItsRectanglesWithTheirTexts) {
  const Json scene = describeScene(app.engine(), layout);
  const Json& gui = scene["gui"];
  ASSERT_EQ(gui.size(), 2u);
  EXPECT_EQ(gui[0]["kind"], "text");
  EXPECT_EQ(gui[0]["text"], "Distance : 7");
  EXPECT_EQ(gui[0]["object"], "DistanceText");
  EXPECT_GT(gui[0]["rect"][2].get<float>(), 0) << "measured with the font";
  EXPECT_EQ(gui[1]["kind"], "image");
  EXPECT_EQ(gui[1]["texture"], "pauseButton");
  // The anchor gives 0.9 * 1920 = 1728 and 0.8 * 1080 = 864, and the inset gives the size.
  EXPECT_EQ(gui[1]["rect"], Json::array({1728.0, 864.0, 140.0, 140.0}));
}

TEST_F(SceneDescriptionTest, ComponentTypesAreNamedWithoutTheEnginesNamespace) {
  struct Tally : Component {};
  SceneObject& o = app.engine().createObject("o");
  EXPECT_EQ(componentTypeName(o.addComponent<Camera>()), "Camera");
  // How a type local to a function is named depends on the compiler, so the test only looks for
  // Tally somewhere in the name.
  EXPECT_NE(componentTypeName(o.addComponent<Tally>()).find("Tally"), std::string::npos);
}

TEST_F(SceneDescriptionTest, ADumpIsWrittenAsJsonOrItsFailureReported) {
  test::TempDir dir;
  SceneCapture capture;
  std::string error;
  ASSERT_TRUE(capture.dump(app.engine(), dir / "scene.json", &error)) << error;
  std::ifstream in(dir / "scene.json");
  const Json read = Json::parse(in);
  // The fixture's five objects, with the inactive one counted.
  EXPECT_EQ(read["objects"].size(), 5u);
  // The directory "no" does not exist and dump() does not create it, so the file cannot be opened.
  EXPECT_FALSE(capture.dump(app.engine(), dir / "no" / "scene.json", &error));
  EXPECT_NE(error.find("cannot write the scene dump"), std::string::npos) << error;
}

}  // namespace
}  // namespace velmora
