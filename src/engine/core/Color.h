#pragma once
#include <cstdint>
#include <string_view>

namespace engine {

// Linear 0..1 colour with alpha.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  // "#rrggbb" or "#rrggbbaa"; returns false on anything else.
  static bool FromHex(std::string_view text, Color& out);
};

}  // namespace engine
