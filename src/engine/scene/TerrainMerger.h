#pragma once
#include <vector>

namespace engine {

// Covers the solid cells of a tile grid with few rectangles, for static
// colliders: a level's terrain as a handful of boxes instead of one per tile,
// so a body slides along flat ground without catching on tile seams.
//
// Greedy: rows top to bottom, each run of uncovered solid cells left to right
// becomes a rectangle as wide as the run, grown downwards while the whole span
// of the next row is solid and uncovered.
class TerrainMerger {
 public:
  struct Rect {
    int column, row;    // top-left cell; row 0 is the top row (Tiled's order)
    int width, height;  // in cells
    bool operator==(const Rect&) const = default;
  };
  // solid: width * height cells, row by row from the top.
  static std::vector<Rect> Merge(const std::vector<bool>& solid, int width, int height);
};

}  // namespace engine
