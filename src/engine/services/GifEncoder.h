#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// Writes an animated GIF (GIF89a) with giflib: one palette of up to 256
// colours chosen for all frames together (libimagequant), every frame a full
// picture, looping forever, with an optional comment (what the clip shows).
class GifEncoder {
 public:
  struct Frame {
    std::span<const std::uint8_t> rgb;  // width * height * 3 bytes, rows from the top
    int delayCentiseconds = 5;          // how long the frame shows
  };

  // The file's bytes. Every frame must hold width * height pixels
  // (std::invalid_argument otherwise); std::runtime_error when the library fails.
  static std::vector<std::uint8_t> Encode(int width, int height, std::span<const Frame> frames,
                                          std::string_view comment = {});
};

}  // namespace engine
