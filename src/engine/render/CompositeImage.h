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
// to copy (opaque), to blend (partly see-through) and, between them, to skip
// (fully transparent), so that a mostly opaque picture costs a copy and its
// see-through margins nothing.
class CompositeImage {
 public:
  struct Run {
    int start, length;
    bool opaque;
  };

  // `opaque`: every pixel is opaque (the alpha byte is then not read).
  CompositeImage(SvgPicture::SurfacePtr pixels, bool opaque);

  int Width() const;
  int Height() const;
  SDL_Surface& Pixels() const { return *pixels_; }
  // The runs of row y, left to right.
  const Run* RowBegin(int y) const { return runs_.data() + rowStarts_[size_t(y)]; }
  const Run* RowEnd(int y) const { return runs_.data() + rowStarts_[size_t(y) + 1]; }

  // Whether the compositor can draw on this surface (32-bit, ARGB8888's layout).
  static bool IsCompositorTarget(const SDL_Surface& target);
  // Draws the image with its top-left corner at (x, y) of `target`, clipped to
  // it, faded by `alpha` (255: as it is). SDL's blend: colour = source x alpha +
  // target x (1 - alpha); the target's alpha grows as SDL's does.
  void DrawOn(SDL_Surface& target, int x, int y, std::uint8_t alpha) const;
  // The image stretched to `to` (pixels of the target, clipped to it), each
  // target pixel taking the nearest source pixel: for pictures whose size is
  // changing (a zoom), until a raster of the new size is made.
  void DrawStretchedOn(SDL_Surface& target, const SDL_Rect& to, std::uint8_t alpha) const;
  // A rectangle of one colour blended over the target the same way.
  static void Fill(SDL_Surface& target, const SDL_Rect& rect, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                   std::uint8_t a);

 private:
  SvgPicture::SurfacePtr pixels_;
  std::vector<Run> runs_;
  std::vector<std::uint32_t> rowStarts_;  // Height() + 1 offsets into runs_
  bool opaque_;
};

}  // namespace engine
