#include "engine/render/CompositeImage.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <cwchar>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && defined(__x86_64__)
#define COMPOSITE_AVX2 1
#include <immintrin.h>
#endif

namespace engine {

namespace {

// Each channel scaled by the tint's (0xRRGGBB), as SDL's colour modulation does.
std::uint32_t Tinted(std::uint32_t p, std::uint32_t tint) {
  const std::uint32_t tr = tint >> 16 & 0xFF, tg = tint >> 8 & 0xFF, tb = tint & 0xFF;
  return (p & 0xFF000000u) | ((p >> 16 & 0xFF) * tr / 255) << 16 | ((p >> 8 & 0xFF) * tg / 255) << 8 | (p & 0xFF) * tb / 255;
}

// Runs shorter than this are blended with their neighbours: a call per run
// costs more than blending a few pixels.
constexpr int kShortestRun = 8;
// Opaque stretches of one colour at least this long are kept as that colour
// alone: shorter ones cost more as a run of their own than as pixels.
constexpr int kShortestFill = 8;
// Pixels of one colour blended at a time (a faded fill).
constexpr int kColourBatch = 64;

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

#if defined(COMPOSITE_AVX2)
// Eight pixels at a time where the processor has AVX2 (chosen at run time):
// the very arithmetic of the four-pixel loops below, lane for lane.
__attribute__((target("avx2"))) inline __m256i Div255Wide(__m256i x) {
  x = _mm256_add_epi16(x, _mm256_set1_epi16(128));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) int BlendRunWide(const std::uint32_t* source, std::uint32_t* target, int n,
                                                 std::uint32_t fade) {
  const __m256i zero = _mm256_setzero_si256();
  const __m256i full = _mm256_set1_epi16(255);
  const __m256i alphaByte = _mm256_set1_epi32(int(0xFF000000u));
  const __m256i fadeBy = _mm256_set1_epi32(int(fade));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i));
    __m256i alpha = _mm256_srli_epi32(s, 24);
    if (fade != 255) alpha = Div255Wide(_mm256_mullo_epi16(alpha, fadeBy));
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(alpha, zero)) == -1) continue;  // eight see-through pixels
    alpha = _mm256_or_si256(alpha, _mm256_slli_epi32(alpha, 16));
    s = _mm256_or_si256(s, alphaByte);
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + i));
    const __m256i aLow = _mm256_unpacklo_epi32(alpha, alpha), aHigh = _mm256_unpackhi_epi32(alpha, alpha);
    const __m256i low = Div255Wide(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(s, zero), aLow),
                                                    _mm256_mullo_epi16(_mm256_unpacklo_epi8(d, zero), _mm256_sub_epi16(full, aLow))));
    const __m256i high = Div255Wide(_mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(s, zero), aHigh),
                                                     _mm256_mullo_epi16(_mm256_unpackhi_epi8(d, zero), _mm256_sub_epi16(full, aHigh))));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), _mm256_packus_epi16(low, high));
  }
  return i;
}

// x / 255 rounded, for x = weighted + d * inverse (weighted holding the + 128).
__attribute__((target("avx2"))) inline __m256i FillBlendWide(__m256i d, __m256i weighted, __m256i inverse) {
  const __m256i x = _mm256_add_epi16(weighted, _mm256_mullo_epi16(d, inverse));
  return _mm256_srli_epi16(_mm256_add_epi16(x, _mm256_srli_epi16(x, 8)), 8);
}

__attribute__((target("avx2"))) int FillRunWide(std::uint32_t colour, std::uint32_t* target, int n) {
  const std::uint32_t a = colour >> 24;
  const __m256i zero = _mm256_setzero_si256();
  const __m256i source = _mm256_unpacklo_epi8(_mm256_set1_epi32(int(colour | 0xFF000000u)), zero);
  const __m256i weighted =
      _mm256_add_epi16(_mm256_mullo_epi16(source, _mm256_set1_epi16(short(a))), _mm256_set1_epi16(128));
  const __m256i inverse = _mm256_set1_epi16(short(255 - a));
  int i = 0;
  for (; i + 8 <= n; i += 8) {
    const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(target + i));
    const __m256i out = _mm256_packus_epi16(FillBlendWide(_mm256_unpacklo_epi8(d, zero), weighted, inverse),
                                            FillBlendWide(_mm256_unpackhi_epi8(d, zero), weighted, inverse));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target + i), out);
  }
  return i;
}

