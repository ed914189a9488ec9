/*
 * Turns a rectangle of grid cells into an SVG string by painting layers from back to front: fill,
 * details, underside band, surface band, highlight and outline. SVG paints later elements over
 * earlier ones, so this order decides what covers what. One Canvas serves the path layers: helpers
 * append world points to it, and Build takes the path out after each layer, which leaves the
 * canvas empty for the next. Cells and edges are also read from a ring one cell wide around the
 * rectangle, so edges cut off by the range end outside the view box.
 */
#include "engine/render/TerrainPicture.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {

namespace {

constexpr float kSvgPerUnit = 100;
constexpr int kWavePointsPerUnit = 12;
constexpr float kPi = 3.14159265358979f;
constexpr float kHighlightInset = 0.2f;   // units kept clear at each end of a highlight line
constexpr float kShortestHighlight = 0.6f;
constexpr float kLipLength = 1.1f;   // how far down a wall the surface band wraps, in band depths
constexpr float kLipDepth = 0.7f;    // and how thick it is there, in band depths

// The tolerance is tiny next to a cell, so corners match despite float rounding; z is ignored.
bool Same(Vec3 a, Vec3 b) { return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f; }

// Clamps each channel to 0..1 first, so that it always fits two hex digits. Alpha is dropped here.
// The default fill (0.79, 0.55, 0.31) becomes 201, 140, 79 and so #c98c4f.
std::string Hex(Color c) {
  auto channel = [](float v) { return int(std::lround(std::fmax(0.0f, std::fmin(1.0f, v)) * 255)); };
  char text[16];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", channel(c.r), channel(c.g), channel(c.b));
  return text;
}

// The text starts with a space so it can follow another attribute directly; alpha of 1 or more
// adds nothing.
std::string Opacity(Color c) {
  if (c.a >= 1) return "";
  char text[32];
  std::snprintf(text, sizeof text, " opacity=\"%.3f\"", double(c.a));
  return text;
}

// Collects path data relative to the rectangle's top-left corner. World y goes up and SVG y down,
// so Y subtracts from the top: with left 8 and top 10, the world point (9, 7) lands at (100, 300).
class Canvas {
 public:
  Canvas(int column0, float topY) : left_(float(column0)), top_(topY) {}

  void Move(Vec3 p) { Command('M', p); }
  void Line(Vec3 p) { Command('L', p); }
  void Close() { path_ += 'Z'; }
  std::string TakePath() { return std::exchange(path_, {}); }
  float X(Vec3 p) const { return (p.x - left_) * kSvgPerUnit; }
  float Y(Vec3 p) const { return (top_ - p.y) * kSvgPerUnit; }

 private:
  void Command(char c, Vec3 p) {
    char text[48];
    std::snprintf(text, sizeof text, "%c%.1f %.1f", c, double(X(p)), double(Y(p)));
    path_ += text;
  }
  float left_, top_;
  std::string path_;
};

// The unit normal to the right of from -> to, where the solid lies: a floor running right, (1, 0),
// gives (0, -1), straight down. The edge must have some length, as the result is divided by it.
Vec3 Inward(const TerrainEdge& e) {
  const float dx = e.to.x - e.from.x, dy = e.to.y - e.from.y, length = std::hypot(dx, dy);
  return {dy / length, -dx / length, 0};
}

// The band under a surface edge, its lower side scalloped in step with the
// world's x so that neighbouring edges and pictures line up.
void Band(Canvas& canvas, const TerrainEdge& e, float depth, float wave, float wavelength) {
  const Vec3 n = Inward(e);
  canvas.Move(e.from);
  canvas.Line(e.to);
  const float length = std::hypot(e.to.x - e.from.x, e.to.y - e.from.y);
  // An edge of 2 units gets 24 steps; the minimum of 1 keeps the division by `steps` valid for a
  // very short one.
  const int steps = std::max(1, int(std::ceil(length * kWavePointsPerUnit)));
  // Runs back from `to` to `from`, so the lower side carries on where the upper side ended and the
  // closed shape does not cross itself.
  for (int i = steps; i >= 0; --i) {
    const float t = float(i) / float(steps);
    Vec3 p = e.from + (e.to - e.from) * t;
    float offset = depth;
    if (wave > 0 && wavelength > 0) {
      // How far p is through its scallop, from 0 to 1; floor keeps this positive for a negative x
      // too. The sine is 0 where scallops meet and 1 halfway, so a depth of 0.3 with a wave of
      // 0.06 gives 0.27 at the joints and 0.33 between them.
      const float phase = p.x / wavelength - std::floor(p.x / wavelength);
      offset += wave * (std::sin(kPi * phase) - 0.5f);
    }
    canvas.Line(p + n * offset);
  }
  canvas.Close();
}

}  // namespace

