#include "Random.h"

namespace audiosynth {

uint32_t Random::SeedFromName(std::string_view name) {
  uint32_t hash = 2166136261u;
  for (const char c : name) {
    hash ^= static_cast<uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

float Random::NextSigned() {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  // The top 24 bits as a fraction: exact in a float.
  return static_cast<float>(state >> 8) * (2.0f / 16777216.0f) - 1.0f;
}

}  // namespace audiosynth
