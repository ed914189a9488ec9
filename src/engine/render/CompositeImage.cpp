#include "engine/render/CompositeImage.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Runs shorter than this are blended with their neighbours: a call per run
// costs more than blending a few pixels.
constexpr int kShortestRun = 8;

enum class Coverage { none, partial, full };

Coverage Of(std::uint32_t pixel) {
  const std::uint32_t a = pixel >> 24;
  return a == 0 ? Coverage::none : a == 255 ? Coverage::full : Coverage::partial;
}

// round(x / 255) for x up to 255 * 255.
inline std::uint32_t Div255(std::uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

inline std::uint32_t BlendPixel(std::uint32_t s, std::uint32_t d, std::uint32_t a) {
  const std::uint32_t inverse = 255 - a;
  s |= 0xFF000000u;  // the target's alpha grows by the source's
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8)
    out |= Div255(((s >> shift) & 0xFF) * a + ((d >> shift) & 0xFF) * inverse) << shift;
  return out;
}

// Blends n source pixels over n target pixels, each by its own alpha times `fade` / 255.
void BlendRun(const std::uint32_t* source, std::uint32_t* target, int n, std::uint32_t fade) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(255);
  const __m128i half = _mm_set1_epi16(128);
  const __m128i alphaByte = _mm_set1_epi32(int(0xFF000000u));
  const __m128i fadeBy = _mm_set1_epi32(int(fade));
  auto div255 = [&](__m128i x) {
    x = _mm_add_epi16(x, half);
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i));
    __m128i alpha = _mm_srli_epi32(s, 24);
    if (fade != 255) alpha = div255(_mm_mullo_epi16(alpha, fadeBy));
    const int mask = _mm_movemask_epi8(_mm_cmpeq_epi32(alpha, zero));
    if (mask == 0xFFFF) continue;  // four see-through pixels
    alpha = _mm_or_si128(alpha, _mm_slli_epi32(alpha, 16));
    s = _mm_or_si128(s, alphaByte);
    __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
    const __m128i aLow = _mm_unpacklo_epi32(alpha, alpha), aHigh = _mm_unpackhi_epi32(alpha, alpha);
    const __m128i low = div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(s, zero), aLow),
                                             _mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), _mm_sub_epi16(full, aLow))));
    const __m128i high = div255(_mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(s, zero), aHigh),
                                              _mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), _mm_sub_epi16(full, aHigh))));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), _mm_packus_epi16(low, high));
  }
#endif
  for (; i < n; ++i) {
    std::uint32_t a = source[i] >> 24;
    if (fade != 255) a = Div255(a * fade);
    if (a != 0) target[i] = BlendPixel(source[i], target[i], a);
  }
}

// Blends one colour (alpha in its top byte) over n target pixels.
void FillRun(std::uint32_t colour, std::uint32_t* target, int n) {
  const std::uint32_t a = colour >> 24;
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i half = _mm_set1_epi16(128);
  const __m128i source = _mm_unpacklo_epi8(_mm_set1_epi32(int(colour | 0xFF000000u)), zero);
  const __m128i weighted = _mm_add_epi16(_mm_mullo_epi16(source, _mm_set1_epi16(short(a))), half);
  const __m128i inverse = _mm_set1_epi16(short(255 - a));
  auto blend = [&](__m128i d) {
    const __m128i x = _mm_add_epi16(weighted, _mm_mullo_epi16(d, inverse));
    return _mm_srli_epi16(_mm_add_epi16(x, _mm_srli_epi16(x, 8)), 8);
  };
  for (; i + 4 <= n; i += 4) {
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(target + i));
    const __m128i out = _mm_packus_epi16(blend(_mm_unpacklo_epi8(d, zero)), blend(_mm_unpackhi_epi8(d, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target + i), out);
  }
#endif
  for (; i < n; ++i) target[i] = BlendPixel(colour, target[i], a);
}

struct Locked {
  explicit Locked(SDL_Surface& s) : surface(s), locked(SDL_MUSTLOCK(&s) && SDL_LockSurface(&s) == 0) {}
  ~Locked() {
    if (locked) SDL_UnlockSurface(&surface);
  }
  SDL_Surface& surface;
  bool locked;
};

std::uint32_t* Row(SDL_Surface& s, int y) {
  return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s.pixels) + size_t(y) * size_t(s.pitch));
}

}  // namespace

