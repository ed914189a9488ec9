/*
 * Cuts the terrain grid into chunks, keeps an SVG picture for each and hands those near the view
 * to the draw context. Data fields or SetGrid supply the grid; OnAwake checks and builds it from
 * the stored width, height and text. Chunks and BorderChunks make their pictures on first request
 * and keep them until ForgetChunks clears the flags, which the setters, Fields and OnAwake do.
 * Draw asks for the grid's own chunks each time and for a border part when the view passes that
 * edge, and DrawChunks places both kinds the same way.
 */
#include "engine/render/TerrainRenderer.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "engine/core/DataError.h"
#include "engine/core/FieldVisitor.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TerrainPicture.h"

namespace engine {

namespace {
// Named by content: the same ground in the same style shares one texture.
TerrainRenderer::Chunk MakeChunk(int column0, float bottom, int columns, int rows, std::string svg) {
  // The hash is taken over the finished SVG, so a change that alters the drawing leads to a new
  // name and the texture under the old one is not shown for it.
  char name[48];
  std::snprintf(name, sizeof name, "terrain#%016zx", std::hash<std::string>{}(svg));
  return {{float(column0), bottom, 0}, float(columns), float(rows), name, std::move(svg)};
}
}  // namespace

// Width, height and cells go into plain members, not into grid_, which OnAwake builds from them.
// The visitor may have written to any of the fields, so the pictures are dropped at the end.
void TerrainRenderer::Fields(FieldVisitor& visitor) {
  visitor.Field("width", width_);
  visitor.Field("height", height_);
  visitor.Field("cells", cells_);
  visitor.Field("chunkSize", chunkSize);
  visitor.Field("sortingLayer", sortingLayer_);
  visitor.Field("orderInLayer", orderInLayer);
  visitor.Field("fill", style_.fill);
  visitor.Field("outline", style_.outline);
  visitor.Field("outlineWidth", style_.outlineWidth);
  visitor.Field("surface", style_.surface);
  visitor.Field("surfaceDepth", style_.surfaceDepth);
  visitor.Field("surfaceWave", style_.surfaceWave);
  visitor.Field("surfaceWavelength", style_.surfaceWavelength);
  visitor.Field("surfaceHighlight", style_.surfaceHighlight);
  visitor.Field("highlightWidth", style_.highlightWidth);
  visitor.Field("underside", style_.underside);
  visitor.Field("undersideDepth", style_.undersideDepth);
  visitor.Field("details", style_.details);
  visitor.Field("detailEvery", style_.detailEvery);
  ForgetChunks();
}

// Copies the grid back into the data members as well, because OnAwake rebuilds grid_ from them and
// would otherwise lose a grid set before it.
void TerrainRenderer::SetGrid(TerrainGrid grid) {
  grid_ = std::move(grid);
  width_ = grid_.Width();
  height_ = grid_.Height();
  cells_ = grid_.Cells();
  ForgetChunks();
}

void TerrainRenderer::SetStyle(TerrainStyle style) {
  style_ = std::move(style);
  ForgetChunks();
}

// Before OnAwake only the name is kept, and OnAwake looks it up. The lookup here has to come
// first, as the next line moves the name away.
void TerrainRenderer::SetSortingLayer(std::string layer) {
  if (awake_) sortingLayerIndex_ = world().Render().SortingLayerIndex(layer, *this);
  sortingLayer_ = std::move(layer);
}

// Turns the stored text into the grid. A text that TerrainGrid rejects is reported as a DataError
// that names the object, and so is a chunkSize below 1.
void TerrainRenderer::OnAwake() {
  awake_ = true;
  sortingLayerIndex_ = world().Render().SortingLayerIndex(sortingLayer_, *this);
  try {
    grid_ = TerrainGrid(width_, height_, cells_);
  } catch (const std::invalid_argument& e) {
    throw DataError("TerrainRenderer on \"" + gameObject().name + "\": " + e.what());
  }
  if (chunkSize < 1) throw DataError("TerrainRenderer on \"" + gameObject().name + "\": chunkSize must be at least 1");
  ForgetChunks();
}

void TerrainRenderer::OnActivation(bool active) {
  if (active) world().Render().Add(*this);
  else world().Render().Remove(*this);
}

// Returns the kept chunks or makes them all. The reference stays the same, but a call after
// ForgetChunks refills the vector in place, so do not hold on to elements across a change of grid
// or style.
const std::vector<TerrainRenderer::Chunk>& TerrainRenderer::Chunks() const {
  if (chunksMade_) return chunks_;
  chunks_.clear();
  const int size = std::max(1, chunkSize);
  for (int row0 = 0; row0 < grid_.Height(); row0 += size) {
    for (int column0 = 0; column0 < grid_.Width(); column0 += size) {
      // The last column and row of chunks may be smaller: a grid 20 wide with size 8 gives widths
      // 8, 8 and 4.
      const int columns = std::min(size, grid_.Width() - column0), rows = std::min(size, grid_.Height() - row0);
      std::string svg = TerrainPicture::Build(grid_, style_, column0, row0, columns, rows);
      if (svg.empty()) continue;
      // Chunk corners are measured up from the grid's bottom: in a grid 10 high with size 8, the
      // first chunk's bottom is 10 - 0 - 8 = 2 and the second's 10 - 8 - 2 = 0.
      chunks_.push_back(MakeChunk(column0, float(grid_.Height() - row0 - rows), columns, rows, std::move(svg)));
    }
  }
  chunksMade_ = true;
  return chunks_;
}

// Only the flags are reset; the old vectors stay until the next request clears and refills them.
void TerrainRenderer::ForgetChunks() {
  chunksMade_ = false;
  for (bool& made : borderChunksMade_) made = false;
}

const std::vector<TerrainRenderer::Chunk>& TerrainRenderer::BorderChunks(Border part) const {
  std::vector<Chunk>& chunks = borderChunks_[int(part)];
  if (borderChunksMade_[int(part)]) return chunks;
  chunks.clear();
  // Set before the size test so that an empty grid counts as made too, with no chunks.
  borderChunksMade_[int(part)] = true;
  const int width = grid_.Width(), height = grid_.Height();
  if (width == 0 || height == 0) return chunks;
  // The grid with its border cells' ground carried on past every edge, as its
  // border rule has it; the parts outside the grid are cut from it, so their
  // outlines meet the grid's.
  const int outerWidth = width + 2 * kSideColumns, outerHeight = kTopRows + height + kDepthRows;
  std::string cells;
  cells.reserve(size_t(outerWidth) * size_t(outerHeight));
  // Starting at negative rows and columns shifts everything: the grid's cell (0, 0) lands at
  // column 8, row 24 of the outer grid. A 40 x 10 grid becomes 56 x 54.
  for (int row = -kTopRows; row < height + kDepthRows; ++row)
    for (int column = -kSideColumns; column < width + kSideColumns; ++column) cells += char(grid_.At(column, row));
  const TerrainGrid outer(outerWidth, outerHeight, std::move(cells));
  const int size = std::max(1, chunkSize);
  const auto cut = [&](int column0, int columns, int row0, int rows) {  // a part, in the outer grid's cells
    for (int r = row0; r < row0 + rows; r += size) {
      for (int c = column0; c < column0 + columns; c += size) {
        const int chunkColumns = std::min(size, column0 + columns - c), chunkRows = std::min(size, row0 + rows - r);
        std::string svg = TerrainPicture::Build(outer, style_, c, r, chunkColumns, chunkRows);
        if (svg.empty()) continue;
        // Goes back from outer rows to the grid's own. With height 10, the first chunk below
        // starts at r = 34, so 8 rows give 10 - 10 - 8 = -8, eight units under the grid's bottom.
        const float bottom = float(height - (r - kTopRows) - chunkRows);
        chunks.push_back(MakeChunk(c - kSideColumns, bottom, chunkColumns, chunkRows, std::move(svg)));
      }
    }
  };
  // The sides take the full outer height, corners included, while below and above span just the
  // grid's width. So no ground is drawn twice, and a corner appears once the view passes a side.
  switch (part) {
    case Border::sides:
      cut(0, kSideColumns, 0, outerHeight);
      cut(kSideColumns + width, kSideColumns, 0, outerHeight);
      break;
    case Border::below: cut(kSideColumns, width, kTopRows + height, kDepthRows); break;
    case Border::above: cut(kSideColumns, width, 0, kTopRows); break;
  }
  return chunks;
}

DrawKey TerrainRenderer::Key() const { return {sortingLayerIndex_, orderInLayer, transform().Position().z}; }

void TerrainRenderer::Draw(DrawContext& context) const {
  DrawChunks(context, Chunks());
  const CameraView& view = context.View();
  const Vec3 origin = transform().Position();
  // Either side being passed brings in both. With the origin at 0, a view centred on x = 6 with
  // half width 10 reaches -4, so the sides are drawn; a view that ends exactly on the edge does
  // not need them.
  if (view.center.x - view.HalfWidth() < origin.x || view.center.x + view.HalfWidth() > origin.x + float(grid_.Width()))
    DrawChunks(context, BorderChunks(Border::sides));
  if (view.center.y - view.orthographicSize < origin.y) DrawChunks(context, BorderChunks(Border::below));
  if (view.center.y + view.orthographicSize > origin.y + float(grid_.Height())) DrawChunks(context, BorderChunks(Border::above));
}

void TerrainRenderer::DrawChunks(DrawContext& context, const std::vector<Chunk>& chunks) const {
  const CameraView& view = context.View();
  const Vec3 origin = transform().Position();
  // Chunks up to one chunk beyond the view get their pictures before they show.
  const float reachX = view.HalfWidth() + float(chunkSize), reachY = view.orthographicSize + float(chunkSize);
  // Rounded up so the margin on screen is never thinner than kMargin: at 64 pixels per unit, 3.2
  // becomes 4.
  const float marginPixels = std::ceil(TerrainPicture::kMargin * view.PixelsPerUnit());
  for (const Chunk& chunk : chunks) {
    const Vec3 centre = origin + chunk.corner + Vec3{chunk.width / 2, chunk.height / 2, 0};
    // Compares centre distances, so half the chunk's size is added to the reach; a chunk is
    // skipped only when it lies wholly beyond it.
    if (std::fabs(centre.x - view.center.x) > reachX + chunk.width / 2 ||
        std::fabs(centre.y - view.center.y) > reachY + chunk.height / 2)
      continue;
    // Whole pixels at both edges: neighbours share the edge exactly. The
    // margin is whole pixels too, so a chunk is drawn a whole number of pixels
    // across: as it scrolls its size changes by a pixel at most, which its
    // texture covers, rather than by a fraction that would call for a new one.
    Vec3 low = view.WorldToScreen(origin + chunk.corner);
    Vec3 high = view.WorldToScreen(origin + chunk.corner + Vec3{chunk.width, chunk.height, 0});
    // Rounding comes before the margin is added, so two neighbours round their shared edge to the
    // same pixel and then overlap by the margin on both sides. This relies on screen coordinates
    // growing right and up like the world's.
    low = {std::round(low.x) - marginPixels, std::round(low.y) - marginPixels, low.z};
    high = {std::round(high.x) + marginPixels, std::round(high.y) + marginPixels, high.z};
    // The snapped corners go back to world units because the draw takes its centre and size in
    // them.
    const Vec3 a = view.ScreenToWorld(low), b = view.ScreenToWorld(high);
    SpriteDraw d;
    d.sprite = chunk.name;
    d.position = {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f, origin.z};
    d.width = b.x - a.x;
    d.height = b.y - a.y;
    // The same test without the extra chunk of reach: what passes is drawn now, the rest is only
    // prepared.
    const bool inView = std::fabs(centre.x - view.center.x) < view.HalfWidth() + chunk.width / 2 &&
                        std::fabs(centre.y - view.center.y) < view.orthographicSize + chunk.height / 2;
    if (inView) context.Picture(d, chunk.svg);
    else context.Prepare(d, chunk.svg);
  }
}

}  // namespace engine
