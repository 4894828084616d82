#include "app/TrackScan.h"

#include "content/RunLayout.h"
#include "core/ObjectNames.h"
#include "core/Tags.h"
#include "platform/engine/Engine.h"
#include "platform/engine/objects/SceneObject.h"
#include "platform/engine/objects/Transform.h"
#include "platform/physics/Collider.h"
#include "run/LoopTrackCs.h"
#include "run/MovingObstacle.h"
#include "run/Obstacle.h"
#include "run/jumpingObject.h"
#include "run/pingPong2.h"
#include "run/pingPongMove.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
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
// Pieces longer than this (the ground under a whole stretch) are few and looked at in
// every look; the order holds the rest, and the longest of them sets how far before the
// stretch the look starts in it.
constexpr float kLongHalf = 40;
// More items to read again than this share of them (a segment moved ahead) are put back
// in order in one merge rather than one by one.
constexpr size_t kMergeShare = 16;

bool sameBits(Vec3 a, Vec3 b) { return std::memcmp(&a, &b, sizeof a) == 0; }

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

// Whether the item's box, with its centre at `centre`, reaches into [zFrom, zTo].
bool reaches(const TrackScan::Item& item, Vec3 centre, float zFrom, float zTo) {
  return !(centre.z + item.half.z < zFrom || centre.z - item.half.z > zTo);
}

// An item whose box reaches into [zFrom, zTo] with its centre at `centre` is seen this
// frame: its velocity, encounters and last sighting are brought up to date. False for an
// item outside the stretch, which is left as it was.
bool seeItem(TrackScan::Item& item, Vec3 centre, float zFrom, float zTo, float dt, std::uint64_t frame) {
  if (!reaches(item, centre, zFrom, zTo)) return false;
  const Vec3 moved = centre - item.centre;
  const bool followed = item.seenFrame + 1 == frame && std::abs(moved.x) + std::abs(moved.z) < kTeleport;
  if (!followed) ++item.encounter;
  if (item.moves) item.velocity = followed && dt > 0 ? moved / dt : Vec3{0, 0, 0};
  item.centre = centre;
  item.seenFrame = frame;
  return true;
}

void sortNearestFirst(std::vector<TrackScan::Item*>& items) {
  std::sort(items.begin(), items.end(),
            [](const TrackScan::Item* a, const TrackScan::Item* b) { return a->centre.z < b->centre.z; });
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
  places_.clear();
  order_.clear();
  loose_.clear();
  stale_.clear();
  unwatched_.clear();
  reach_.clear();
  reachTable_.clear();
  restructured_ = false;
  reference_.clear();
  referenceNear_.clear();
}

TrackScan::~TrackScan() {
  if (engine_) engine_->removeModule(this);
}