CompositeImage::CompositeImage(SvgPicture::SurfacePtr pixels, bool opaque)
    : pixels_(std::move(pixels)), opaque_(opaque) {
  const int w = Width(), h = Height();
  rowStarts_.reserve(size_t(h) + 1);
  struct Raw {
    int start, length;
    Coverage coverage;
  };
  std::vector<Raw> raw;
  for (int y = 0; y < h; ++y) {
    rowStarts_.push_back(std::uint32_t(runs_.size()));
    if (opaque) {
      runs_.push_back({0, w, true});
      continue;
    }
    const std::uint32_t* row = Row(*pixels_, y);
    raw.clear();
    for (int x = 0; x < w;) {
      const Coverage c = Of(row[x]);
      int end = x + 1;
      while (end < w && Of(row[end]) == c) ++end;
      raw.push_back({x, end - x, c});
      x = end;
    }
    // Short copies and short gaps inside a row are blended with what is around them.
    for (size_t i = 0; i < raw.size(); ++i) {
      const bool inside = i > 0 && i + 1 < raw.size();
      if (raw[i].length < kShortestRun && (raw[i].coverage == Coverage::full || (inside && raw[i].coverage == Coverage::none)))
        raw[i].coverage = Coverage::partial;
    }
    for (const Raw& r : raw) {
      if (r.coverage == Coverage::none) continue;
      const bool copy = r.coverage == Coverage::full;
      if (!copy && !runs_.empty() && runs_.size() > rowStarts_.back() && !runs_.back().opaque &&
          runs_.back().start + runs_.back().length == r.start)
        runs_.back().length += r.length;
      else
        runs_.push_back({r.start, r.length, copy});
    }
  }
  rowStarts_.push_back(std::uint32_t(runs_.size()));
}

int CompositeImage::Width() const { return pixels_->w; }
int CompositeImage::Height() const { return pixels_->h; }

bool CompositeImage::IsCompositorTarget(const SDL_Surface& target) {
  const SDL_PixelFormat& f = *target.format;
  return f.BytesPerPixel == 4 && f.Rmask == 0x00FF0000u && f.Gmask == 0x0000FF00u && f.Bmask == 0x000000FFu;
}

void CompositeImage::DrawOn(SDL_Surface& target, int x, int y, std::uint8_t alpha) const {
  const SDL_Rect& clip = target.clip_rect;
  const int top = std::max(y, clip.y), bottom = std::min(y + Height(), clip.y + clip.h);
  const int left = std::max(x, clip.x), right = std::min(x + Width(), clip.x + clip.w);
  if (top >= bottom || left >= right) return;
  Locked lock(target);
  for (int ty = top; ty < bottom; ++ty) {
    const int sy = ty - y;
    const std::uint32_t* source = Row(*pixels_, sy);
    std::uint32_t* row = Row(target, ty);
    for (const Run* r = RowBegin(sy); r != RowEnd(sy); ++r) {
      const int from = std::max(r->start, left - x), to = std::min(r->start + r->length, right - x);
      if (from >= to) continue;
      if (r->opaque && alpha == 255)
        std::memcpy(row + x + from, source + from, size_t(to - from) * 4);
      else
        BlendRun(source + from, row + x + from, to - from, alpha);
    }
  }
}

void CompositeImage::DrawStretchedOn(SDL_Surface& target, const SDL_Rect& to, std::uint8_t alpha) const {
  SDL_Rect area;
  if (to.w <= 0 || to.h <= 0 || !SDL_IntersectRect(&to, &target.clip_rect, &area)) return;
  // Source steps per target pixel in 16.16 fixed point, sampled at pixel centres.
  const std::uint64_t stepX = (std::uint64_t(Width()) << 16) / std::uint64_t(to.w);
  const std::uint64_t stepY = (std::uint64_t(Height()) << 16) / std::uint64_t(to.h);
  std::vector<std::uint32_t> row(size_t(area.w));
  std::vector<int> columns(size_t(area.w));
  for (int x = 0; x < area.w; ++x)
    columns[size_t(x)] = std::min(Width() - 1, int((std::uint64_t(area.x - to.x + x) * stepX + stepX / 2) >> 16));
  Locked lock(target);
  for (int y = area.y; y < area.y + area.h; ++y) {
    const int sy = std::min(Height() - 1, int((std::uint64_t(y - to.y) * stepY + stepY / 2) >> 16));
    const std::uint32_t* source = Row(*pixels_, sy);
    std::uint32_t* out = Row(target, y) + area.x;
    if (opaque_ && alpha == 255) {
      for (int x = 0; x < area.w; ++x) out[x] = source[columns[size_t(x)]];
      continue;
    }
    for (int x = 0; x < area.w; ++x) row[size_t(x)] = source[columns[size_t(x)]];
    if (opaque_)
      for (std::uint32_t& p : row) p |= 0xFF000000u;
    BlendRun(row.data(), out, area.w, alpha);
  }
}

void CompositeImage::Fill(SDL_Surface& target, const SDL_Rect& rect, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                          std::uint8_t a) {
  SDL_Rect area;
  if (a == 0 || !SDL_IntersectRect(&rect, &target.clip_rect, &area)) return;
  const std::uint32_t colour = std::uint32_t(a) << 24 | std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
  Locked lock(target);
  for (int y = area.y; y < area.y + area.h; ++y) {
    std::uint32_t* row = Row(target, y) + area.x;
    if (a == 255) std::fill(row, row + area.w, colour);
    else FillRun(colour, row, area.w);
  }
}

}  // namespace engine
