#pragma once
#include <cstdint>
#include <string_view>
#include <vector>

namespace engine {

class Resources;

// A sprite's picture as an image file, for sharing: the SVG rasterised with its
// proportions kept and its longer side `longerSidePixels` long, written as PNG.
class SpritePicture {
 public:
  // The PNG file's bytes. A missing or unreadable sprite throws DataError
  // naming it, as drawing it would.
  static std::vector<std::uint8_t> EncodePng(const Resources& resources, std::string_view sprite, int longerSidePixels);
};

}  // namespace engine
