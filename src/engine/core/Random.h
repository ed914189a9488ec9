#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The seedable random source. Same seed, same draws, on every machine running
// the same build.
class Random {
 public:
  explicit Random(std::uint64_t seed = 1) : engine_(seed) {}
  void Seed(std::uint64_t seed) { engine_.seed(seed); }
  // Integer in [from, toExclusive); from when the range is empty.
  int Range(int from, int toExclusive);
  // Float in [from, to], both ends included.
  float Range(float from, float to);
  float Value() { return Range(0.0f, 1.0f); }

 private:
  std::mt19937_64 engine_;
};

}  // namespace engine
