/*
 * Pushes a body sideways with forces taken from the accelerometer, the arrow keys or on-screen
 * buttons. The physics step reads the tilt and the keys, while the GUI pass draws the mode switch
 * and, in button mode, two held buttons that use the same push method as the keys. Both passes
 * share the mode flag.
 */
#include "run/playerControl.h"

#include "platform/engine/Engine.h"
#include "platform/engine/present/Gui.h"
#include "platform/physics/HingeJoint.h"
#include "platform/physics/Rigidbody.h"

#include <fmt/format.h>

using velmora::Key;

const velmora::MethodTable& playerControl::callableMethods() {
  static const velmora::MethodTable t{"playerControl", {velmora::method("MoveRope", &playerControl::MoveRope)}};
  return t;
}

void playerControl::fixedUpdate() {
  velmora::Engine& e = engine();
  const velmora::Input& in = e.input();
  turning = in.acceleration().x;
  velmora::Rigidbody* body = sceneObject().getComponent<velmora::Rigidbody>();
  // The tilt is doubled: an x of 0.5 gives 0.5 * 60 * 2 = 60, the same push as a held arrow key at
  // the default force.
  if (isTiltMode && body) body->addForce({turning * force * 2, 0, 0});
  if (in.keyHeld(Key::RightArrow)) MoveRope("Right");
  if (in.keyHeld(Key::LeftArrow)) MoveRope("Left");
  if (in.keyHeld(Key::DownArrow))
    if (auto* rope = sceneObject().getComponent<velmora::HingeJoint>()) e.destroy(*rope);
}

void playerControl::MoveRope(const std::string& str) {
  velmora::Rigidbody* body = sceneObject().getComponent<velmora::Rigidbody>();
  if (!body) return;
  if (str == "Left") body->addForce({-force, 0, 0});
  if (str == "Right") body->addForce({force, 0, 0});
}

void playerControl::onGUI() {
  velmora::Engine& e = engine();
  velmora::Gui& gui = e.gui();
  gui.label({0, 0, 100, 100}, fmt::format("AccX: {}", e.input().acceleration().x));
  if (isTiltMode) {
    if (gui.button({0, 0, 100, 50}, "ButtonsMode")) isTiltMode = false;
    // Leaving here keeps the push buttons out of tilt mode.
    return;
  }
  if (gui.button({100, 0, 100, 50}, "TiltMode")) isTiltMode = true;
  const auto w = static_cast<float>(e.screen().width());
  const auto h = static_cast<float>(e.screen().height());
  if (gui.repeatButton({w - 100, h - 100, 100, 50}, "Right")) MoveRope("Right");
  if (gui.repeatButton({0, h - 100, 100, 50}, "Left")) MoveRope("Left");
}
