/*
 * Clears cells in a working copy of the grid as rectangles claim them, so each solid cell ends up
 * in exactly one rectangle and no two overlap.
 */
#include "engine/scene/TerrainMerger.h"

#include <cstddef>

namespace engine {

std::vector<TerrainMerger::Rect> TerrainMerger::Merge(const std::vector<bool>& solid, int width, int height) {
  std::vector<bool> open = solid;  // solid and not yet covered
  auto at = [&](int column, int row) { return open[std::size_t(row) * std::size_t(width) + std::size_t(column)]; };
  std::vector<Rect> out;
  for (int row = 0; row < height; ++row) {
    for (int column = 0; column < width;) {
      if (!at(column, row)) {
        ++column;
        continue;
      }
      int end = column;
      while (end < width && at(end, row)) ++end;
      int bottom = row + 1;
      for (; bottom < height; ++bottom) {
        bool full = true;
        for (int c = column; c < end && full; ++c) full = at(c, bottom);
        if (!full) break;
      }
      // With row 0 solid in columns 0 and 1, and row 1 in columns 0 to 2, this clears a 2 by 2
      // block; cell (2, 1) then becomes its own rectangle.
      for (int r = row; r < bottom; ++r)
        for (int c = column; c < end; ++c) open[std::size_t(r) * std::size_t(width) + std::size_t(c)] = false;
      out.push_back({column, row, end - column, bottom - row});
      column = end;
    }
  }
  return out;
}

}  // namespace engine