void TrackScan::scan(LoopTrackCs& loop) {
  clear();
  if (Engine& engine = loop.engine(); engine_ != &engine) {
    if (engine_) engine_->removeModule(this);
    engine_ = &engine;
    engine.addModule(this);
  }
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
  // Room for every item in each list, so that no frame has to grow one.
  places_.resize(items_.size());
  for (auto* list : {&stale_, &unwatched_, &candidates_, &loose_}) list->reserve(items_.size());
  order_.reserve(items_.size());
  orderScratch_.reserve(items_.size());
  for (std::uint32_t g = 0; g < groups_.size(); ++g)
    for (size_t i = groups_[g].begin; i < groups_[g].end; ++i) places_[i].group = g;
  groupOn_.assign(groups_.size(), 0);
  workOutReach();
  // Nothing is in order yet: the first look reads every item and sorts them all.
  markAllStale();
  if (checking_) reference_ = items_;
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

std::uint8_t TrackScan::traitsOfType(const Component& c) {
  const std::type_info* type = &typeid(c);
  for (const auto& [known, traits] : traitsByType_)
    if (known == type) return traits;
  std::uint8_t traits = 0;
  if (dynamic_cast<const Collider*>(&c)) traits |= kCollides;
  if (dynamic_cast<const jumpingObject*>(&c)) traits |= kLeaps;
  if (dynamic_cast<const MovingObstacle*>(&c) || dynamic_cast<const pingPongMove*>(&c) ||
      dynamic_cast<const pingPong2*>(&c) || dynamic_cast<const Obstacle*>(&c))
    traits |= kMoves;
  if (dynamic_cast<const pingPong2*>(&c)) traits |= kBobs;
  traitsByType_.emplace_back(type, traits);
  return traits;
}

std::uint8_t TrackScan::traitsOf(const SceneObject& o, const Collider** collider) {
  std::uint8_t traits = 0;
  for (const auto& c : o.components()) {
    if (c->destroyed()) continue;
    const std::uint8_t own = traitsOfType(*c);
    // The first live collider is the one whose box counts.
    if (collider && (own & kCollides) && !(traits & kCollides)) *collider = dynamic_cast<const Collider*>(c.get());
    traits |= own;
  }
  return traits;
}

// The check's reference: each question asked of the object itself, as the scan asked
// before it kept the answers by type.
void TrackScan::compareWithCasts(const SceneObject& o, const Collider* collider, std::uint8_t traits) {
  const Transform* parent = o.transform().parent();
  const bool leaps = o.getComponent<jumpingObject>() || (parent && parent->sceneObject().getComponent<jumpingObject>());
  const bool moves = o.getComponent<MovingObstacle>() || o.getComponent<pingPongMove>() ||
                     o.getComponent<pingPong2>() || o.getComponent<Obstacle>();
  const bool bobs = o.getComponent<pingPong2>();
  const bool kept =
      collider == o.getComponent<Collider>() && ((traits & kMoves) != 0) == moves && ((traits & kBobs) != 0) == bobs;
  const bool keptLeaps = ((traits & kLeaps) || (parent && (traitsOf(parent->sceneObject()) & kLeaps))) == leaps;
  if ((!kept || !keptLeaps) && firstDifference_.empty())
    firstDifference_ = fmt::format("scan: '{}' (collider {}, moves {}, bobs {}, leaps {} by the casts)", o.name(),
                                   o.getComponent<Collider>() != nullptr, moves, bobs, leaps);
}

void TrackScan::addItem(SceneObject& o) {
  const auto kind = kindOf(o);
  if (!kind) return;
  const Collider* collider = nullptr;
  const std::uint8_t traits = traitsOf(o, &collider);
  if (checking_) compareWithCasts(o, collider, traits);
  if (!collider) return;
  const Bounds box = collider->bounds();
  Item item;
  item.object = &o;
  item.index = static_cast<std::uint32_t>(items_.size());
  item.kind = *kind;
  item.offset = box.center - o.transform().position();
  item.half = box.extents;
  item.centre = box.center;
  // An animal leaps by itself or carried by the one that does.
  const Transform* parent = o.transform().parent();
  item.leaps = (traits & kLeaps) || (parent && (traitsOf(parent->sceneObject()) & kLeaps));
  item.moves = item.leaps || (traits & kMoves);
  // A bobbing boulder or a leaping animal changes height: it is gone round, never over.
  const bool changesHeight = item.leaps || (traits & kBobs);
  item.jumpable = *kind == Kind::Hazard && !changesHeight && box.max().y - runlayout::kSurfaceY <= kJumpableTop;
  items_.push_back(std::move(item));
}

// ---- keeping the places ---------------------------------------------------------------

void TrackScan::workOutReach() {
  reach_.clear();
  reachTable_.assign(std::bit_ceil(std::max<size_t>(64, 4 * items_.size())), 0);
  reachShift_ = 64 - std::countr_zero(reachTable_.size());
  const size_t mask = reachTable_.size() - 1;
  for (std::uint32_t i = 0; i < items_.size(); ++i) {
    const SceneObject* o = items_[i].object.get();
    if (!o) continue;
    places_[i].parent = o->transform().parent();
    for (const Transform* t = &o->transform(); t; t = t->parent()) {
      size_t slot = reachSlot(*t);
      while (reachTable_[slot] != 0 && reach_[reachTable_[slot] - 1].transform != t) slot = (slot + 1) & mask;
      if (reachTable_[slot] == 0) {
        reach_.push_back({t, i, i + 1});
        reachTable_[slot] = static_cast<std::uint32_t>(reach_.size());
      } else {
        reach_[reachTable_[slot] - 1].end = i + 1;
      }
    }
  }
}

// Fibonacci hashing: the high bits of the product, which every bit of the address stirs.
size_t TrackScan::reachSlot(const Transform& t) const {
  return static_cast<size_t>((static_cast<std::uint64_t>(std::bit_cast<std::uintptr_t>(&t)) * 0x9e3779b97f4a7c15ull) >>
                             reachShift_);
}

const TrackScan::Reach* TrackScan::reachOf(const Transform& t) const {
  if (reachTable_.empty()) return nullptr;
  const size_t mask = reachTable_.size() - 1;
  size_t slot = reachSlot(t);
  while (reachTable_[slot] != 0) {
    const Reach& r = reach_[reachTable_[slot] - 1];
    if (r.transform == &t) return &r;
    slot = (slot + 1) & mask;
  }
  return nullptr;
}

void TrackScan::transformChanged(Transform& changed, unsigned what) {
  const Reach* r = reachOf(changed);
  if (!r) return;
  if (what & kChangedParent) restructured_ = true;
  markStale(r->begin, r->end);
}

void TrackScan::observationMayHaveChanged(SceneObject& object) {
  if (const Reach* r = reachOf(object.transform())) markStale(r->begin, r->end);
}

void TrackScan::markStale(std::uint32_t begin, std::uint32_t end) {
  for (std::uint32_t i = begin; i < end; ++i) {
    if (places_[i].stale) continue;
    places_[i].stale = true;
    stale_.push_back(i);
  }
}

void TrackScan::markAllStale() { markStale(0, static_cast<std::uint32_t>(items_.size())); }

void TrackScan::read(std::uint32_t index) {
  Place& p = places_[index];
  p.stale = false;
  const Item& item = items_[index];
  const SceneObject* o = item.object.get();
  if (!o) return;  // gone with its scene: never in view again
  const Transform& t = o->transform();
  if (t.parent() != p.parent) restructured_ = true;
  p.centre = t.position() + item.offset;
  if (o->activeInHierarchy() && !t.observed()) unwatched_.push_back(index);
}

// Moves the item's key from where its last place put it to where its new one does.
void TrackScan::place(std::uint32_t index, float oldZ, bool wasSorted) {
  Place& p = places_[index];
  const bool sorts = !std::isnan(p.centre.z) && items_[index].half.z <= kLongHalf;
  const Key now{p.group, p.centre.z, index};
  if (wasSorted && sorts) {
    const Key before{p.group, oldZ, index};
    if (before.z == now.z) return;
    auto from = std::lower_bound(order_.begin(), order_.end(), before);
    if (now < before) {
      auto to = std::lower_bound(order_.begin(), from, now);
      std::rotate(to, from, from + 1);
      *to = now;
    } else {
      auto to = std::lower_bound(from + 1, order_.end(), now);
      std::rotate(from, from + 1, to);
      *(to - 1) = now;
    }
  } else if (wasSorted) {
    order_.erase(std::lower_bound(order_.begin(), order_.end(), Key{p.group, oldZ, index}));
    loose_.push_back(index);
    p.sorted = false;
  } else if (sorts) {
    std::erase(loose_, index);
    order_.insert(std::lower_bound(order_.begin(), order_.end(), now), now);
    maxSortedHalf_ = std::max(maxSortedHalf_, items_[index].half.z);
    p.sorted = true;
  }
}

void TrackScan::refresh() {
  for (std::uint32_t i : unwatched_) markStale(i, i + 1);
  unwatched_.clear();
  if (restructured_) {
    restructured_ = false;
    workOutReach();
    markAllStale();
  }
  if (stale_.empty()) return;
  if (stale_.size() * kMergeShare < order_.size()) {
    for (std::uint32_t i : stale_) {
      const float oldZ = places_[i].centre.z;
      read(i);
      place(i, oldZ, places_[i].sorted);
    }
  } else {
    // Many at once: the keys of those read again are taken out, sorted among themselves
    // and merged back.
    std::erase_if(order_, [&](const Key& k) { return places_[k.index].stale; });
    const size_t kept = order_.size();
    bool looseChanged = false;
    for (std::uint32_t i : stale_) {
      const bool wasSorted = places_[i].sorted;
      read(i);
      Place& p = places_[i];
      p.sorted = !std::isnan(p.centre.z) && items_[i].half.z <= kLongHalf;
      if (p.sorted) {
        order_.push_back({p.group, p.centre.z, i});
        maxSortedHalf_ = std::max(maxSortedHalf_, items_[i].half.z);
      }
      looseChanged = looseChanged || p.sorted != wasSorted;
    }
    std::sort(order_.begin() + static_cast<std::ptrdiff_t>(kept), order_.end());
    orderScratch_.clear();
    std::merge(order_.begin(), order_.begin() + static_cast<std::ptrdiff_t>(kept),
               order_.begin() + static_cast<std::ptrdiff_t>(kept), order_.end(), std::back_inserter(orderScratch_));
    order_.swap(orderScratch_);
    if (looseChanged) {
      loose_.clear();
      for (std::uint32_t i = 0; i < items_.size(); ++i)
        if (!places_[i].sorted) loose_.push_back(i);
    }
  }
  stale_.clear();
}

// ---- the look --------------------------------------------------------------------------

const std::vector<TrackScan::Item*>& TrackScan::look(float zFrom, float zTo, float dt, std::uint64_t frame) {
  near_.clear();
  if (!loop_) return near_;
  refresh();
  // The items whose centre lies within their longest half of the stretch, with room for
  // the rounding of the sums the test below makes.
  const float room = maxSortedHalf_ + 1 + 1e-4f * (std::abs(zFrom) + std::abs(zTo));
  // Each group's root is asked once a look, not once for every item of it met below.
  for (size_t g = 0; g < groups_.size(); ++g) groupOn_[g] = groups_[g].root && groups_[g].root->activeInHierarchy();
  candidates_.clear();
  if (std::isnan(zFrom) || std::isnan(zTo)) {
    // No stretch to look for in the order (every test below passes): all of them.
    for (std::uint32_t i = 0; i < items_.size(); ++i) candidates_.push_back(i);
  } else {
    // The groups of the themes switched off are passed by as a whole.
    for (std::uint32_t g = 0; g < groups_.size(); ++g) {
      if (!groupOn_[g]) continue;
      for (auto k = std::lower_bound(order_.begin(), order_.end(), Key{g, zFrom - room, 0});
           k != order_.end() && k->group == g && k->z <= zTo + room; ++k)
        candidates_.push_back(k->index);
    }
    // Of the long pieces (a few dozen), only those reaching into the stretch are kept.
    for (std::uint32_t i : loose_)
      if (groupOn_[places_[i].group] && reaches(items_[i], places_[i].centre, zFrom, zTo)) candidates_.push_back(i);
  }
  // In the order of the scan, as a walk over every item meets them: the sort below keeps
  // no order among equals, so it must be given the same sequence to give the same answer.
  std::sort(candidates_.begin(), candidates_.end());
  for (std::uint32_t i : candidates_) {
    if (!groupOn_[places_[i].group]) continue;
    Item& item = items_[i];
    // Where the item is was read already; whether its object is active is asked of the
    // object, far off in memory, so only of those in the stretch.
    if (!reaches(item, places_[i].centre, zFrom, zTo)) continue;
    const SceneObject* o = item.object.get();
    if (!o || !o->activeInHierarchy()) continue;
    if (seeItem(item, places_[i].centre, zFrom, zTo, dt, frame)) near_.push_back(&item);
  }
  sortNearestFirst(near_);
  if (checking_) compareWithWalk(zFrom, zTo, dt, frame);
  return near_;
}

void TrackScan::walkAll(std::vector<Item>& items, float zFrom, float zTo, float dt, std::uint64_t frame,
                        std::vector<Item*>& out) const {
  out.clear();
  for (const Group& g : groups_) {
    if (!g.root || !g.root->activeInHierarchy()) continue;
    for (size_t i = g.begin; i < g.end; ++i) {
      Item& item = items[i];
      const SceneObject* o = item.object.get();
      if (!o || !o->activeInHierarchy()) continue;
      if (seeItem(item, o->transform().position() + item.offset, zFrom, zTo, dt, frame)) out.push_back(&item);
    }
  }
  sortNearestFirst(out);
}

void TrackScan::compareWithWalk(float zFrom, float zTo, float dt, std::uint64_t frame) {
  if (reference_.size() != items_.size()) return;
  walkAll(reference_, zFrom, zTo, dt, frame, referenceNear_);
  ++looksChecked_;
  if (!firstDifference_.empty()) return;
  auto differ = [&](size_t at, const char* what) {
    firstDifference_ = fmt::format("frame {}, stretch [{}, {}], place {} of {} (walk {}): {}", frame, zFrom, zTo, at,
                                   near_.size(), referenceNear_.size(), what);
  };
  for (size_t k = 0; k < std::max(near_.size(), referenceNear_.size()); ++k) {
    if (k >= near_.size() || k >= referenceNear_.size()) return differ(k, "one answer is shorter");
    const Item& a = *near_[k];
    const Item& b = *referenceNear_[k];
    if (a.index != b.index) return differ(k, fmt::format("item {} against {}", a.index, b.index).c_str());
    if (!sameBits(a.centre, b.centre) || !sameBits(a.velocity, b.velocity) || a.encounter != b.encounter ||
        a.seenFrame != b.seenFrame)
      return differ(k, fmt::format("item {}: centre z {} against {}, encounter {} against {}", a.index, a.centre.z,
                                   b.centre.z, a.encounter, b.encounter)
                           .c_str());
  }
}

}  // namespace velmora::cli
