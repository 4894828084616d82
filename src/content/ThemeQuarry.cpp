// Theme 4, the quarry: grey gravel between cliff walls. Crate walls ("Box005") that stop
// the runner dead, boulders bobbing over the lanes, mine-cart barriers, keys, a power key
// and zigzag coin runs.
#include "content/RunLayout.h"
#include "content/RunThemes.h"
#include "content/TrackPieces.h"
#include "core/Tags.h"
#include "platform/engine/Engine.h"

namespace runthemes {

using namespace runlayout;
using namespace trackpieces;

namespace {
constexpr float kQuarryRound = 350;
constexpr float kQuarryFirstRound = 650;
constexpr float kCliffSpacing = 300;
}  // namespace

// Everything hangs under the returned root, so switching that one object on or off covers the
// whole quarry.
velmora::SceneObject& buildQuarry(velmora::Engine& e, velmora::Transform& segment) {
  velmora::SceneObject& theme = themeRoot(e, segment, "Quarry");
  velmora::Transform& t = theme.transform();
  sideGround(e, t, -kGroundLeadIn, kSegmentLength, "gravel");

  // Each cliff is as long as the spacing, so both walls run on without gaps.
  for (float z = 0; z < kSegmentLength; z += kCliffSpacing) {
    scenery(e, t, "Cliff", z, 50, {20, 60, kCliffSpacing}, "cliff");
    scenery(e, t, "Cliff", z, -50, {20, 70, kCliffSpacing}, "cliff");
  }
  scenery(e, t, "Crane", 2600, 40, {4, 50, 4}, "rust");

  int round = 0;
  // A round is laid only if its full 350 units fit before kContentEnd; its last piece, at z + 320,
  // leaves 30 before the next round.
  for (float z = kQuarryFirstRound; z + kQuarryRound <= kContentEnd; z += kQuarryRound, ++round) {
    // Rounds 0, 1, 2 give lanes 2, 1, 0 and then repeat; `next` and `other` are the remaining two,
    // so the three always differ.
    const int lane = (round * 2 + 2) % 3;
    const int next = (lane + 1) % 3;
    const int other = (lane + 2) % 3;
    coinSet(e, t, z, CoinPattern::Zigzag, lane, 8);
    crateWall(e, t, z + 120, lane);
    bobbingBoulder(e, t, z + 200, next);
    coinSet(e, t, z + 150, CoinPattern::Line, other, 6);
    fence(e, t, z + 280, other, "mineCart");
    lowObstacle(e, t, z + 320, next, true, "oreHeap");

    // Four cases against three lanes: the same pickup comes back in the same lane only after 12
    // rounds.
    switch (round % 4) {
      case 0:
        pickup(e, t, Tags::Key, z + 240, lane);
        break;
      case 1:
        pickup(e, t, Tags::powerKey, z + 60, next);
        // Placed 10 before the mine-cart barrier at z + 280.
        volume(e, t, Tags::autoJump, z + 270, 14, 6);
        break;
      case 2:
        pickup(e, t, Tags::lifeKey, z + 240, lane);
        break;
      case 3:
        pickup(e, t, Tags::Magnet, z + 60, other);
        break;
      default:
        break;
    }
  }
  return theme;
}

}  // namespace runthemes
