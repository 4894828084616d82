#include "content/RunThemes.h"

#include "content/RunLayout.h"
#include "content/TrackPieces.h"
#include "platform/engine/Engine.h"

namespace runthemes {

using namespace runlayout;

velmora::SceneObject& themeRoot(velmora::Engine& e, velmora::Transform& segment, std::string_view name) {
  return trackpieces::object(e, name, segment, {0, 0, 0});
}

void sideGround(velmora::Engine& e, velmora::Transform& theme, float zStart, float zEnd, std::string_view material) {
  trackpieces::ground(e, theme, "GroundLeft", kCausewayHalfWidth, kTrackHalfWidth, zStart, zEnd, material);
  trackpieces::ground(e, theme, "GroundRight", -kTrackHalfWidth, -kCausewayHalfWidth, zStart, zEnd, material);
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
