/*
 * Records a frame's drawings in paint order, then draws just the parts that nothing later paints
 * over. Draw goes through the list twice: from the last drawing to the first, Uncovered turns the
 * tiles still open in hidden_ into rectangles and Cover marks the tiles the drawing hides; then,
 * from first to last, those rectangles are painted. Visibility is kept per tile, so a partly
 * covered tile is drawn in full and the picture stays the same. The list is emptied at the end, so
 * each frame has to be recorded anew.
 */
#include "engine/render/CompositorFrame.h"

#include <SDL.h>

#include <algorithm>
#include <utility>

#include "engine/render/CompositeImage.h"

namespace engine {

namespace {

// Bounds that take in any output.
constexpr SDL_Rect kEverywhere{0, 0, 1 << 24, 1 << 24};

using Span = CompositeImage::Span;

// The pixels of `a` that are also in `b`, both sorted and apart.
void Intersect(const std::vector<Span>& a, const Span* b, const Span* bEnd, std::vector<Span>& out) {
  // `out` is emptied first, so it must not be `a` itself. The span that ends first is passed: [0,
  // 10), [12, 20) with [5, 15) gives [5, 10), [12, 15).
  out.clear();
  const Span* i = a.data();
  const Span* iEnd = a.data() + a.size();
  while (i != iEnd && b != bEnd) {
    const std::uint16_t start = std::max(i->start, b->start), end = std::min(i->end, b->end);
    if (start < end) out.push_back({start, end});
    if (i->end < b->end) ++i;
    else ++b;
  }
}

long long Area(const SDL_Rect& r) { return (long long)r.w * r.h; }

}  // namespace

void CompositorFrame::Clear(std::uint32_t mapped) {
  drawings_.push_back({Kind::clear, nullptr, kEverywhere, 0, 0, 255, false, mapped, {}, {}});
}

void CompositorFrame::Image(std::shared_ptr<const CompositeImage> image, int x, int y, std::uint8_t alpha,
                            bool mirrored, std::uint32_t tint) {
  // Read before the move below, which leaves `image` null.
  const SDL_Rect bounds{x, y, image->Width(), image->Height()};
  drawings_.push_back({Kind::image, std::move(image), bounds, x, y, alpha, mirrored, tint, {}, {}});
}

void CompositorFrame::Stretched(std::shared_ptr<const CompositeImage> image, const SDL_Rect& to, std::uint8_t alpha,
                                std::uint32_t tint) {
  drawings_.push_back({Kind::stretched, std::move(image), to, 0, 0, alpha, false, tint, {}, {}});
}

void CompositorFrame::Fill(const SDL_Rect& rect, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  // Draw unpacks this order again. For the other kinds the same field holds the mapped clear value
  // or the tint.
  const std::uint32_t colour = std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
  drawings_.push_back({Kind::fill, nullptr, rect, 0, 0, a, false, colour, {}, {}});
}

void CompositorFrame::Other(const SDL_Rect& bounds, std::function<void()> draw) {
  drawings_.push_back({Kind::other, nullptr, bounds, 0, 0, 255, false, 0, std::move(draw), {}});
}

void CompositorFrame::Draw(SDL_Surface& target, const std::function<void()>& beforeCompositing) {
  width_ = target.w;
  height_ = target.h;
  tilesX_ = (width_ + kTile - 1) / kTile;
  tilesY_ = (height_ + kTile - 1) / kTile;
  hidden_.assign(size_t(tilesX_) * size_t(tilesY_), 0);
  // Front to back: what each drawing leaves visible, then what it hides.
  for (auto d = drawings_.rbegin(); d != drawings_.rend(); ++d) {
    // Uncovered comes before Cover, or an opaque drawing would hide itself.
    Uncovered(*d);
    if (!d->visible.empty()) Cover(*d);
  }
  pixelsDrawn_ = 0;
  bool sdlDrew = true;  // SDL may have drawings queued from before
  for (Drawing& d : drawings_) {
    // A wholly hidden drawing is skipped, and for Kind::other that means its callback is not
    // called.
    if (d.visible.empty()) continue;
    if (d.kind == Kind::other) {
      // The callback gets no clip, and it must not record into this frame while the loop walks
      // drawings_.
      d.draw();
      sdlDrew = true;
      for (const SDL_Rect& r : d.visible) pixelsDrawn_ += Area(r);
      continue;
    }
    // Called once per stretch of compositor drawings: for other, image, fill, other, image it runs
    // before each image.
    if (sdlDrew) beforeCompositing();
    sdlDrew = false;
    for (SDL_Rect& r : d.visible) {
      pixelsDrawn_ += Area(r);
      switch (d.kind) {
        case Kind::clear: SDL_FillRect(&target, &r, d.colour); break;
        case Kind::image: d.image->DrawOn(target, d.x, d.y, d.alpha, r, d.mirrored, d.colour); break;
        // The full bounds go in with `r` only as the clip, so each piece samples the source as the
        // whole would.
        case Kind::stretched: d.image->DrawStretchedOn(target, d.bounds, d.alpha, r, d.colour); break;
        case Kind::fill:
          CompositeImage::Fill(target, r, std::uint8_t(d.colour >> 16), std::uint8_t(d.colour >> 8),
                               std::uint8_t(d.colour), d.alpha);
          break;
        case Kind::other: break;
      }
    }
  }
  drawings_.clear();
}

// The rectangles never overlap; a faded drawing would otherwise be blended twice where they met.
void CompositorFrame::Uncovered(Drawing& d) const {
  d.visible.clear();
  const SDL_Rect output{0, 0, width_, height_};
  SDL_Rect b;
  if (!SDL_IntersectRect(&d.bounds, &output, &b)) return;
  // Tile ranges include both ends, hence the last pixel, b.x + b.w - 1.
  const int tx0 = b.x / kTile, tx1 = (b.x + b.w - 1) / kTile;
  const int ty0 = b.y / kTile, ty1 = (b.y + b.h - 1) / kTile;
  // Runs of visible tiles, row by row; a run with the same ends as one in the
  // row above continues its rectangle.
  struct Open {
    int x0, x1, y0;
  };
  std::vector<Open> open, next;
  // Tiles at the edge reach past the drawing, so the rectangle is cut back to `b`.
  const auto close = [&](const Open& o, int y1) {
    const int left = std::max(o.x0 * kTile, b.x), right = std::min((o.x1 + 1) * kTile, b.x + b.w);
    const int top = std::max(o.y0 * kTile, b.y), bottom = std::min((y1 + 1) * kTile, b.y + b.h);
    d.visible.push_back({left, top, right - left, bottom - top});
  };
  for (int ty = ty0; ty <= ty1; ++ty) {
    next.clear();
    const std::uint8_t* row = hidden_.data() + size_t(ty) * size_t(tilesX_);
    size_t above = 0;
    for (int tx = tx0; tx <= tx1;) {
      if (row[tx]) {
        ++tx;
        continue;
      }
      int end = tx;
      while (end + 1 <= tx1 && !row[end + 1]) ++end;
      while (above < open.size() && open[above].x0 < tx) close(open[above++], ty - 1);
      // Only an exact match continues: under a run 2..5, a run 2..4 starts a new rectangle and the
      // old one is closed at the row above.
      if (above < open.size() && open[above].x0 == tx && open[above].x1 == end) next.push_back(open[above++]);
      else next.push_back({tx, end, ty});
      tx = end + 1;
    }
    while (above < open.size()) close(open[above++], ty - 1);
    std::swap(open, next);
  }
  for (const Open& o : open) close(o, ty1);
}

void CompositorFrame::MarkSpan(int tileRow, int left, int right) {
  // Without these limits the loop could write outside this tile row.
  left = std::max(left, 0);
  right = std::min(right, width_);
  std::uint8_t* row = hidden_.data() + size_t(tileRow) * size_t(tilesX_);
  // Only tiles wholly inside the span count, a narrow last one up to the output's edge. With
  // 16-pixel tiles and a width of 100, [10, 100) marks tiles 1 to 6.
  for (int tx = (left + kTile - 1) / kTile; tx * kTile < right && std::min(tx * kTile + kTile, width_) <= right; ++tx)
    row[tx] = 1;
}

void CompositorFrame::Cover(const Drawing& d) {
  const auto coverRect = [&](const SDL_Rect& r) {
    for (int ty = std::max(0, (r.y + kTile - 1) / kTile); ty < tilesY_; ++ty) {
      const int top = ty * kTile, bottom = std::min(top + kTile, height_);
      if (top < r.y) continue;
      if (bottom > r.y + r.h) break;
      MarkSpan(ty, r.x, r.x + r.w);
    }
  };
  switch (d.kind) {
    // Everything recorded before a clear is thereby skipped.
    case Kind::clear: std::fill(hidden_.begin(), hidden_.end(), std::uint8_t(1)); return;
    case Kind::fill:
      if (d.alpha == 255) coverRect(d.bounds);
      return;
    case Kind::stretched:
      if (d.alpha == 255 && d.image->IsOpaque()) coverRect(d.bounds);
      return;
    case Kind::other: return;
    case Kind::image: break;
  }
  if (d.alpha != 255) return;
  // A band of tiles is hidden where every row of the image across it is opaque.
  const CompositeImage& image = *d.image;
  std::vector<Span> spans, narrowed;
  for (int ty = std::max(0, (d.y + kTile - 1) / kTile); ty < tilesY_; ++ty) {
    const int top = ty * kTile, bottom = std::min(top + kTile, height_);
    // These two checks keep the rows asked of the image within 0 to Height() - 1.
    if (top < d.y) continue;
    if (bottom > d.y + image.Height()) break;
    spans.assign(image.SpansBegin(top - d.y), image.SpansEnd(top - d.y));
    for (int y = top + 1; y < bottom && !spans.empty(); ++y) {
      Intersect(spans, image.SpansBegin(y - d.y), image.SpansEnd(y - d.y), narrowed);
      std::swap(spans, narrowed);
    }
    const int w = image.Width();
    // Mirroring swaps a span's ends: in a width of 100, [10, 30) becomes [70, 90).
    for (const Span& s : spans)
      if (d.mirrored) MarkSpan(ty, d.x + w - s.end, d.x + w - s.start);
      else MarkSpan(ty, d.x + s.start, d.x + s.end);
  }
}

}  // namespace engine
