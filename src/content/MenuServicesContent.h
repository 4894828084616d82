#pragma once

namespace velmora {
class Engine;
}
class HorseSelectionTween;

// The menu's way to the services: the facade, the ad-removal and unlock-all purchases
// (the ad-removal button on the shop rail), the price labels on the rail's buttons, and a
// column at the right edge with rating, sharing, achievements and the leaderboard.
void buildMenuServices(velmora::Engine& engine, HorseSelectionTween& screen);
