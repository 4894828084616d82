#pragma once

#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"

#include <cstdint>
#include <vector>

namespace velmora {
class SceneObject;
class Transform;
}  // namespace velmora

class LoopTrackCs;

namespace velmora::cli {

// What lies on the track of one game scene: the ground pieces, the hazards and the
// pickups of both segments and all their themes, gathered once when the scene's track
// loop is up (the segments and their content are built with the scene and only move or
// switch on and off afterwards). Each frame `look` brings the items of the switched-on
// themes that lie in a stretch of track up to date, without touching the heap.
class TrackScan {
 public:
  enum class Kind : std::uint8_t { Ground, Hazard, Coin, LifeKey, PowerKey, Magnet, Key };

  struct Item {
    Ref<SceneObject> object;
    Kind kind = Kind::Hazard;
    bool jumpable = false;  // low enough to jump over, and stays on the ground
    bool moves = false;     // changes place on its own (walks, swings, bobs, leaps, recycles)
    bool leaps = false;     // flies across the track under gravity
    Vec3 offset{0, 0, 0};   // centre of its box from the object's origin
    Vec3 half{0, 0, 0};     // half the size of its box
    // Where the box centre is and how fast it moved, as of the last look that saw it.
    Vec3 centre{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    std::uint64_t seenFrame = 0;
    std::uint32_t index = 0;      // its place in the scan, the same in every play
    std::uint32_t encounter = 0;  // how often it has come into view (recycled hazards come back)
  };

  TrackScan();

  // Gathers the items of the loop's segments. Calling it again for another loop (a new
  // game scene) reuses the storage of the last scan.
  void scan(LoopTrackCs& loop);
  bool scanned(const LoopTrackCs* loop) const;
  void clear();

  // The items whose box reaches into [zFrom, zTo], of the themes switched on, with their
  // centres and velocities as of now, nearest first. `dt` is the frame's length.
  const std::vector<Item*>& look(float zFrom, float zTo, float dt, std::uint64_t frame);

  size_t itemCount() const { return items_.size(); }

 private:
  struct Group {
    Ref<SceneObject> root;  // a theme, or a segment for the pieces it carries itself
    size_t begin = 0;
    size_t end = 0;
  };

  void gather(Transform& t, bool skipThemes, const LoopTrackCs& loop);
  void addItem(SceneObject& o);
  void closeGroup(SceneObject& root, size_t begin);

  Ref<LoopTrackCs> loop_;
  std::vector<Item> items_;
  std::vector<Group> groups_;
  std::vector<Item*> near_;
};

}  // namespace velmora::cli
