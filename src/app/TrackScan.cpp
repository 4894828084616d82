#include "app/TrackScan.h"

#include "content/RunLayout.h"
#include "core/ObjectNames.h"
#include "core/Tags.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/physics/Collider.h"
#include "run/LoopTrackCs.h"
#include "run/MovingObstacle.h"
#include "run/Obstacle.h"
#include "run/jumpingObject.h"
#include "run/pingPong2.h"
#include "run/pingPongMove.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string_view>

namespace velmora::cli {

namespace {

// Anything whose top stays this close to the running surface can be jumped: the jump
// clears 11.25 at its height, and the tallest low hazards (rocks, walkers) stand 6.6.
constexpr float kJumpableTop = 7.5f;
// A move this long in one frame is a jump to a new place (a recycled obstacle, a leaping
// animal put back), not a speed.
constexpr float kTeleport = 5;
// Room for the two segments' themes and their coins.
constexpr size_t kExpectedItems = 8192;
constexpr size_t kExpectedNear = 1024;
constexpr size_t kPrefetchAhead = 6;

std::optional<TrackScan::Kind> kindOf(const SceneObject& o) {
  using K = TrackScan::Kind;
  const std::string& tag = o.tag();
  if (tag == Tags::Ground) return K::Ground;
  if (tag == Tags::Obstacle || tag == Tags::ObstacleNew || tag == Tags::SlideObstacle) return K::Hazard;
  // The crate walls are solid and untagged: the runner dies on the contact.
  if (o.name() == ObjectNames::Box005) return K::Hazard;
  if (tag == Tags::Coin) return K::Coin;
  if (tag == Tags::lifeKey) return K::LifeKey;
  if (tag == Tags::powerKey) return K::PowerKey;
  if (tag == Tags::Magnet) return K::Magnet;
  if (tag == Tags::Key) return K::Key;
  return std::nullopt;
}

bool leaps(const SceneObject& o) {
  const Transform* parent = o.transform().parent();
  return o.getComponent<jumpingObject>() || (parent && parent->sceneObject().getComponent<jumpingObject>());
}

}  // namespace

TrackScan::TrackScan() {
  items_.reserve(kExpectedItems);
  groups_.reserve(2 + 2 * Tracks::kThemeCount);
  near_.reserve(kExpectedNear);
}

bool TrackScan::scanned(const LoopTrackCs* loop) const { return loop && loop_.get() == loop; }

void TrackScan::clear() {
  loop_ = nullptr;
  items_.clear();
  groups_.clear();
  near_.clear();
}

void TrackScan::scan(LoopTrackCs& loop) {
  clear();
  loop_ = &loop;
  for (const Ref<SceneObject>& segment : loop.TrackGroup2) {
    if (!segment) continue;
    const size_t begin = items_.size();
    gather(segment->transform(), true, loop);
    closeGroup(*segment, begin);
  }
  for (const Tracks* tracks : {&loop.track1, &loop.track2})
    for (const Ref<SceneObject>& theme : tracks->themes) {
      if (!theme) continue;
      const size_t begin = items_.size();
      gather(theme->transform(), false, loop);
      closeGroup(*theme, begin);
    }
}

void TrackScan::closeGroup(SceneObject& root, size_t begin) {
  if (items_.size() > begin) groups_.push_back({&root, begin, items_.size()});
}

// The segment's own pieces (its causeway) form one group, each theme below it another.
void TrackScan::gather(Transform& t, bool skipThemes, const LoopTrackCs& loop) {
  for (Transform* child : t.children()) {
    SceneObject& o = child->sceneObject();
    if (skipThemes) {
      bool isTheme = false;
      for (const Tracks* tracks : {&loop.track1, &loop.track2})
        for (const Ref<SceneObject>& theme : tracks->themes) isTheme = isTheme || theme.get() == &o;
      if (isTheme) continue;
    }
    addItem(o);
    gather(*child, false, loop);
  }
}

void TrackScan::addItem(SceneObject& o) {
  const auto kind = kindOf(o);
  if (!kind) return;
  const Collider* collider = o.getComponent<Collider>();
  if (!collider) return;
  const Bounds box = collider->bounds();
  Item item;
  item.object = &o;
  item.index = static_cast<std::uint32_t>(items_.size());
  item.kind = *kind;
  item.offset = box.center - o.transform().position();
  item.half = box.extents;
  item.centre = box.center;
  item.leaps = leaps(o);
  item.moves = item.leaps || o.getComponent<MovingObstacle>() || o.getComponent<pingPongMove>() ||
               o.getComponent<pingPong2>() || o.getComponent<Obstacle>();
  // A bobbing boulder or a leaping animal changes height: it is gone round, never over.
  const bool changesHeight = item.leaps || o.getComponent<pingPong2>();
  item.jumpable = *kind == Kind::Hazard && !changesHeight && box.max().y - runlayout::kSurfaceY <= kJumpableTop;
  items_.push_back(std::move(item));
}

const std::vector<TrackScan::Item*>& TrackScan::look(float zFrom, float zTo, float dt, std::uint64_t frame) {
  near_.clear();
  if (!loop_) return near_;
  for (const Group& g : groups_) {
    if (!g.root || !g.root->activeInHierarchy()) continue;
    for (size_t i = g.begin; i < g.end; ++i) {
      // The items' objects and transforms lie all over the heap and the walk waits on
      // memory: those of an item a few places ahead are asked for early.
      if (i + kPrefetchAhead < g.end) {
        if (const SceneObject* ahead = items_[i + kPrefetchAhead].object.get()) {
          __builtin_prefetch(ahead);
          ahead->transform().prefetchPosition();
        }
      }
      Item& item = items_[i];
      const SceneObject* o = item.object.get();
      if (!o || !o->activeInHierarchy()) continue;
      const Vec3 centre = o->transform().position() + item.offset;
      if (centre.z + item.half.z < zFrom || centre.z - item.half.z > zTo) continue;
      const Vec3 moved = centre - item.centre;
      const bool followed = item.seenFrame + 1 == frame && std::abs(moved.x) + std::abs(moved.z) < kTeleport;
      if (!followed) ++item.encounter;
      if (item.moves) item.velocity = followed && dt > 0 ? moved / dt : Vec3{0, 0, 0};
      item.centre = centre;
      item.seenFrame = frame;
      near_.push_back(&item);
    }
  }
  std::sort(near_.begin(), near_.end(), [](const Item* a, const Item* b) { return a->centre.z < b->centre.z; });
  return near_;
}

}  // namespace velmora::cli
