#pragma once

#include "platform/engine/EngineModule.h"
#include "platform/engine/base/Math.h"
#include "platform/engine/base/Ref.h"

#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

namespace velmora {
class Collider;
class Component;
class Engine;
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
//
// The look touches only what lies in or near that stretch, so it costs the same on a
// track of any length: the scan keeps every item's box centre where it last read it, in
// order along the track, and reads it again only once the engine says the item may have
// moved. Every bot item has a collider, so the physics world observes its transform
// while it takes part, and the engine then reports each change of it or of a transform
// above it; an item that comes back (a coin put back, a theme switched on) is read
// afresh, and one that is active with nobody observing it is read at every look.
class TrackScan : public EngineModule {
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
  ~TrackScan() override;
  TrackScan(const TrackScan&) = delete;
  TrackScan& operator=(const TrackScan&) = delete;

  // Gathers the items of the loop's segments. Calling it again for another loop (a new
  // game scene) reuses the storage of the last scan.
  void scan(LoopTrackCs& loop);
  bool scanned(const LoopTrackCs* loop) const;
  void clear();

  // The items whose box reaches into [zFrom, zTo], of the themes switched on, with their
  // centres and velocities as of now, nearest first. `dt` is the frame's length.
  const std::vector<Item*>& look(float zFrom, float zTo, float dt, std::uint64_t frame);

  size_t itemCount() const { return items_.size(); }

  // For tests: from the next scan on, every look is also made by a walk over every item
  // of a copy of the scan, and the two answers compared to the bit; each object the scan
  // sorts has its components asked one by one as well, and compared with the answers
  // kept by type. The first difference is kept (empty while they agree).
  void checkEachLook(bool on) { checking_ = on; }
  std::uint64_t looksChecked() const { return looksChecked_; }
  const std::string& firstDifference() const { return firstDifference_; }

  // What the engine tells of moves and of items coming and going.
  bool observesTransforms() const override { return true; }
  void transformChanged(Transform& changed, unsigned what) override;
  void observationMayHaveChanged(SceneObject& object) override;

 private:
  struct Group {
    Ref<SceneObject> root;  // a theme, or a segment for the pieces it carries itself
    size_t begin = 0;
    size_t end = 0;
  };
  // Where an item's box centre is now, as its transform gave it at the last reading.
  struct Place {
    Vec3 centre{0, 0, 0};
    const Transform* parent = nullptr;  // as when the reach was worked out
    std::uint32_t group = 0;
    bool stale = false;   // may have moved since: in stale_, read again at the next look
    bool sorted = false;  // in order_ (else in loose_)
  };
  // An item in the order along the track: each group's items together, by centre z
  // within it, ties by index.
  struct Key {
    std::uint32_t group;
    float z;
    std::uint32_t index;
    bool operator<(const Key& o) const {
      return group != o.group ? group < o.group : (z < o.z || (z == o.z && index < o.index));
    }
  };
  // The items a transform carries: every item below it has its index in [begin, end)
  // (a few more may, which costs a needless reading at most).
  struct Reach {
    const Transform* transform = nullptr;
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
  };

  void gather(Transform& t, bool skipThemes, const LoopTrackCs& loop);
  void addItem(SceneObject& o);
  // What the scan asks of an object's components, one bit for each question: whether one
  // is a collider, leaps, moves on its own, or bobs up and down.
  enum Trait : std::uint8_t { kCollides = 1, kLeaps = 2, kMoves = 4, kBobs = 8 };
  // The traits of the object's live components together. A failed dynamic_cast walks the
  // type's bases comparing names, and a track holds thousands of objects made of a few
  // dozen component types, so each type is asked once and its answer kept.
  // `collider`, when given, gets the first live one.
  std::uint8_t traitsOf(const SceneObject& o, const Collider** collider = nullptr);
  std::uint8_t traitsOfType(const Component& c);
  void compareWithCasts(const SceneObject& o, const Collider* collider, std::uint8_t traits);
  void closeGroup(SceneObject& root, size_t begin);

  // The walk over every item, the way the scan looked before it kept an order: the
  // check's reference.
  void walkAll(std::vector<Item>& items, float zFrom, float zTo, float dt, std::uint64_t frame,
               std::vector<Item*>& out) const;
  void compareWithWalk(float zFrom, float zTo, float dt, std::uint64_t frame);

  void workOutReach();
  size_t reachSlot(const Transform& t) const;
  const Reach* reachOf(const Transform& t) const;
  void markStale(std::uint32_t begin, std::uint32_t end);
  void markAllStale();
  // Reads again what may have moved and puts it back in order.
  void refresh();
  void read(std::uint32_t index);
  void place(std::uint32_t index, float oldZ, bool wasSorted);

  Engine* engine_ = nullptr;  // the engine this scan is registered with
  Ref<LoopTrackCs> loop_;
  std::vector<Item> items_;
  std::vector<Group> groups_;
  std::vector<std::uint8_t> groupOn_;  // whether each group's root is active, as of this look
  std::vector<Item*> near_;

  std::vector<Place> places_;
  std::vector<Key> order_;                // the items of ordinary length, along the track
  std::vector<Key> orderScratch_;         // room for merging into order_
  std::vector<std::uint32_t> loose_;      // the rest (long pieces, no place to sort by): all looked at
  std::vector<std::uint32_t> stale_;      // to read at the next look
  std::vector<std::uint32_t> unwatched_;  // active with nobody to report their moves
  std::vector<std::uint32_t> candidates_;
  float maxSortedHalf_ = 0;  // the longest half length in order_
  std::vector<Reach> reach_;
  std::vector<std::uint32_t> reachTable_;  // open addressing into reach_ (index + 1; 0: empty)
  int reachShift_ = 64;
  bool restructured_ = false;  // an item or a transform above one changed parent
  // The traits of each component type met so far (a few dozen): kept from scan to scan.
  std::vector<std::pair<const std::type_info*, std::uint8_t>> traitsByType_;

  bool checking_ = false;
  std::vector<Item> reference_;
  std::vector<Item*> referenceNear_;
  std::uint64_t looksChecked_ = 0;
  std::string firstDifference_;
};

}  // namespace velmora::cli
