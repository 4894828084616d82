#pragma once

namespace velmora {
class App;
}

// The social side of the first scene, which stays for the whole game: the push
// notifications, registered with the game's push project, and the social component with
// its share links, the maker's page and the connectivity check, all from the deployment
// settings.
void buildSocial(velmora::App& app);
