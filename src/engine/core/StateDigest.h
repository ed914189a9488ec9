#pragma once
#include <cstdint>
#include <string>

namespace engine {

class World;

// A fingerprint of a world's state: every live object's name, tag, layer,
// activity and exact transform bits, and every component's data fields. Two
// deterministic runs end with the same digest, bit for bit.
class StateDigest {
 public:
  static std::uint64_t Of(const World& world);
  static std::string Hex(std::uint64_t digest);
};

}  // namespace engine
