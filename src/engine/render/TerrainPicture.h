#pragma once
#include <string>

#include "engine/render/TerrainGrid.h"
#include "engine/render/TerrainStyle.h"

namespace engine {

// Draws a rectangle of a terrain grid as one SVG picture: the ground as one
// shape per block with a single outline, its surface band along the edges that
// face up (slopes included), the band under the edges that face down, and the
// style's details inside. The view box is the rectangle, 100 per world unit,
// and `kMargin` more on every side: each picture draws the cells around it
// too, so neighbouring pictures overlap by twice the margin with the same
// drawing, and no seam opens between them whatever the rounding.
class TerrainPicture {
 public:
  static constexpr float kMargin = 0.05f;  // world units


  // "" when no ground lies in or next to the rectangle.
  static std::string Build(const TerrainGrid& grid, const TerrainStyle& style, int column0, int row0, int columns,
                           int rows);
};

}  // namespace engine
