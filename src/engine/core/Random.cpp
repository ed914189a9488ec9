#include "engine/core/Random.h"

namespace engine {

int Random::Range(int from, int toExclusive) {
  if (toExclusive <= from) return from;
  // Own mapping instead of std::uniform_int_distribution so results do not
  // depend on the standard library's implementation.
  std::uint64_t span = std::uint64_t(std::int64_t(toExclusive) - from);
  std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do r = engine_(); while (r >= limit);
  return int(std::int64_t(from) + std::int64_t(r % span));
}

float Random::Range(float from, float to) {
  // 24 random bits over [0, 2^24] inclusive, so both ends can come out.
  std::uint64_t bits = engine_() % ((1u << 24) + 1);
  float t = float(bits) / float(1u << 24);
  return from + (to - from) * t;
}

}  // namespace engine
