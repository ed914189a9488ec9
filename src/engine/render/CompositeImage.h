#pragma once
#include <cstdint>
#include <vector>

#include "engine/render/SvgPicture.h"

struct SDL_Surface;
struct SDL_Rect;

namespace engine {

// A picture's pixels as the software compositor draws them: 32 bits a pixel
// with red, green and blue where ARGB8888 has them and straight alpha on top
// (ARGB8888, or an opaque format of the same layout), each row cut into runs
// to fill (opaque, one colour), to copy (opaque), to blend (partly
// see-through), to shade (partly see-through, one colour) and, between
// them, to skip (fully transparent). Only the pixels of copied and blended
// runs are kept: flat vector art is mostly stretches of one colour, so a
// picture takes a fraction of its raster's memory and a mostly opaque one
// costs a fill or a copy to draw.
class CompositeImage {
 public:
  enum class RunKind : std::uint8_t { fill, copy, blend, shade };
  struct Run {
    std::uint16_t start, length;
    RunKind kind;
    std::uint32_t value;  // fill, shade: the colour (shade: with its alpha); copy, blend: where its pixels start
  };

  // `opaque`: every pixel is opaque (the alpha byte is then not read). The
  // pixels may also have red and blue the other way round (ABGR8888).
  CompositeImage(SvgPicture::SurfacePtr pixels, bool opaque);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool IsOpaque() const { return opaque_; }
  // The runs of row y, left to right.
  const Run* RowBegin(int y) const { return runs_.data() + rowStarts_[size_t(y)]; }
  const Run* RowEnd(int y) const { return runs_.data() + rowStarts_[size_t(y) + 1]; }
  // The opaque stretches of row y, pixels [start, end), left to right: what
  // the image hides of whatever is under it.
  struct Span {
    std::uint16_t start, end;
  };
  const Span* SpansBegin(int y) const { return spans_.data() + spanStarts_[size_t(y)]; }
  const Span* SpansEnd(int y) const { return spans_.data() + spanStarts_[size_t(y) + 1]; }
  // Bytes the image keeps.
  size_t Bytes() const;
  // The whole raster again, in the format it was made from (for an SDL
  // texture of it).
  SvgPicture::SurfacePtr Unpack() const;

  // Whether the compositor can draw on this surface (32-bit, ARGB8888's layout).
  static bool IsCompositorTarget(const SDL_Surface& target);
  // Draws the image with its top-left corner at (x, y) of `target`, clipped to
  // `clip` and the target's own clip rectangle, faded by `alpha` (255: as it
  // is), `mirrored` left for right, tinted by `tint` (0xRRGGBB; white: as it
  // is). SDL's blend: colour = source x alpha + target x (1 - alpha); the
  // target's alpha grows as SDL's does.
  void DrawOn(SDL_Surface& target, int x, int y, std::uint8_t alpha, const SDL_Rect& clip, bool mirrored = false,
              std::uint32_t tint = 0xFFFFFFu) const;
  // The image stretched to `to` (pixels of the target, clipped the same way),
  // each target pixel taking the nearest source pixel, and tinted as DrawOn
  // tints: for pictures whose size is changing (a zoom), until a raster of the
  // new size is made, and for those bigger than any raster.
  void DrawStretchedOn(SDL_Surface& target, const SDL_Rect& to, std::uint8_t alpha, const SDL_Rect& clip,
                       std::uint32_t tint = 0xFFFFFFu) const;
  // A rectangle of one colour blended over the target the same way.
  static void Fill(SDL_Surface& target, const SDL_Rect& rect, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                   std::uint8_t a);

 private:
  // Row y's pixels, see-through ones as 0, into `out` (Width() pixels).
  void DecodeRow(int y, std::uint32_t* out) const;

  int width_ = 0, height_ = 0;
  std::uint32_t format_ = 0;  // SDL's pixel format of the raster
  std::vector<Run> runs_;
  std::vector<std::uint32_t> rowStarts_;  // Height() + 1 offsets into runs_
  std::vector<std::uint32_t> pixels_;     // of the copied and blended runs
  std::vector<Span> spans_;
  std::vector<std::uint32_t> spanStarts_;  // Height() + 1 offsets into spans_
  bool opaque_;
};

}  // namespace engine
