#pragma once
#include <cstdint>
#include <string_view>

namespace audiosynth {

// The noise source: a small xorshift generator, so that the same recipe gives the
// same samples on every machine and every build.
class Random {
 public:
  explicit Random(uint32_t seed) : state(seed == 0 ? 0x9E3779B9u : seed) {}
  // A seed taken from a clip's name (FNV-1a), so each clip has its own noise.
  static uint32_t SeedFromName(std::string_view name);

  // Uniform in [-1, 1).
  float NextSigned();

 private:
  uint32_t state;
};

}  // namespace audiosynth
