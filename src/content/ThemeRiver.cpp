// Theme 2, the river: green banks with a ford the runner splashes through, fish leaping
// across it, and a chasm where only the causeway bridges the gap: a runner steered onto
// the outer lanes there falls off the track. Wood volumes keep the travelling obstacles
// out of the water and the chasm; coin sets that start in the water walk out of it.
#include "content/RunLayout.h"
#include "content/RunThemes.h"
#include "content/TrackPieces.h"
#include "core/Tags.h"
#include "platform/engine/Engine.h"

namespace runthemes {

using namespace runlayout;
using namespace trackpieces;

namespace {
constexpr float kFordZ = 1200;
constexpr float kFordLength = 200;
constexpr float kChasmZ = 2300;
constexpr float kChasmLength = 300;
constexpr float kWoodMargin = 20;
constexpr float kReedSpacing = 250;
}  // namespace

velmora::SceneObject& buildRiver(velmora::Engine& e, velmora::Transform& segment) {
  velmora::SceneObject& theme = themeRoot(e, segment, "River");
  velmora::Transform& t = theme.transform();
  sideGround(e, t, -kGroundLeadIn, kChasmZ, "riverbank");
  sideGround(e, t, kChasmZ + kChasmLength, kSegmentLength, "riverbank");
  scenery(e, t, "Bridge", kChasmZ + kChasmLength / 2, 0, {2 * kCausewayHalfWidth, 1, kChasmLength}, "planks");

  for (float z = 0; z < kSegmentLength; z += kReedSpacing) {
    scenery(e, t, "Reeds", z, 36, {4, 6, 30}, "reed");
    scenery(e, t, "Willow", z + kReedSpacing / 2, -40, {8, 20, 8}, "willow");
  }

  // The ford, its leaping fish, and the wood that keeps obstacles out of the water.
  water(e, t, kFordZ, kFordLength);
  volume(e, t, Tags::Wood, kFordZ - kWoodMargin, kFordLength + 2 * kWoodMargin);
  jumpingAnimal(e, t, kFordZ + 50, true, 4);
  jumpingAnimal(e, t, kFordZ + 130, false, 3);
  coinSet(e, t, kFordZ + 40, CoinPattern::Line, 1, 4, true);
  coinSet(e, t, kFordZ + 120, CoinPattern::Line, 0, 4, true);

  // The chasm: coins tempt the runner onto the outer lanes, where there is no track.
  volume(e, t, Tags::Wood, kChasmZ - kWoodMargin, kChasmLength + 2 * kWoodMargin);
  coinSet(e, t, kChasmZ + 40, CoinPattern::Line, 0, 8);
  coinSet(e, t, kChasmZ + 60, CoinPattern::Line, 2, 8);
  coinSet(e, t, kChasmZ + 80, CoinPattern::Line, 1, 4);

  const float stretches[][2] = {
      {600, kFordZ - 60}, {kFordZ + kFordLength + 60, kChasmZ - 60}, {kChasmZ + kChasmLength + 60, kContentEnd}};
  int round = 0;
  for (const auto& s : stretches) {
    for (float z = s[0]; z + 200 <= s[1]; z += 200, ++round) {
      const int lane = (round * 2 + 1) % 3;
      const int next = (lane + 1) % 3;
      coinSet(e, t, z, round % 2 ? CoinPattern::Zigzag : CoinPattern::Line, lane, 6, true);
      lowObstacle(e, t, z + 110, next, true, "driftwood");
      if (round % 3 == 1) rock(e, t, z + 170, lane, "mossRock");
      if (round % 4 == 2) pickup(e, t, Tags::lifeKey, z + 150, (lane + 2) % 3);
      if (round % 5 == 3) {
        // A booster left inside a rock walks forward until it is clear.
        rock(e, t, z + 180, next, "mossRock");
        pickup(e, t, Tags::Booster, z + 180, next);
      }
    }
  }
  return theme;
}

}  // namespace runthemes
