#pragma once

namespace velmora {
class App;
}  // namespace velmora

// The first scene's launch flow, wired from the deployment settings: the analytics
// component, the configuration and promotions on their object, and the menu image with
// its background, close button and loading bar.
void buildLaunchFlow(velmora::App& app);
