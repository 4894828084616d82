// Theme 1, the desert: sand under the desert sky with rain, entered and left through the
// sky volumes that also swing the camera to the side view and back. Cacti, tumbleweeds
// rolling across the lanes, a power key with auto-jump volumes after it, keys, and coin
// arcs over the cacti.
#include "content/RunLayout.h"
#include "content/RunThemes.h"
#include "content/TrackPieces.h"
#include "core/Tags.h"
#include "platform/engine/Engine.h"

namespace runthemes {

using namespace runlayout;
using namespace trackpieces;

namespace {
constexpr float kDesertRound = 320;
constexpr float kDesertFirstRound = 620;
constexpr float kSkyVolumeZ = 320;
constexpr float kSkyStopZ = 4600;
constexpr float kSkyVolumeLength = 20;
constexpr float kDuneSpacing = 500;
}  // namespace

velmora::SceneObject& buildDesert(velmora::Engine& e, velmora::Transform& segment) {
  velmora::SceneObject& theme = themeRoot(e, segment, "Desert");
  velmora::Transform& t = theme.transform();
  sideGround(e, t, -kGroundLeadIn, kSegmentLength, "sand");
  volume(e, t, Tags::skyDesert, kSkyVolumeZ, kSkyVolumeLength);
  volume(e, t, Tags::skyDesertStop, kSkyStopZ, kSkyVolumeLength);

  for (float z = 100; z < kSegmentLength; z += kDuneSpacing) {
    scenery(e, t, "Dune", z, 70, {60, 25, 120}, "dune");
    scenery(e, t, "Dune", z + kDuneSpacing / 2, -75, {50, 30, 140}, "dune");
  }
  scenery(e, t, "Pyramid", 2400, 140, {120, 90, 120}, "sandstone");

  int round = 0;
  for (float z = kDesertFirstRound; z + kDesertRound <= kContentEnd; z += kDesertRound, ++round) {
    const int lane = (round * 2) % 3;
    const int next = (lane + 1) % 3;
    const int other = (lane + 2) % 3;
    rock(e, t, z, lane, "cactus");
    coinSet(e, t, z - 24, CoinPattern::Arc, lane);
    coinSet(e, t, z + 60, CoinPattern::Zigzag, next, 8);
    walker(e, t, z + 180, lane, other, 14, true, "tumbleweed");
    rock(e, t, z + 260, next, "cactus");
    coinSet(e, t, z + 200, CoinPattern::Line, other, 6);

    switch (round % 5) {
      case 0:
        pickup(e, t, Tags::powerKey, z + 130, other);
        volume(e, t, Tags::autoJump, z + 235, 12, 6);
        break;
      case 2:
        pickup(e, t, Tags::Key, z + 140, lane);
        break;
      case 3:
        pickup(e, t, Tags::lifeKey, z + 140, next);
        break;
      case 4:
        lowObstacle(e, t, z + 140, next, true, "skull");
        break;
      default:
        break;
    }
  }
  return theme;
}

}  // namespace runthemes
