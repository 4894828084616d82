// Theme 3, the snowfield: snow falls and the ice sky shows between the snow volumes at its
// two ends. Low beams to slide under (which no runner does, so they end the run), rolling
// snowballs that cross once, ice blocks, a magnet, a power key, and coin walls.
#include "content/RunLayout.h"
#include "content/RunThemes.h"
#include "content/TrackPieces.h"
#include "core/Tags.h"
#include "platform/engine/Engine.h"

namespace runthemes {

using namespace runlayout;
using namespace trackpieces;

namespace {
constexpr float kSnowRound = 280;
constexpr float kSnowFirstRound = 600;
constexpr float kSnowStartZ = 320;
constexpr float kSnowStopZ = 4600;
constexpr float kVolumeLength = 20;
constexpr float kPineSpacing = 150;
}  // namespace

velmora::SceneObject& buildSnow(velmora::Engine& e, velmora::Transform& segment) {
  velmora::SceneObject& theme = themeRoot(e, segment, "Snow");
  velmora::Transform& t = theme.transform();
  sideGround(e, t, -kGroundLeadIn, kSegmentLength, "snow");
  volume(e, t, Tags::snowFallTrigger, kSnowStartZ, kVolumeLength);
  volume(e, t, Tags::snowStopTrigger, kSnowStopZ, kVolumeLength);

  for (float z = 0; z < kSegmentLength; z += kPineSpacing) {
    scenery(e, t, "Pine", z, 38, {5, 24, 5}, "pine");
    scenery(e, t, "Pine", z + kPineSpacing / 2, -38, {5, 28, 5}, "pine");
  }
  scenery(e, t, "Cabin", 2000, 60, {25, 15, 20}, "logCabin");

  int round = 0;
  for (float z = kSnowFirstRound; z + kSnowRound <= kContentEnd; z += kSnowRound, ++round) {
    const int lane = (round + 2) % 3;
    const int next = (lane + 1) % 3;
    const int other = (lane + 2) % 3;
    coinSet(e, t, z, CoinPattern::Wall, 0, 3);
    slideBeam(e, t, z + 70, lane, "icicle");
    coinSet(e, t, z + 90, CoinPattern::Line, next, 5);
    walker(e, t, z + 170, next, other, 10, false, "snowball");
    lowObstacle(e, t, z + 220, other, round % 2 == 0, "iceBlock");
    coinSet(e, t, z + 196, CoinPattern::Arc, other);

    switch (round % 5) {
      case 1:
        pickup(e, t, Tags::Magnet, z + 40, lane);
        break;
      case 2:
        pickup(e, t, Tags::lifeKey, z + 140, lane);
        break;
      case 3:
        pickup(e, t, Tags::powerKey, z + 140, other);
        volume(e, t, Tags::autoJump, z + 210, 14, 6);
        break;
      case 4:
        pickup(e, t, Tags::Booster, z + 250, lane);
        break;
      default:
        break;
    }
  }
  return theme;
}

}  // namespace runthemes
