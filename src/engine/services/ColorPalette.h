#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct liq_attr;
struct liq_histogram;
struct liq_result;

namespace engine {

// Up to 256 colours chosen for a set of RGB pictures of one size together (by
// libimagequant, over a histogram of every picture counted), and each picture
// mapped to them. Pictures are counted one at a time, so a long clip never
// needs to lie unpacked in memory at once. Pictures with at most 256 distinct
// colours keep each colour within one step of its channels.
class ColorPalette {
 public:
  static constexpr int kMaxColors = 256;

  // std::invalid_argument for a size that is not positive.
  ColorPalette(int width, int height);
  ColorPalette(ColorPalette&&) noexcept;
  ColorPalette& operator=(ColorPalette&&) noexcept;
  ~ColorPalette();

  // RGB bytes, 3 per pixel, width * height pixels (std::invalid_argument
  // otherwise), counted before Choose().
  void Count(std::span<const std::uint8_t> rgb);
  // Chooses the colours of the pictures counted (std::runtime_error when the
  // library cannot, or none were counted).
  void Choose();

  // After Choose():
  const std::vector<std::array<std::uint8_t, 3>>& Colors() const { return colors_; }
  // The palette index of every pixel of one picture of the set's size.
  std::vector<std::uint8_t> Remap(std::span<const std::uint8_t> rgb) const;

 private:
  struct Library;
  void CheckSize(std::span<const std::uint8_t> rgb) const;

  int width_ = 0, height_ = 0;
  std::unique_ptr<Library> library_;
  std::vector<std::array<std::uint8_t, 3>> colors_;
};

}  // namespace engine
