/*
 * Feeds small drawn grids to TerrainMerger and compares the boxes it returns, order included, with
 * a written list. A second check counts how often each cell is covered, which catches gaps and
 * overlaps whatever the list says.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/TerrainMerger.h"

using engine::TerrainMerger;
using Rect = TerrainMerger::Rect;

namespace {

struct Shape {
  const char* what;
  std::vector<std::string> rows;  // '#' solid, top row first
  std::vector<Rect> want;
};

// A Rect is column, row, width, height. In the pillar shape, row 3 is solid from column 4 to 7,
// but the right pillar already holds 6 and 7, so the step is {4, 3, 2, 2}.
const Shape kShapes[] = {
    {"empty", {"....", "...."}, {}},
    {"full block is one box", {"###", "###"}, {{0, 0, 3, 2}}},
    {"floor with two pillars and a step",
     {"........", "........", "##....##", "##..####", "########"},
     {{0, 2, 2, 3}, {6, 2, 2, 3}, {4, 3, 2, 2}, {2, 4, 2, 1}}},
    {"gap splits a row", {"##.##"}, {{0, 0, 2, 1}, {3, 0, 2, 1}}},
    {"narrower row below stops growth", {"####", ".##."}, {{0, 0, 4, 1}, {1, 1, 2, 1}}},
    {"checkerboard cannot merge", {"#.", ".#"}, {{0, 0, 1, 1}, {1, 1, 1, 1}}},
};

}  // namespace

TEST(TerrainMerger, CoversEverySolidCellOnceWithFewBoxes) {
  for (const Shape& s : kShapes) {
    SCOPED_TRACE(s.what);
    const int width = int(s.rows[0].size()), height = int(s.rows.size());
    std::vector<bool> solid;
    for (const std::string& row : s.rows)
      for (char c : row) solid.push_back(c == '#');
    // `solid` is row by row from the top, so cell (x, y) is at y * width + x.
    std::vector<Rect> got = TerrainMerger::Merge(solid, width, height);
    EXPECT_EQ(got, s.want);
    // Whatever the boxes, together they are exactly the solid cells, without overlap.
    std::vector<int> covered(solid.size(), 0);
    for (const Rect& r : got)
      for (int y = r.row; y < r.row + r.height; ++y)
        for (int x = r.column; x < r.column + r.width; ++x) ++covered[size_t(y * width + x)];
    for (size_t i = 0; i < solid.size(); ++i) EXPECT_EQ(covered[i], solid[i] ? 1 : 0) << "cell " << i;
  }
}
