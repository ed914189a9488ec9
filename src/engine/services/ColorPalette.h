#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace engine {

// Up to 256 colours chosen for a set of RGB pictures (median cut over a
// histogram of 15-bit colours), and the index every colour of those pictures
// maps to. Pictures with at most 256 distinct 15-bit colours keep each colour
// exactly.
class ColorPalette {
 public:
  static constexpr int kMaxColors = 256;

  // `pictures`: RGB bytes, 3 per pixel.
  static ColorPalette Build(std::span<const std::span<const std::uint8_t>> pictures);

  const std::vector<std::array<std::uint8_t, 3>>& Colors() const { return colors_; }
  // The palette index of a colour; colours absent from the pictures map to the
  // colour of their 15-bit neighbourhood when it was present, else to 0.
  std::uint8_t IndexOf(std::uint8_t r, std::uint8_t g, std::uint8_t b) const { return binIndex_[Bin(r, g, b)]; }

  static constexpr std::uint32_t Bin(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return (std::uint32_t(r >> 3) << 10) | (std::uint32_t(g >> 3) << 5) | std::uint32_t(b >> 3);
  }

 private:
  std::vector<std::array<std::uint8_t, 3>> colors_;
  std::vector<std::uint8_t> binIndex_ = std::vector<std::uint8_t>(1u << 15, 0);
};

}  // namespace engine
