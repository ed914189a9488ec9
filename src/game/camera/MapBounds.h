#pragma once
#include <optional>

namespace engine {
class World;
}

namespace game {

// The rectangle a level's map covers, in world units: its ground layer spans
// the whole map (one tile is one unit), so the ground's drawing gives it. A
// scene built without a map has none. The camera keeps inside it and the hero
// dies below its bottom edge.
struct MapBounds {
  float left = 0, bottom = 0, right = 0, top = 0;

  float Width() const { return right - left; }
  float Height() const { return top - bottom; }
  static std::optional<MapBounds> Find(const engine::World& world);
};

}  // namespace game
