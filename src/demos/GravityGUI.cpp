/*
 * Draws the controls in each GUI pass and writes their values straight into the PlanetaryGravity
 * it refers to, whose fixedUpdate() reads them at every physics step.
 */
#include "demos/GravityGUI.h"

#include "demos/DemoEscape.h"
#include "demos/PlanetaryGravity.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/Gui.h"

#include <fmt/format.h>

#include <string>

void GravityGUI::update() { demoescape::checkKey(engine()); }

void GravityGUI::onGUI() {
  velmora::Engine& e = engine();
  velmora::Gui& gui = e.gui();
  if (gui.button({10, 10, 100, 20}, "Reset")) e.scenes().loadScene(e.scenes().activeSceneName());
  // With no black hole set, its controls are left out, while the reset button and the escape line
  // remain.
  if (PlanetaryGravity* hole = BlackHoleGravity.get()) {
    const std::string type = fmt::format("Gravity Type :: {}", PlanetaryGravity::typeName(hole->gravityType));
    if (gui.button({110, 10, 200, 20}, type))
      hole->gravityType =
          hole->gravityType == PlanetaryGravity::Gravity ? PlanetaryGravity::AntiGravity : PlanetaryGravity::Gravity;
    gui.label({10, 40, 100, 20}, fmt::format("Mass : {} KG", hole->Mass));
    // The slider returns the new value. It changes the pull only: the rigidbody's mass was set
    // from `Mass` once, in PlanetaryGravity::start().
    hole->Mass = gui.horizontalSlider({110, 40, 100, 20}, hole->Mass, 0, 1000);
    gui.label({10, 70, 120, 20}, fmt::format("Range : {} m", hole->RangeOfGravity));
    hole->RangeOfGravity = gui.horizontalSlider({110, 70, 100, 20}, hole->RangeOfGravity, 0, 1000);
  }
  demoescape::drawLabel(e);
}
