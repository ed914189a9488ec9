/*
 * Turns a grid of cell characters, row 0 at the top, into geometry with one unit per cell and y
 * pointing up: a polygon for a cell, and the ground's outline as directed edges. Edges first
 * collects the parts of each cell's sides that its neighbours leave bare, plus slanted surfaces
 * and ledge undersides, then joins pieces that continue one another into long runs. SidesOf,
 * SurfaceOf and CellPolygon describe the same shapes in three ways, so a change to a cell's shape
 * has to be made in all of them.
 */
#include "engine/render/TerrainGrid.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>
#include <tuple>

namespace engine {

namespace {

constexpr float kLedgeBottom = 2.0f / 3.0f;  // a ledge is the top third of its cell

// A stretch of a cell's side from lo to hi; the default 0 to 0 counts as empty.
struct Span {
  float lo = 0, hi = 0;
  bool Empty() const { return hi <= lo; }
};

// How much of each side of a cell its solid covers, in the cell's own units
// (heights for the left and right sides, x for the top and bottom).
struct Sides {
  Span left, right, bottom, top;
};

// Neighbouring shapes cancel through these values: GentleUpRightLow covers the lower half of its
// right side and GentleUpRightHigh the lower half of its left, so side by side they leave no edge
// between them.
Sides SidesOf(TerrainCell cell) {
  constexpr Span full{0, 1}, none{0, 0}, lowerHalf{0, 0.5f}, ledge{kLedgeBottom, 1};
  switch (cell) {
    case TerrainCell::Solid: return {full, full, full, full};
    case TerrainCell::SlopeUpRight: return {none, full, full, none};
    case TerrainCell::SlopeUpLeft: return {full, none, full, none};
    case TerrainCell::GentleUpRightLow: return {none, lowerHalf, full, none};
    case TerrainCell::GentleUpRightHigh: return {lowerHalf, full, full, none};
    case TerrainCell::GentleUpLeftHigh: return {full, lowerHalf, full, none};
    case TerrainCell::GentleUpLeftLow: return {lowerHalf, none, full, none};
    case TerrainCell::Ledge: return {ledge, ledge, none, full};
    case TerrainCell::Air: break;
  }
  return {};
}

// The slanted surface of a slope cell, left to right, in cell units.
bool SurfaceOf(TerrainCell cell, Vec3& from, Vec3& to) {
  // Every surface runs left to right, as the top edges in Edges do, so a slope's pieces can be
  // joined end to start.
  switch (cell) {
    case TerrainCell::SlopeUpRight: from = {0, 0, 0}, to = {1, 1, 0}; return true;
    case TerrainCell::SlopeUpLeft: from = {0, 1, 0}, to = {1, 0, 0}; return true;
    case TerrainCell::GentleUpRightLow: from = {0, 0, 0}, to = {1, 0.5f, 0}; return true;
    case TerrainCell::GentleUpRightHigh: from = {0, 0.5f, 0}, to = {1, 1, 0}; return true;
    case TerrainCell::GentleUpLeftHigh: from = {0, 1, 0}, to = {1, 0.5f, 0}; return true;
    case TerrainCell::GentleUpLeftLow: from = {0, 0.5f, 0}, to = {1, 0, 0}; return true;
    default: return false;
  }
}

// a minus b: up to two spans.
std::vector<Span> Minus(Span a, Span b) {
  if (a.Empty()) return {};
  // Spans that merely touch do not overlap, and a comes back whole.
  if (b.Empty() || b.hi <= a.lo || b.lo >= a.hi) return {a};
  std::vector<Span> out;
  // What sticks out below b, then above it. A solid's full side against a ledge's, 0 to 1 minus
  // 2/3 to 1, leaves 0 to 2/3.
  if (b.lo > a.lo) out.push_back({a.lo, b.lo});
  if (b.hi < a.hi) out.push_back({b.hi, a.hi});
  return out;
}

bool IsCell(char c) {
  switch (TerrainCell(c)) {
    case TerrainCell::Air: case TerrainCell::Solid: case TerrainCell::SlopeUpRight: case TerrainCell::SlopeUpLeft:
    case TerrainCell::GentleUpRightLow: case TerrainCell::GentleUpRightHigh: case TerrainCell::GentleUpLeftHigh:
    case TerrainCell::GentleUpLeftLow: case TerrainCell::Ledge:
      return true;
  }
  return false;
}

// Points are on a 1/6 grid at most; a key in 1/600 units joins them exactly.
std::tuple<long, long> Key(Vec3 p) { return {std::lround(p.x * 600), std::lround(p.y * 600)}; }

}  // namespace

TerrainGrid::TerrainGrid(int width, int height, std::string cells) : width_(width), height_(height), cells_(std::move(cells)) {
  // The signs are tested first because negative sizes wrap when cast: -1 x -1 would multiply to 1
  // and accept a single cell.
  if (width < 0 || height < 0 || cells_.size() != size_t(width) * size_t(height))
    throw std::invalid_argument("terrain grid: " + std::to_string(cells_.size()) + " cells for " + std::to_string(width) +
                                " x " + std::to_string(height));
  for (char c : cells_)
    if (!IsCell(c)) throw std::invalid_argument(std::string("terrain grid: unknown cell '") + c + "'");
}

TerrainCell TerrainGrid::At(int column, int row) const {
  if (column < 0 || column >= width_ || row < 0 || row >= height_) {
    // Past a border the ground goes on as the nearest border cell's, if it is
    // ground: the floor below, a wall at the side, a ceiling above.
    const int c = std::clamp(column, 0, std::max(0, width_ - 1)), r = std::clamp(row, 0, std::max(0, height_ - 1));
    // Has to come before the read below: an empty grid has no border cell to look at.
    if (width_ == 0 || height_ == 0) return TerrainCell::Air;
    const TerrainCell inside = TerrainCell(cells_[size_t(r) * size_t(width_) + size_t(c)]);
    // Only Solid carries on past the border. A slope or ledge there has air beside it, so its
    // outer side still gets an edge, while a solid cell gets none along the border.
    return inside == TerrainCell::Solid ? TerrainCell::Solid : TerrainCell::Air;
  }
  return TerrainCell(cells_[size_t(row) * size_t(width_) + size_t(column)]);
}

bool TerrainGrid::IsSlope(TerrainCell cell) const {
  Vec3 a, b;
  return SurfaceOf(cell, a, b);
}

std::vector<Vec3> TerrainGrid::CellPolygon(int column, int row) const {
  // Rows count down and y counts up: with a height of 3, row 0 has its bottom at y 2 and row 2 at
  // y 0.
  const float x = float(column), y = float(height_ - 1 - row);
  auto at = [&](float dx, float dy) { return Vec3{x + dx, y + dy, 0}; };
  // Corners go counter-clockwise from the lower left one. Air gives no corners, and since At
  // answers past the border, a position beside a solid border cell gives a full square.
  switch (At(column, row)) {
    case TerrainCell::Solid: return {at(0, 0), at(1, 0), at(1, 1), at(0, 1)};
    case TerrainCell::SlopeUpRight: return {at(0, 0), at(1, 0), at(1, 1)};
    case TerrainCell::SlopeUpLeft: return {at(0, 0), at(1, 0), at(0, 1)};
    case TerrainCell::GentleUpRightLow: return {at(0, 0), at(1, 0), at(1, 0.5f)};
    case TerrainCell::GentleUpRightHigh: return {at(0, 0), at(1, 0), at(1, 1), at(0, 0.5f)};
    case TerrainCell::GentleUpLeftHigh: return {at(0, 0), at(1, 0), at(1, 0.5f), at(0, 1)};
    case TerrainCell::GentleUpLeftLow: return {at(0, 0), at(1, 0), at(0, 0.5f)};
    case TerrainCell::Ledge: return {at(0, kLedgeBottom), at(1, kLedgeBottom), at(1, 1), at(0, 1)};
    case TerrainCell::Air: break;
  }
  return {};
}

// Covers columns column0 up to but not including column1, and rows likewise, cut to the grid.
// Neighbours outside that range are still looked at, so no edges appear where two ranges meet
// inside solid ground, but runs are joined only within one call.
std::vector<TerrainEdge> TerrainGrid::Edges(int column0, int row0, int column1, int row1) const {
  using Facing = TerrainEdge::Facing;
  std::vector<TerrainEdge> edges;
  // Each edge is directed so that the ground lies on its right: tops go right, undersides left,
  // left sides up and right sides down. Joining relies on this, since an edge's end must be the
  // next one's start.
  auto add = [&](Vec3 from, Vec3 to, Facing facing) { edges.push_back({from, to, facing}); };
  for (int row = std::max(0, row0); row < std::min(row1, height_); ++row) {
    for (int column = std::max(0, column0); column < std::min(column1, width_); ++column) {
      const TerrainCell cell = At(column, row);
      if (cell == TerrainCell::Air) continue;
      const float x = float(column), y = float(height_ - 1 - row);
      const Sides own = SidesOf(cell);
      // The cell above is row - 1, and what its bottom covers is taken off this top. Solid under
      // solid leaves nothing; solid under a ledge keeps its whole top, as a ledge's bottom covers
      // none of it.
      for (Span s : Minus(own.top, SidesOf(At(column, row - 1)).bottom))
        add({x + s.lo, y + 1, 0}, {x + s.hi, y + 1, 0}, Facing::Up);
      for (Span s : Minus(own.bottom, SidesOf(At(column, row + 1)).top))
        add({x + s.hi, y, 0}, {x + s.lo, y, 0}, Facing::Down);
      for (Span s : Minus(own.left, SidesOf(At(column - 1, row)).right))
        add({x, y + s.lo, 0}, {x, y + s.hi, 0}, Facing::Side);
      for (Span s : Minus(own.right, SidesOf(At(column + 1, row)).left))
        add({x + 1, y + s.hi, 0}, {x + 1, y + s.lo, 0}, Facing::Side);
      Vec3 from, to;
      if (SurfaceOf(cell, from, to)) add({x + from.x, y + from.y, 0}, {x + to.x, y + to.y, 0}, Facing::Up);
      // The underside lies inside the cell at two thirds of its height, where no neighbour can
      // hide it, so it is added outright; SidesOf gives a ledge no bottom.
      if (cell == TerrainCell::Ledge) add({x + 1, y + kLedgeBottom, 0}, {x, y + kLedgeBottom, 0}, Facing::Down);
    }
  }
  // Join each edge with the one that goes on from its end in the same direction.
  auto direction = [](const TerrainEdge& e) {
    // The length is never zero, because Minus returns no empty spans and every slanted surface is
    // one unit wide.
    const float dx = e.to.x - e.from.x, dy = e.to.y - e.from.y, length = std::hypot(dx, dy);
    // Rounded to thousandths so that equal directions compare equal: a gentle slope upwards gives
    // 894, 447.
    return std::tuple<long, long>{std::lround(dx / length * 1000), std::lround(dy / length * 1000)};
  };
  // Finds an edge by its start point and direction. Facing is not in the key, so each lookup below
  // compares it separately.
  std::map<std::tuple<long, long, long, long>, size_t> byStart;
  for (size_t i = 0; i < edges.size(); ++i) {
    auto [x, y] = Key(edges[i].from);
    auto [dx, dy] = direction(edges[i]);
    byStart[{x, y, dx, dy}] = i;
  }
  std::vector<bool> absorbed(edges.size(), false);
  std::vector<TerrainEdge> joined;
  // Start from edges nothing runs into, then walk on.
  std::vector<bool> hasPredecessor(edges.size(), false);
  for (size_t i = 0; i < edges.size(); ++i) {
    auto [x, y] = Key(edges[i].to);
    auto [dx, dy] = direction(edges[i]);
    auto it = byStart.find({x, y, dx, dy});
    if (it != byStart.end() && edges[it->second].facing == edges[i].facing) hasPredecessor[it->second] = true;
  }
  // The first pass starts only at edges with no predecessor, because list order is not run order:
  // cells come from the top row down, but a left wall runs upwards, so its last piece is listed
  // first. The second pass takes whatever is still left, so each edge ends up in exactly one run.
  for (size_t pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < edges.size(); ++i) {
      if (absorbed[i] || (pass == 0 && hasPredecessor[i])) continue;
      TerrainEdge run = edges[i];
      absorbed[i] = true;
      for (;;) {
        auto [x, y] = Key(run.to);
        auto [dx, dy] = direction(run);
        auto it = byStart.find({x, y, dx, dy});
        // A run ends where nothing goes on, where the next piece is already used, or where the
        // facing changes.
        if (it == byStart.end() || absorbed[it->second] || edges[it->second].facing != run.facing) break;
        // Only the end moves. Three solid cells in a row with air above, with tops from x 0 to 1,
        // 1 to 2 and 2 to 3, become one edge from 0 to 3.
        run.to = edges[it->second].to;
        absorbed[it->second] = true;
      }
      joined.push_back(run);
    }
  }
  return joined;
}

}  // namespace engine
