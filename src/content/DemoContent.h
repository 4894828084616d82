#pragma once

namespace velmora {
class App;
}

// The demo scenes carried beside the game: the physics demos ("DemoSelection",
// "GravityTestScene", "ProjectileDemo", "BuoyancyDemo") with the projectile and brick
// templates, and the horse locomotion demos ("HorseLocomotionDemo",
// "HorseRootMotionDemo"). Nothing of the game leads to them.
void registerDemoContent(velmora::App& app);