bool Wide() {
  static const bool wide = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return wide;
}
#endif

// Blends n source pixels over n target pixels, each by its own alpha times `fade` / 255.
void BlendRun(const std::uint32_t* source, std::uint32_t* target, int n, std::uint32_t fade) {
  int i = 0;
#if defined(COMPOSITE_AVX2)
  if (Wide()) i = BlendRunWide(source, target, n, fade);
#endif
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
#if defined(COMPOSITE_AVX2)
  if (Wide()) i = FillRunWide(colour, target, n);
#endif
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

// Sets n pixels to one colour. Where wchar_t is 32 bits the C library's
// wmemset is that very operation, with the widest stores the processor has.
inline void SetPixels(std::uint32_t* target, int n, std::uint32_t colour) {
  if constexpr (sizeof(wchar_t) == sizeof(std::uint32_t)) {
    wchar_t c;
    std::memcpy(&c, &colour, sizeof c);
    std::wmemset(reinterpret_cast<wchar_t*>(target), c, size_t(n));
  } else {
    std::fill(target, target + n, colour);
  }
}

// Blends one colour n times, each by its alpha times `fade` / 255, as BlendRun
// would blend n pixels of that colour.
void BlendColour(std::uint32_t colour, std::uint32_t* target, int n, std::uint32_t fade) {
  std::uint32_t batch[kColourBatch];
  std::fill(batch, batch + kColourBatch, colour);
  for (; n > 0; n -= kColourBatch, target += kColourBatch) BlendRun(batch, target, std::min(n, kColourBatch), fade);
}

// Blends n pixels of one see-through colour (alpha in its top byte) faded
// by `fade`, exactly as BlendRun would blend n such pixels.
void ShadeRun(std::uint32_t colour, std::uint32_t* target, int n, std::uint32_t fade) {
  std::uint32_t a = colour >> 24;
  if (fade != 255) a = Div255(a * fade);
  if (a != 0) FillRun((colour & 0xFFFFFFu) | a << 24, target, n);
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

// The part of the target a drawing may touch: its clip rectangle and `clip`.
bool Allowed(const SDL_Surface& target, const SDL_Rect& clip, SDL_Rect& area) {
  return SDL_IntersectRect(&target.clip_rect, &clip, &area) == SDL_TRUE;
}

}  // namespace

CompositeImage::CompositeImage(SvgPicture::SurfacePtr pixels, bool opaque)
    : width_(pixels->w), height_(pixels->h), format_(pixels->format->format), opaque_(opaque) {
  // A raster with red and blue the other way round (as the SVG reader makes
  // them) is read a row at a time into ARGB8888's order, with no copy of it all.
  const bool swapped = pixels->format->BytesPerPixel == 4 && pixels->format->Rmask == 0x000000FFu &&
                       pixels->format->Bmask == 0x00FF0000u;
  if (swapped) format_ = SDL_PIXELFORMAT_ARGB8888;
  std::vector<std::uint32_t> swappedRow(swapped ? size_t(width_) : 0);
  if (width_ > 0xFFFF) throw std::length_error("a picture too wide for the compositor");
  Locked lock(*pixels);
  rowStarts_.reserve(size_t(height_) + 1);
  spanStarts_.reserve(size_t(height_) + 1);
  struct Raw {
    int start, length;
    Coverage coverage;
  };
  std::vector<Raw> raw;
  const auto add = [&](int start, int length, RunKind kind, std::uint32_t value) {
    runs_.push_back({std::uint16_t(start), std::uint16_t(length), kind, value});
  };
  const auto addPixels = [&](const std::uint32_t* row, int start, int end, RunKind kind) {
    if (start >= end) return;
    const Run* last = runs_.size() > rowStarts_.back() ? &runs_.back() : nullptr;
    if (kind == RunKind::blend && last && last->kind == RunKind::blend && last->start + last->length == start) {
      runs_.back().length = std::uint16_t(runs_.back().length + (end - start));
    } else {
      add(start, end - start, kind, std::uint32_t(pixels_.size()));
    }
    const std::uint32_t alpha = kind == RunKind::copy ? 0xFF000000u : 0;  // an opaque format's may be unset
    for (int i = start; i < end; ++i) pixels_.push_back(row[i] | alpha);
  };
  for (int y = 0; y < height_; ++y) {
    rowStarts_.push_back(std::uint32_t(runs_.size()));
    const std::uint32_t* row = Row(*pixels, y);
    if (swapped) {
      for (int x = 0; x < width_; ++x)
        swappedRow[size_t(x)] = (row[x] & 0xFF00FF00u) | (row[x] >> 16 & 0xFFu) | (row[x] & 0xFFu) << 16;
      row = swappedRow.data();
    }
    raw.clear();
    if (opaque) {
      raw.push_back({0, width_, Coverage::full});
    } else {
      for (int x = 0; x < width_;) {
        const Coverage c = Of(row[x]);
        int end = x + 1;
        while (end < width_ && Of(row[end]) == c) ++end;
        raw.push_back({x, end - x, c});
        x = end;
      }
      // Short copies and short gaps inside a row are blended with what is around them.
      for (size_t i = 0; i < raw.size(); ++i) {
        const bool inside = i > 0 && i + 1 < raw.size();
        if (raw[i].length < kShortestRun &&
            (raw[i].coverage == Coverage::full || (inside && raw[i].coverage == Coverage::none)))
          raw[i].coverage = Coverage::partial;
      }
    }
    for (const Raw& r : raw) {
      if (r.coverage == Coverage::none) continue;
      const int end = r.start + r.length;
      if (r.coverage == Coverage::partial) {
        // Long stretches of one see-through colour (a soft shade, a row of
        // a vertical gradient) are shades, the rest blends.
        int blendFrom = r.start;
        for (int x = r.start; x < end;) {
          int same = x + 1;
          while (same < end && row[same] == row[x]) ++same;
          const std::uint32_t a = row[x] >> 24;
          if (same - x >= kShortestFill && a != 0 && a != 255) {
            addPixels(row, blendFrom, x, RunKind::blend);
            add(x, same - x, RunKind::shade, row[x]);
            blendFrom = same;
          }
          x = same;
        }
        addPixels(row, blendFrom, end, RunKind::blend);
        continue;
      }
      // Opaque: long stretches of one colour are fills, the rest copies.
      int copyFrom = r.start;
      for (int x = r.start; x < end;) {
        int same = x + 1;
        while (same < end && (row[same] | 0xFF000000u) == (row[x] | 0xFF000000u)) ++same;
        if (same - x >= kShortestFill) {
          addPixels(row, copyFrom, x, RunKind::copy);
          add(x, same - x, RunKind::fill, row[x] | 0xFF000000u);
          copyFrom = same;
        }
        x = same;
      }
      addPixels(row, copyFrom, end, RunKind::copy);
    }
    spanStarts_.push_back(std::uint32_t(spans_.size()));
    for (const Run* r = RowBegin(y); r != runs_.data() + runs_.size(); ++r) {
      if (r->kind == RunKind::blend || r->kind == RunKind::shade) continue;
      const std::uint16_t end = std::uint16_t(r->start + r->length);
      if (spans_.size() > spanStarts_.back() && spans_.back().end == r->start) spans_.back().end = end;
      else spans_.push_back({r->start, end});
    }
  }
  rowStarts_.push_back(std::uint32_t(runs_.size()));
  spanStarts_.push_back(std::uint32_t(spans_.size()));
  runs_.shrink_to_fit();
  pixels_.shrink_to_fit();
  spans_.shrink_to_fit();
}

size_t CompositeImage::Bytes() const {
  return sizeof(*this) + runs_.capacity() * sizeof(Run) + pixels_.capacity() * sizeof(std::uint32_t) +
         spans_.capacity() * sizeof(Span) + (rowStarts_.capacity() + spanStarts_.capacity()) * sizeof(std::uint32_t);
}

void CompositeImage::DecodeRow(int y, std::uint32_t* out) const {
  std::fill(out, out + width_, 0u);
  for (const Run* r = RowBegin(y); r != RowEnd(y); ++r) {
    if (r->kind == RunKind::fill || r->kind == RunKind::shade) std::fill(out + r->start, out + r->start + r->length, r->value);
    else std::memcpy(out + r->start, pixels_.data() + r->value, size_t(r->length) * 4);
  }
}

SvgPicture::SurfacePtr CompositeImage::Unpack() const {
  SvgPicture::SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, format_));
  if (!s) throw std::runtime_error(std::string("cannot unpack a picture: ") + SDL_GetError());
  Locked lock(*s);
  for (int y = 0; y < height_; ++y) DecodeRow(y, Row(*s, y));
  if (opaque_) return s;
  // A see-through pixel takes the mean colour of its visible neighbours, as
  // the rasteriser leaves it: SDL's filtering, when it turns the picture,
  // blends edges towards the picture's colours rather than towards black.
  for (int y = 0; y < height_; ++y) {
    std::uint32_t* row = Row(*s, y);
    for (int x = 0; x < width_; ++x) {
      if (row[x] >> 24 != 0) continue;
      std::uint32_t r = 0, g = 0, b = 0, n = 0;
      const auto take = [&](std::uint32_t p) {
        if (p >> 24 == 0) return;
        r += (p >> 16) & 0xFF;
        g += (p >> 8) & 0xFF;
        b += p & 0xFF;
        ++n;
      };
      // The same neighbours as the rasteriser's (which skips the first row and column).
      if (x - 1 > 0) take(row[x - 1]);
      if (x + 1 < width_) take(row[x + 1]);
      if (y - 1 > 0) take(Row(*s, y - 1)[x]);
      if (y + 1 < height_) take(Row(*s, y + 1)[x]);
      if (n > 0) row[x] = (r / n) << 16 | (g / n) << 8 | (b / n);
    }
  }
  return s;
}

