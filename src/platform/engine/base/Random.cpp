/*
 * Expands a 64-bit seed into four words of state, and draws every integer and float from that one
 * stream. Each draw advances the state, so the order and number of calls decide later results.
 */
#include "platform/engine/base/Random.h"

namespace velmora {

namespace {
std::uint64_t splitmix64(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// k must be 1 to 31; 0 would shift by the full width, which is undefined.
std::uint32_t rotl(std::uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::setSeed(std::uint64_t seed) {
  std::uint64_t x = seed;
  const std::uint64_t a = splitmix64(x), b = splitmix64(x);
  s_[0] = static_cast<std::uint32_t>(a);
  s_[1] = static_cast<std::uint32_t>(a >> 32);
  s_[2] = static_cast<std::uint32_t>(b);
  s_[3] = static_cast<std::uint32_t>(b >> 32);
  // An all-zero state would produce zeros forever.
  if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

std::uint32_t Random::nextU32() {
  const std::uint32_t result = rotl(s_[1] * 5, 7) * 9;
  // Taken before s_[1] changes below; the order of these updates defines the sequence.
  const std::uint32_t t = s_[1] << 9;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 11);
  return result;
}

int Random::range(int minInclusive, int maxExclusive) {
  // An empty range uses up no draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Lemire's multiply-shift: unbiased enough for game draws and the same everywhere.
  const std::uint64_t r = (static_cast<std::uint64_t>(nextU32()) * span) >> 32;
  // For range(10, 14) a draw of 0x80000000 times 4, shifted down by 32, is 2, giving 12.
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r));
}

// 24 bits fit a float exactly, and the largest draw divides to exactly 1.
float Random::value() { return static_cast<float>(nextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::range(float minInclusive, float maxInclusive) {
  return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace velmora
