#pragma once

namespace velmora {
class App;
}

// The social side of the first scene: the push notifications, which stay for the whole
// game, registered with the game's push project from the deployment settings.
void buildSocial(velmora::App& app);