bool CompositeImage::IsCompositorTarget(const SDL_Surface& target) {
  const SDL_PixelFormat& f = *target.format;
  return f.BytesPerPixel == 4 && f.Rmask == 0x00FF0000u && f.Gmask == 0x0000FF00u && f.Bmask == 0x000000FFu;
}

void CompositeImage::DrawOn(SDL_Surface& target, int x, int y, std::uint8_t alpha, const SDL_Rect& clip,
                            bool mirrored, std::uint32_t tint) const {
  SDL_Rect area;
  if (!Allowed(target, clip, area)) return;
  const int top = std::max(y, area.y), bottom = std::min(y + height_, area.y + area.h);
  int left = std::max(x, area.x), right = std::min(x + width_, area.x + area.w);
  if (top >= bottom || left >= right) return;
  // Mirrored, source column s lands on x + width - 1 - s: the source columns
  // to draw are the mirror of the target's, each run's pixels reversed.
  // Tinted, each channel is scaled by the tint's as SDL's colour modulation does.
  const bool tinted = (tint & 0xFFFFFFu) != 0xFFFFFFu;
  const auto tinting = [tint](std::uint32_t p) { return Tinted(p, tint); };
  std::vector<std::uint32_t> changed(mirrored || tinted ? size_t(width_) : 0);
  if (mirrored) std::tie(left, right) = std::pair{2 * x + width_ - right, 2 * x + width_ - left};
  const auto place = [&](int from, int to) { return mirrored ? width_ - to : from; };
  Locked lock(target);
  for (int ty = top; ty < bottom; ++ty) {
    const int sy = ty - y;
    std::uint32_t* row = Row(target, ty) + x;
    // Only the runs across [left, right): a picture drawn in pieces (where
    // it is not hidden) need not walk its whole row for each.
    const Run* end = RowEnd(sy);
    const Run* r = std::partition_point(RowBegin(sy), end, [&](const Run& run) { return run.start + run.length <= left - x; });
    for (; r != end && r->start < right - x; ++r) {
      const int from = std::max(int(r->start), left - x), to = std::min(r->start + r->length, right - x);
      const int n = to - from;
      std::uint32_t* out = row + place(from, to);
      if (r->kind == RunKind::shade) {
        ShadeRun(tinted ? tinting(r->value) : r->value, out, n, alpha);
        continue;
      }
      if (r->kind == RunKind::fill) {
        const std::uint32_t colour = tinted ? tinting(r->value) : r->value;
        if (alpha == 255) SetPixels(out, n, colour);
        else BlendColour(colour, out, n, alpha);
        continue;
      }
      const std::uint32_t* source = pixels_.data() + r->value + (from - r->start);
      if (mirrored) std::reverse_copy(source, source + n, changed.begin());
      else if (tinted) std::copy(source, source + n, changed.begin());
      if (tinted) std::transform(changed.begin(), changed.begin() + n, changed.begin(), tinting);
      if (mirrored || tinted) source = changed.data();
      if (r->kind == RunKind::copy && alpha == 255) std::memcpy(out, source, size_t(n) * 4);
      else BlendRun(source, out, n, alpha);
    }
  }
}

