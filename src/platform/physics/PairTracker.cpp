/*
 * Turns the raw pair reports of one physics step into a list of pairs and the changes since the
 * step before. Reports pile up in current_ after begin(); finish() sorts and folds them by key,
 * then merges them with committed_, which remove() may have thinned out in between.
 */
#include "platform/physics/PairTracker.h"

#include <algorithm>

namespace velmora {

PairRecord PairRecord::make(Collider& self, std::uint32_t selfSerial, Collider& other, std::uint32_t otherSerial,
                            Vec3 point, Vec3 normalTowardsSelf, float distance, float time, bool strong) {
  PairRecord r;
  const bool selfFirst = selfSerial < otherSerial;
  r.a = selfFirst ? &self : &other;
  r.b = selfFirst ? &other : &self;
  r.serialA = selfFirst ? selfSerial : otherSerial;
  r.serialB = selfFirst ? otherSerial : selfSerial;
  // The lower serial fills the high half, so either order of arguments gives one key: serials 7
  // and 3 give a = 3, b = 7, with the normal flipped.
  r.key = (std::uint64_t{r.serialA} << 32) | r.serialB;
  r.point = point;
  r.normal = selfFirst ? normalTowardsSelf : -normalTowardsSelf;
  r.distance = distance;
  r.time = time;
  r.strong = strong;
  return r;
}

void PairTracker::finish(std::vector<PairRecord>* entered, std::vector<PairRecord>* exited) {
  // Several manifold points, manifolds or sweeps may report one pair: fold them into one
  // record that met at the earliest strong time and carries the deepest point.
  std::sort(current_.begin(), current_.end(), [](const PairRecord& x, const PairRecord& y) {
    if (x.key != y.key) return x.key < y.key;
    if (x.strong != y.strong) return x.strong;
    if (x.time != y.time) return x.time < y.time;
    return x.distance < y.distance;
  });
  size_t out = 0;
  for (size_t i = 0; i < current_.size();) {
    PairRecord merged = current_[i];
    size_t j = i + 1;
    for (; j < current_.size() && current_[j].key == merged.key; ++j) {
      const PairRecord& r = current_[j];
      if (r.distance < merged.distance) {
        merged.distance = r.distance;
        merged.point = r.point;
        merged.normal = r.normal;
      }
    }
    // out never passes i, so this overwrites only records already read.
    current_[out++] = merged;
    i = j;
  }
  current_.resize(out);

  next_.clear();
  size_t i = 0, j = 0;
  while (i < committed_.size() || j < current_.size()) {
    // Both lists ascend with unique keys, so the smaller key is missing from the other list. With
    // 2, 5 committed and 5, 9 current, 2 exits, 5 stays and a strong 9 enters.
    if (j == current_.size() || (i < committed_.size() && committed_[i].key < current_[j].key)) {
      // The exit record carries the point and distance of the last step that kept the pair.
      if (exited) exited->push_back(committed_[i]);
      ++i;
    } else if (i == committed_.size() || current_[j].key < committed_[i].key) {
      if (current_[j].strong) {
        if (entered) entered->push_back(current_[j]);
        next_.push_back(current_[j]);
      }
      ++j;
    } else {
      next_.push_back(current_[j]);
      ++i;
      ++j;
    }
  }
  committed_.swap(next_);
}

void PairTracker::remove(std::uint32_t serial, std::vector<PairRecord>* removed) {
  // Erasing keeps the rest in key order, which the merge in finish() relies on.
  std::erase_if(committed_, [&](const PairRecord& r) {
    if (r.serialA != serial && r.serialB != serial) return false;
    if (removed) removed->push_back(r);
    return true;
  });
}

}  // namespace velmora