std::string TerrainPicture::Build(const TerrainGrid& grid, const TerrainStyle& style, int column0, int row0,
                                  int columns, int rows) {
  // Rows count down from the top while y goes up: in a grid 10 high, a rectangle starting at row 8
  // has its upper side at y = 2.
  const float topY = float(grid.Height() - row0);
  Canvas canvas(column0, topY);
  // The cells around the rectangle reach into it with their outline and bands.
  const int c0 = column0 - 1, r0 = row0 - 1, c1 = column0 + columns + 1, r1 = row0 + rows + 1;

  bool anyGround = false;
  for (int row = r0; row < r1; ++row)
    for (int column = c0; column < c1; ++column) {
      if (row < 0 || row >= grid.Height() || column < 0 || column >= grid.Width()) continue;
      const std::vector<Vec3> polygon = grid.CellPolygon(column, row);
      if (polygon.empty()) continue;
      anyGround = true;  // its outline may reach in even from a neighbour
      canvas.Move(polygon[0]);
      for (size_t i = 1; i < polygon.size(); ++i) canvas.Line(polygon[i]);
      canvas.Close();
    }
  if (!anyGround) return {};

  // For 8 x 8 cells the view box is "-5 -5 810 810": 800 for the cells and 5 more on each side.
  char head[160];
  const int margin = int(kMargin * kSvgPerUnit);
  std::snprintf(head, sizeof head, "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"%d %d %d %d\">", -margin, -margin,
                int(float(columns) * kSvgPerUnit) + 2 * margin, int(float(rows) * kSvgPerUnit) + 2 * margin);
  std::string svg = head;
  svg += "<path fill=\"" + Hex(style.fill) + "\" d=\"" + canvas.TakePath() + "\"/>";

  if (!style.details.empty()) {
    // Keeps the modulo below from dividing by zero.
    const int every = std::max(1, style.detailEvery);
    for (int row = r0; row < r1; ++row)
      for (int column = c0; column < c1; ++column) {
        if (row < 0 || row >= grid.Height() || column < 0 || column >= grid.Width()) continue;
        // The cell above must be full ground as well, so a detail never sits directly under a
        // surface edge.
        if (grid.At(column, row) != TerrainCell::Solid || grid.At(column, row - 1) == TerrainCell::Air ||
            grid.IsSlope(grid.At(column, row - 1)) || grid.At(column, row - 1) == TerrainCell::Ledge)
          continue;
        // A fixed scramble of the cell's place: the same cell always gets the same detail.
        const unsigned place = unsigned(column) * 73856093u ^ unsigned(row) * 19349663u;
        // Unsigned arithmetic wraps, which the mixing relies on. Different shifts decide whether
        // the cell gets a detail and which one, so the choice does not simply follow from the
        // first test.
        const unsigned mixed = (place ^ (place >> 13)) * 2654435761u;
        if ((mixed >> 8) % unsigned(every) != 0) continue;
        const std::string& detail = style.details[(mixed >> 20) % style.details.size()];
        // The cell's top-left corner, since the fragments are drawn downwards from there.
        const Vec3 corner{float(column), float(grid.Height() - row), 0};
        char group[96];
        std::snprintf(group, sizeof group, "<g transform=\"translate(%.1f %.1f)\">", double(canvas.X(corner)),
                      double(canvas.Y(corner)));
        svg += group + detail + "</g>";
      }
  }

  const std::vector<TerrainEdge> edges = grid.Edges(c0, r0, c1, r1);
  if (style.undersideDepth > 0) {
    for (const TerrainEdge& e : edges)
      if (e.facing == TerrainEdge::Facing::Down) Band(canvas, e, style.undersideDepth, 0, 0);
    const std::string path = canvas.TakePath();
    if (!path.empty()) svg += "<path fill=\"" + Hex(style.underside) + "\"" + Opacity(style.underside) + " d=\"" + path + "\"/>";
  }
  if (style.surfaceDepth > 0) {
    for (const TerrainEdge& e : edges)
      if (e.facing == TerrainEdge::Facing::Up) Band(canvas, e, style.surfaceDepth, style.surfaceWave, style.surfaceWavelength);
    // At an outer corner the band wraps a little way down the wall.
    for (const TerrainEdge& wall : edges) {
      if (wall.facing != TerrainEdge::Facing::Side) continue;
      const float length = std::hypot(wall.to.x - wall.from.x, wall.to.y - wall.from.y);
      // With a surface depth of 0.3 the lip reaches 0.33 down the wall and is 0.21 thick; a
      // shorter wall is covered over its whole length and no further.
      const float lip = std::min(length, style.surfaceDepth * kLipLength);
      // Looks for a surface edge that meets the wall's upper end. Edge direction tells which end
      // that is: a right-hand wall starts there, a left-hand wall stops there. A floor at the
      // wall's foot matches neither case.
      for (const TerrainEdge& top : edges) {
        if (top.facing != TerrainEdge::Facing::Up) continue;
        const Vec3 along = (wall.to - wall.from) * (1 / length);
        if (along.y < 0 && Same(top.to, wall.from))  // a right-hand wall going down from the corner
          Band(canvas, {wall.from, wall.from + along * lip, wall.facing}, style.surfaceDepth * kLipDepth, 0, 0);
        else if (along.y > 0 && Same(top.from, wall.to))  // a left-hand wall coming up to it
          Band(canvas, {wall.to - along * lip, wall.to, wall.facing}, style.surfaceDepth * kLipDepth, 0, 0);
      }
    }
    const std::string path = canvas.TakePath();
    if (!path.empty()) svg += "<path fill=\"" + Hex(style.surface) + "\" d=\"" + path + "\"/>";
  }
  if (style.highlightWidth > 0) {
    for (const TerrainEdge& e : edges) {
      if (e.facing != TerrainEdge::Facing::Up) continue;
      const float length = std::hypot(e.to.x - e.from.x, e.to.y - e.from.y);
      if (length < kShortestHighlight) continue;
      // With both widths at 0.06 the line's middle lies 0.12 inside the edge, so it covers 0.09 to
      // 0.15 and stays clear of the outline's inner half, which ends at 0.03.
      const Vec3 along = (e.to - e.from) * (1 / length), down = Inward(e) * (style.highlightWidth + style.outlineWidth);
      canvas.Move(e.from + along * kHighlightInset + down);
      canvas.Line(e.to - along * kHighlightInset + down);
    }
    const std::string path = canvas.TakePath();
    char width[32];
    std::snprintf(width, sizeof width, "%.1f", double(style.highlightWidth * kSvgPerUnit));
    if (!path.empty())
      svg += "<path fill=\"none\" stroke=\"" + Hex(style.surfaceHighlight) + "\" stroke-width=\"" + width +
             "\" stroke-linecap=\"round\" d=\"" + path + "\"/>";
  }
  // Drawn last so it covers the rims of the bands. Each edge is a separate stroke centred on the
  // ground's border, and the round caps fill the corners where two strokes meet.
  if (style.outlineWidth > 0) {
    for (const TerrainEdge& e : edges) {
      canvas.Move(e.from);
      canvas.Line(e.to);
    }
    const std::string path = canvas.TakePath();
    char width[32];
    std::snprintf(width, sizeof width, "%.1f", double(style.outlineWidth * kSvgPerUnit));
    if (!path.empty())
      svg += "<path fill=\"none\" stroke=\"" + Hex(style.outline) + "\" stroke-width=\"" + width +
             "\" stroke-linecap=\"round\" stroke-linejoin=\"round\" d=\"" + path + "\"/>";
  }
  svg += "</svg>";
  return svg;
}

}  // namespace engine
