#pragma once

#include "platform/engine/base/Math.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velmora {

class Collider;

// One pair of colliders seen in one physics step. `a` is the collider that entered the
// world first, so the key and with it the order of events is the same in every run.
struct PairRecord {
  std::uint64_t key = 0;
  Collider* a = nullptr;
  Collider* b = nullptr;
  std::uint32_t serialA = 0;
  std::uint32_t serialB = 0;
  float time = 0;      // share of the step's motion at which the pair met (continuous sweeps)
  float distance = 0;  // of the deepest point seen; negative when overlapping
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 1, 0};  // from b towards a
  bool strong = false;   // overlapping (triggers) or touching (contacts), not merely near
  int kind = 0;          // when queued for delivery: see PhysicsWorld's event kinds

  // `normalTowardsSelf` points from `other` towards `self`.
  static PairRecord make(Collider& self, std::uint32_t selfSerial, Collider& other, std::uint32_t otherSerial,
                         Vec3 point, Vec3 normalTowardsSelf, float distance, float time, bool strong);
};

// The pairs that overlapped (or touched) at the last step, and what changed since. Pairs
// are added as they are found during a step; finish() sorts them into entered, kept and
// left. A pair that is not yet known needs a strong record to be entered; a known one is
// kept by any record, which keeps resting contacts from flickering.
class PairTracker {
 public:
  void reserve(size_t pairs) {
    committed_.reserve(pairs);
    current_.reserve(pairs * 4);  // several points per pair
    next_.reserve(pairs);
  }
  void begin() { current_.clear(); }
  void add(const PairRecord& r) { current_.push_back(r); }
  // Appends the new pairs to `entered` and the lost ones to `exited` (either may be null);
  // pairs() then holds every pair of this step.
  void finish(std::vector<PairRecord>* entered, std::vector<PairRecord>* exited);
  // Forgets every pair of the collider with that serial, appending them to `removed`.
  void remove(std::uint32_t serial, std::vector<PairRecord>* removed);
  const std::vector<PairRecord>& pairs() const { return committed_; }

 private:
  std::vector<PairRecord> committed_;  // sorted by key
  std::vector<PairRecord> current_;
  std::vector<PairRecord> next_;
};

}  // namespace velmora
