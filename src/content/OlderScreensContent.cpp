/*
 * Supplies the building blocks of the older screens and ties each screen's builder to its scene
 * name. Every helper creates one object in the engine it is given and returns a reference, so that
 * a builder can go on setting it up. The name passed to a prop or button also picks its material
 * or texture, so object names and resource names have to stay in step. Registration only hands the
 * builders to the scene manager; no object is created there.
 */
#include "content/OlderScreensContent.h"

#include "content/OlderScreenParts.h"
#include "core/SceneFlow.h"
#include "core/Tags.h"
#include "platform/app/App.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/engine/present/Renderer.h"
#include "platform/physics/BoxCollider.h"
#include "run/mute.h"

#include <string>

namespace olderscreens {

velmora::SceneObject& camera(velmora::Engine& e, velmora::Vec3 at) {
  velmora::SceneObject& o = e.createObject("Main Camera");
  o.setTag(Tags::MainCamera);
  o.transform().setPosition(at);
  o.addComponent<velmora::Camera>();
  return o;
}

velmora::SceneObject& prop(velmora::Engine& e, std::string_view name, velmora::Transform* parent, velmora::Vec3 at,
                           velmora::Vec3 size) {
  velmora::SceneObject& o = e.createObject(std::string(name), parent);
  o.transform().setLocalPosition(at);
  o.addComponent<velmora::Renderer>(*e.resources().material(name));
  // A collider needs all three sides above zero, so the default size of {0, 0, 0} leaves the prop
  // drawn but without a box.
  if (size.x > 0 && size.y > 0 && size.z > 0) o.addComponent<velmora::BoxCollider>(size);
  return o;
}

velmora::GuiTexture& button(velmora::Engine& e, std::string_view name, velmora::Vec3 anchor, float alpha) {
  velmora::SceneObject& o = e.createObject(std::string(name));
  o.transform().setPosition(anchor);
  // The local scale is the texture's scale offset: none until a tween grows it.
  o.transform().setLocalScale({0, 0, 1});
  auto& t = o.addComponent<velmora::GuiTexture>();
  t.texture = e.resources().texture(name);
  t.color.a = alpha;
  return t;
}

velmora::GuiTexture& soundButton(velmora::Engine& e, std::string_view name, velmora::Vec3 anchor, float alpha) {
  // Starts as an ordinary button, textured by its own name, and hands the mute component both
  // pictures to choose from.
  velmora::GuiTexture& t = button(e, name, anchor, alpha);
  auto& sound = t.sceneObject().addComponent<mute>();
  sound.muteTex = e.resources().texture("soundOff");
  sound.unMuteTex = e.resources().texture("soundOn");
  return t;
}

}  // namespace olderscreens

void registerOlderScreens(velmora::App& app) {
  velmora::SceneManager& scenes = app.engine().scenes();
  scenes.registerScene(std::string(SceneNames::Menu), olderscreens::buildMainMenu);
  scenes.registerScene(std::string(SceneNames::characterSelection), olderscreens::buildCharacterSelection);
  scenes.registerScene(std::string(SceneNames::StorePage), olderscreens::buildStorePage);
  // This constant differs from the main menu's only in the case of its first letter; mixing them
  // up opens the extras page instead of the main menu.
  scenes.registerScene(std::string(SceneNames::menu), olderscreens::buildExtrasPage);
  scenes.registerScene(std::string(SceneNames::Settings), olderscreens::buildSettingsPage);
}
