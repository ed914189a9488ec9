#pragma once

#include "engine/core/Vec3.h"

namespace engine {

// A world-space axis-aligned box.
struct Bounds {
  Vec3 min, max;

  constexpr Vec3 Center() const { return (min + max) * 0.5f; }
  constexpr Vec3 Size() const { return max - min; }
  // In the x–y plane, edges included.
  constexpr bool Contains(Vec3 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
  constexpr bool Intersects(const Bounds& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
};

}  // namespace engine
