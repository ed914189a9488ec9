#pragma once
#include <string>
#include <vector>

#include "engine/core/Color.h"

namespace engine {

// How a block of terrain is drawn: a fill, a surface band along every edge that
// faces up (grass, a steel plate, a gold trim), a band under the edges that face
// down, and one outline around the whole block. Lengths are world units.
struct TerrainStyle {
  Color fill{0.79f, 0.55f, 0.31f, 1};
  Color outline{0.17f, 0.11f, 0.2f, 1};
  float outlineWidth = 0.06f;
  Color surface{0.49f, 0.76f, 0.36f, 1};
  float surfaceDepth = 0.3f;
  float surfaceWave = 0.06f;        // depth of the scallops along the band's lower edge; 0 for a straight edge
  float surfaceWavelength = 0.34f;  // length of one scallop
  Color surfaceHighlight{0.65f, 0.87f, 0.53f, 1};
  float highlightWidth = 0.06f;     // a light line near the top of the band; 0 for none
  Color underside{0.66f, 0.44f, 0.23f, 1};
  float undersideDepth = 0.12f;     // 0 for none
  // SVG fragments drawn inside whole cells that lie under other ground: each in
  // a 100 x 100 cell (y down), one of them picked by the cell's place; empty for
  // a plain fill. One cell in `detailEvery` gets one.
  std::vector<std::string> details;
  int detailEvery = 1;
};

}  // namespace engine
