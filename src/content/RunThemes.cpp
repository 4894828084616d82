#include "content/RunThemes.h"

#include "content/RunLayout.h"
#include "content/TrackPieces.h"
#include "platform/engine/Engine.h"

#include <string>

namespace runthemes {

using namespace runlayout;

namespace {
// The fields beyond the track: wide enough to reach the fog on either side, their top just
// under the track's lowest point.
constexpr float kFieldWidth = 600;
constexpr float kFieldThickness = 0.2f;
constexpr float kFieldY = kSurfaceY - kGroundRise - kFieldThickness / 2;
}  // namespace

velmora::SceneObject& themeRoot(velmora::Engine& e, velmora::Transform& segment, std::string_view name) {
  return trackpieces::object(e, name, segment, {0, 0, 0});
}

void sideGround(velmora::Engine& e, velmora::Transform& theme, float zStart, float zEnd, std::string_view material) {
  trackpieces::ground(e, theme, "GroundLeft", kCausewayHalfWidth, kTrackHalfWidth, zStart, zEnd, material);
  trackpieces::ground(e, theme, "GroundRight", -kTrackHalfWidth, -kCausewayHalfWidth, zStart, zEnd, material);
  // The land beyond the track is only to be seen: it has no collider, so a runner who
  // leaves the track falls as before.
  const std::string field = std::string(material) + "Field";
  for (float side : {1.0f, -1.0f}) {
    velmora::SceneObject& land =
        trackpieces::object(e, side > 0 ? "FieldLeft" : "FieldRight", theme,
                            {side * (kTrackHalfWidth + kFieldWidth / 2), kFieldY, (zStart + zEnd) / 2}, field);
    land.transform().setLocalScale({kFieldWidth, kFieldThickness, zEnd - zStart});
  }
}

velmora::SceneObject& buildSegment(velmora::Engine& e, std::string_view name, float z, Tracks& tracks) {
  velmora::SceneObject& segment = e.createObject(std::string(name));
  segment.transform().setPosition({0, 0, z});
  velmora::Transform& t = segment.transform();
  // The causeway is the segment's own: a bare segment (no theme) still carries the centre.
  trackpieces::ground(e, t, "Causeway", -kCausewayHalfWidth, kCausewayHalfWidth, -kGroundLeadIn, kSegmentLength,
                      "causeway");
  velmora::SceneObject* themes[Tracks::kThemeCount] = {&buildMeadow(e, t), &buildDesert(e, t), &buildRiver(e, t),
                                                       &buildSnow(e, t), &buildQuarry(e, t)};
  for (int i = 0; i < Tracks::kThemeCount; ++i) {
    // Themes start switched off, so none of their colliders enters the physics world
    // until the track loop shows it.
    themes[i]->setActive(false);
    tracks.themes[static_cast<size_t>(i)] = themes[i];
  }
  return segment;
}

}  // namespace runthemes
