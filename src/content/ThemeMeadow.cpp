// Theme 0, the meadow: green pasture under the normal sky. Hay bales that keep jumping
// ahead of the runner, fences, a swinging gate log, a windmill; long coin lines, arcs over
// the bales and a coin wall behind the magnet.
#include "content/RunLayout.h"
#include "content/RunThemes.h"
#include "content/TrackPieces.h"
#include "core/Tags.h"
#include "platform/engine/Engine.h"

namespace runthemes {

using namespace runlayout;
using namespace trackpieces;

namespace {
constexpr float kMeadowRound = 300;
constexpr float kMeadowFirstRound = 600;
constexpr float kTreeSpacing = 400;
constexpr float kTreeX = 42;
}  // namespace

velmora::SceneObject& buildMeadow(velmora::Engine& e, velmora::Transform& segment) {
  velmora::SceneObject& theme = themeRoot(e, segment, "Meadow");
  velmora::Transform& t = theme.transform();
  sideGround(e, t, -kGroundLeadIn, kSegmentLength, "grass");

  for (float z = 0; z < kSegmentLength; z += kTreeSpacing) {
    scenery(e, t, "Tree", z, kTreeX, {6, 18, 6}, "oak");
    scenery(e, t, "Tree", z + kTreeSpacing / 2, -kTreeX, {6, 22, 6}, "oak");
  }
  windmill(e, t, 1500, 55);
  scenery(e, t, "Barn", 3100, -60, {30, 20, 40}, "barnRed");

  int round = 0;
  for (float z = kMeadowFirstRound; z + kMeadowRound <= kContentEnd; z += kMeadowRound, ++round) {
    const int lane = round % 3;
    const int next = (round + 1) % 3;
    const int other = (round + 2) % 3;
    coinSet(e, t, z, CoinPattern::Line, lane);
    lowObstacle(e, t, z + 80, next, true, "hay");
    coinSet(e, t, z + 150, CoinPattern::Arc, other);
    lowObstacle(e, t, z + 174, other, false, "hay");
    if (round % 2 == 0)
      fence(e, t, z + 240, lane, "fence");
    else
      coinSet(e, t, z + 230, CoinPattern::Zigzag, lane, 6);

    switch (round % 6) {
      case 1:
        pickup(e, t, Tags::lifeKey, z + 270, next);
        break;
      case 2:
        pickup(e, t, Tags::Booster, z + 80, next);
        break;  // inside the bale: it walks out
      case 3:
        pickup(e, t, Tags::Magnet, z + 40, other);
        coinSet(e, t, z + 100, CoinPattern::Wall, 0, 4);
        break;
      case 4:
        swingingLog(e, t, z + 200, 1.5f);
        break;
      case 5:
        pickup(e, t, Tags::Key, z + 120, lane);
        break;
      default:
        break;
    }
  }
  return theme;
}

}  // namespace runthemes
