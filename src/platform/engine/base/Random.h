#pragma once

#include <cstdint>

namespace velmora {

// The one seeded random source of an App. The generator (xoshiro128**, seeded through
// splitmix64) and the range mapping are written out here, so a seed gives the same
// numbers on every platform and standard library.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) { setSeed(seed); }
  void setSeed(std::uint64_t seed);

  // An integer from minInclusive to maxExclusive; minInclusive when the range is empty.
  int range(int minInclusive, int maxExclusive);
  // A float from min to max, both ends included.
  float range(float minInclusive, float maxInclusive);
  // A float in [0, 1], both ends included.
  float value();
  std::uint32_t nextU32();

 private:
  std::uint32_t s_[4];
};

}  // namespace velmora
