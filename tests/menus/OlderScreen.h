#pragma once

// A bare App for the older screens' components: the scenes they lead to are empty, so
// a test sees where a press went; helpers make cameras, GUI textures and world buttons,
// and tap, drag and swipe as a finger would.
#include "platform/app/App.h"
#include "platform/engine/present/Camera.h"
#include "platform/engine/present/GuiTexture.h"
#include "platform/physics/BoxCollider.h"

#include <functional>
#include <string>
#include <string_view>

namespace olderscreentest {

struct OlderScreen {
  velmora::App app;
  velmora::Engine& e = app.engine();

  OlderScreen() {
    e.trace().keepInMemory(true);
    for (const char* scene : {"LoadingScene", "HorseSelection", "Game", "StorePage", "Menu", "menu"})
      e.scenes().registerScene(scene, [](velmora::Engine&) {});
  }
  // Registers the screen under test as `name`, loads it and runs its first frame.
  void open(std::string name, std::function<void(velmora::Engine&)> build) {
    e.scenes().registerScene(name, std::move(build));
    e.scenes().loadScene(name);
    e.runFrames(2);
  }
  const std::string& scene() { return e.scenes().activeSceneName(); }

  static velmora::SceneObject& camera(velmora::Engine& en, velmora::Vec3 at = {0, 0, -10}) {
    velmora::SceneObject& o = en.createObject("Main Camera");
    o.setTag("MainCamera");
    o.transform().setPosition(at);
    o.addComponent<velmora::Camera>();
    return o;
  }
  static velmora::GuiTexture& gui(velmora::Engine& en, std::string_view name, velmora::Vec3 anchor) {
    velmora::SceneObject& o = en.createObject(std::string(name));
    o.transform().setPosition(anchor);
    o.transform().setLocalScale({0, 0, 1});
    return o.addComponent<velmora::GuiTexture>();
  }
  static velmora::SceneObject& box(velmora::Engine& en, std::string_view name, velmora::Vec3 at,
                                   velmora::Transform* parent = nullptr) {
    velmora::SceneObject& o = en.createObject(std::string(name), parent);
    o.transform().setLocalPosition(at);
    o.addComponent<velmora::BoxCollider>(velmora::Vec3{1, 1, 1});
    return o;
  }

  velmora::Vec2 onScreen(const velmora::SceneObject& o) {
    const velmora::Vec3 p = e.mainCamera()->worldToScreenPoint(o.transform().position());
    return {p.x, p.y};
  }
  velmora::GuiTexture& texture(std::string_view name) { return *e.find(name)->getComponent<velmora::GuiTexture>(); }
  // Down and up in one frame.
  void tap(velmora::Vec2 at) {
    e.input().script().tap(at);
    e.step();
  }
  void tap(std::string_view textureName) { tap(texture(textureName).screenRect().center()); }
  void tapObject(std::string_view name) { tap(onScreen(*e.find(name))); }
  // Down, moved over some frames, and up.
  void swipe(velmora::Vec2 from, velmora::Vec2 to, int frames = 4) {
    e.input().script().press(from);
    e.step();
    for (int i = 1; i < frames; ++i) {
      e.input().script().move(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
      e.step();
    }
    e.input().script().release(to);
    e.step();
  }
};

}  // namespace olderscreentest
