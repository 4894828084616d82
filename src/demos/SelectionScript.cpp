/*
 * Draws a button for each table row and loads that row's scene when its button reports a press.
 * Rows start 30 apart and are 20 high, which leaves gaps of 10.
 */
#include "demos/SelectionScript.h"

#include "core/SceneFlow.h"
#include "platform/engine/Engine.h"
#include "platform/engine/present/Gui.h"

#include <string_view>

void SelectionScript::onGUI() {
  struct Choice {
    const char* label;
    std::string_view scene;
    float y;
  };
  static constexpr Choice kChoices[] = {{kGravityButton, SceneNames::GravityTestScene, 10},
                                        {kProjectileButton, SceneNames::ProjectileDemo, 40},
                                        {kBuoyancyButton, SceneNames::BuoyancyDemo, 70}};
  velmora::Engine& e = engine();
  for (const Choice& c : kChoices)
    if (e.gui().button({10, c.y, 400, 20}, c.label)) e.scenes().loadScene(c.scene);
}