void CompositeImage::DrawStretchedOn(SDL_Surface& target, const SDL_Rect& to, std::uint8_t alpha,
                                     const SDL_Rect& clip, std::uint32_t tint) const {
  SDL_Rect allowed, area;
  if (to.w <= 0 || to.h <= 0 || !Allowed(target, clip, allowed) || !SDL_IntersectRect(&to, &allowed, &area)) return;
  // Source steps per target pixel in 16.16 fixed point, sampled at pixel centres.
  const std::uint64_t stepX = (std::uint64_t(width_) << 16) / std::uint64_t(to.w);
  const std::uint64_t stepY = (std::uint64_t(height_) << 16) / std::uint64_t(to.h);
  std::vector<std::uint32_t> row(size_t(area.w));
  std::vector<int> columns(size_t(area.w));
  for (int x = 0; x < area.w; ++x)
    columns[size_t(x)] = std::min(width_ - 1, int((std::uint64_t(area.x - to.x + x) * stepX + stepX / 2) >> 16));
  const bool tinted = (tint & 0xFFFFFFu) != 0xFFFFFFu;
  Locked lock(target);
  for (int y = area.y; y < area.y + area.h; ++y) {
    const int sy = std::min(height_ - 1, int((std::uint64_t(y - to.y) * stepY + stepY / 2) >> 16));
    std::uint32_t* out = Row(target, y) + area.x;
    // The source row's runs in turn, each over the target pixels whose
    // columns fall in it: only what shows is read, a fill stays a fill.
    const Run* r = RowBegin(sy);
    const Run* const end = RowEnd(sy);
    for (int x = 0; x < area.w;) {
      const int column = columns[size_t(x)];
      while (r != end && r->start + r->length <= column) ++r;
      if (r == end) break;  // see-through to the row's end
      int x1 = x;
      if (column < r->start) {  // see-through up to the run
        while (x1 < area.w && columns[size_t(x1)] < r->start) ++x1;
        x = x1;
        continue;
      }
      while (x1 < area.w && columns[size_t(x1)] < r->start + r->length) ++x1;
      const int n = x1 - x;
      if (r->kind == RunKind::fill) {
        const std::uint32_t colour = tinted ? Tinted(r->value, tint) : r->value;
        if (alpha == 255) SetPixels(out + x, n, colour);
        else BlendColour(colour, out + x, n, alpha);
      } else if (r->kind == RunKind::shade) {
        ShadeRun(tinted ? Tinted(r->value, tint) : r->value, out + x, n, alpha);
      } else {
        const std::uint32_t* pixels = pixels_.data() + r->value - r->start;
        for (int k = 0; k < n; ++k) {
          const std::uint32_t p = pixels[columns[size_t(x + k)]];
          row[size_t(k)] = tinted ? Tinted(p, tint) : p;
        }
        if (r->kind == RunKind::copy && alpha == 255) std::memcpy(out + x, row.data(), size_t(n) * 4);
        else BlendRun(row.data(), out + x, n, alpha);
      }
      x = x1;
    }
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
    if (a == 255) SetPixels(row, area.w, colour);
    else FillRun(colour, row, area.w);
  }
}

}  // namespace engine
