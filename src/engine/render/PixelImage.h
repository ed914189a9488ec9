#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// A copy of what a renderer drew: 8-bit RGBA, rows stored from the top.
struct PixelImage {
  struct Pixel {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Pixel&) const = default;
  };

  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

  // y from the bottom, like every screen point in the engine.
  Pixel At(int x, int y) const {
    const std::uint8_t* p = &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
  }
};

}  // namespace engine
