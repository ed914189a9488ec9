#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {
class World;
}

namespace app {

// A 64-bit digest (FNV-1a) of a world's state: equal digests mean equal states.
class StateDigest {
 public:
  // Of the world's state dump: every object's data, exactly.
  static std::uint64_t OfDump(const engine::World& world);
  // Of what a level run's future mostly depends on, cheaply: every object's
  // transform (the camera's left out), active and enabled flags and body velocity, and the level's run
  // values (the hero's state and lives, the score, key and candy flags). Timers
  // inside components are not in it.
  static std::uint64_t OfRun(const engine::World& world);
  static std::string Hex(std::uint64_t digest);

 private:
  static std::uint64_t Add(std::uint64_t digest, std::string_view bytes);
};

}  // namespace app
