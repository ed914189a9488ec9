#pragma once
#include <SDL_rect.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

struct SDL_Surface;

namespace engine {

class CompositeImage;

// The software compositor's drawings of one frame, kept until the frame is
// read or presented and then drawn back to front, each only where no opaque
// drawing in front of it hides it: the sky under the hills, the hills under
// the ground, the level under a dialog's panel cost nothing. What is left out
// is decided on tiles of kTile x kTile pixels wholly hidden, so the frame
// comes out exactly as if everything had been drawn.
class CompositorFrame {
 public:
  static constexpr int kTile = 8;  // pixels a side

  // The whole output set to one colour, as SDL's clear sets it (`mapped`: in
  // the target's own format).
  void Clear(std::uint32_t mapped);
  // `tint`: 0xRRGGBB, white for none.
  void Image(std::shared_ptr<const CompositeImage> image, int x, int y, std::uint8_t alpha, bool mirrored = false,
             std::uint32_t tint = 0xFFFFFFu);
  void Stretched(std::shared_ptr<const CompositeImage> image, const SDL_Rect& to, std::uint8_t alpha,
                 std::uint32_t tint = 0xFFFFFFu);
  void Fill(const SDL_Rect& rect, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
  // A drawing SDL makes (turned, tinted): left out only when wholly hidden.
  void Other(const SDL_Rect& bounds, std::function<void()> draw);
  bool Empty() const { return drawings_.empty(); }

  // Draws everything kept onto `target` and forgets it. `beforeCompositing`
  // runs before the compositor draws after SDL has (so that SDL's queued
  // drawings land first).
  void Draw(SDL_Surface& target, const std::function<void()>& beforeCompositing);
  // Pixels drawn by the last Draw (tests, benchmarks).
  long long PixelsDrawn() const { return pixelsDrawn_; }

 private:
  enum class Kind { clear, image, stretched, fill, other };
  struct Drawing {
    Kind kind;
    std::shared_ptr<const CompositeImage> image;
    SDL_Rect bounds;  // on the output, before clipping
    int x = 0, y = 0;
    std::uint8_t alpha = 255;
    bool mirrored = false;     // image: left for right
    std::uint32_t colour = 0;  // clear: mapped; fill: ARGB; image, stretched: the tint
    std::function<void()> draw;
    std::vector<SDL_Rect> visible;  // where it shows, decided by Draw
  };

  // The tiles wholly inside the drawing's opaque pixels are marked hidden.
  void Cover(const Drawing& d);
  void MarkSpan(int tileRow, int left, int right);  // pixels [left, right) of a band
  // Where the drawing is not hidden, as rectangles of whole tiles (clipped to its bounds).
  void Uncovered(Drawing& d) const;

  std::vector<Drawing> drawings_;
  int width_ = 0, height_ = 0, tilesX_ = 0, tilesY_ = 0;
  std::vector<std::uint8_t> hidden_;  // tilesX_ x tilesY_
  long long pixelsDrawn_ = 0;
};

}  // namespace engine
