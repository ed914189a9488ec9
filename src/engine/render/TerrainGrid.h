#pragma once
#include <string>
#include <vector>

#include "engine/core/Vec3.h"

namespace engine {

// The shape of one terrain cell, written as one character in a grid text.
enum class TerrainCell : char {
  Air = '.',
  Solid = '#',
  SlopeUpRight = '/',       // 45°: solid below the diagonal from bottom-left to top-right
  SlopeUpLeft = '\\',       // 45°: solid below the diagonal from top-left to bottom-right
  GentleUpRightLow = 'a',   // 1 up in 2 across, rising right: 0 -> 1/2 of the cell's height
  GentleUpRightHigh = 'b',  // 1/2 -> 1
  GentleUpLeftHigh = 'c',   // rising left: 1 -> 1/2
  GentleUpLeftLow = 'd',    // 1/2 -> 0
  Ledge = '-',              // a thin slab: the top third of the cell
};

// One straight piece of a terrain block's outline, in world units (y up).
// The solid side is on the right of from -> to: top edges and slopes run left to
// right, bottom edges right to left, walls up on a block's left and down on its
// right.
struct TerrainEdge {
  enum class Facing { Up, Down, Side };
  Vec3 from, to;
  Facing facing = Facing::Side;
};

// The ground of a map as cells, row 0 at the top, one world unit per cell, the
// grid's bottom-left corner at the origin. Outside the grid, the left, right and
// bottom borders continue as solid ground and the top is open sky: no outline is
// drawn along the borders where the ground runs into them.
class TerrainGrid {
 public:
  TerrainGrid() = default;
  // `cells` holds width * height characters of TerrainCell, row by row from the
  // top; any other character, or a text of the wrong length, throws
  // std::invalid_argument.
  TerrainGrid(int width, int height, std::string cells);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Cells() const { return cells_; }
  // The cell at (column, row), with the borders' rule outside the grid.
  TerrainCell At(int column, int row) const;
  bool IsSlope(TerrainCell cell) const;

  // The cell's solid part as a polygon, counter-clockwise, in world units;
  // empty for air.
  std::vector<Vec3> CellPolygon(int column, int row) const;
  // Every edge between the solid and the open, in the cells of columns
  // [column0, column1) and rows [row0, row1), collinear neighbours joined.
  std::vector<TerrainEdge> Edges(int column0, int row0, int column1, int row1) const;

 private:
  int width_ = 0, height_ = 0;
  std::string cells_;
};

}  // namespace engine
