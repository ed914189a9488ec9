#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct liq_attr;
struct liq_result;

namespace engine {

// Up to 256 colours chosen for a set of RGB pictures of one size together (by
// libimagequant, over a histogram of every picture), and each picture mapped
// to them. Pictures with at most 256 distinct colours keep each colour within
// one step of its channels.
class ColorPalette {
 public:
  static constexpr int kMaxColors = 256;

  // `pictures`: RGB bytes, 3 per pixel, width * height pixels each
  // (std::invalid_argument otherwise). std::runtime_error when the library
  // cannot quantise them.
  static ColorPalette Build(int width, int height, std::span<const std::span<const std::uint8_t>> pictures);

  const std::vector<std::array<std::uint8_t, 3>>& Colors() const { return colors_; }
  // The palette index of every pixel of one picture of the set's size.
  std::vector<std::uint8_t> Remap(std::span<const std::uint8_t> rgb) const;

 private:
  struct AttrDeleter {
    void operator()(liq_attr* attr) const;
  };
  struct ResultDeleter {
    void operator()(liq_result* result) const;
  };

  int width_ = 0, height_ = 0;
  std::unique_ptr<liq_attr, AttrDeleter> attr_;
  std::unique_ptr<liq_result, ResultDeleter> result_;
  std::vector<std::array<std::uint8_t, 3>> colors_;
};

}  // namespace engine
