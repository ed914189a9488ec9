#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

// Writes an animated GIF (GIF89a): one palette of up to 256 colours chosen for
// all frames together, every frame a full picture compressed with GIF's LZW,
// looping forever, with an optional comment (what the clip shows).
class GifEncoder {
 public:
  struct Frame {
    std::span<const std::uint8_t> rgb;  // width * height * 3 bytes, rows from the top
    int delayCentiseconds = 5;          // how long the frame shows
  };

  // The file's bytes. Every frame must hold width * height pixels
  // (std::invalid_argument otherwise).
  static std::vector<std::uint8_t> Encode(int width, int height, std::span<const Frame> frames,
                                          std::string_view comment = {});

  // GIF's variable-length LZW of a run of palette indices, as the sub-blocks
  // of an image's data (without the leading minimum code size byte). Indices
  // must be below 2^minimumCodeSize.
  static void CompressLzw(std::span<const std::uint8_t> indices, int minimumCodeSize, std::vector<std::uint8_t>& out);
};

}  // namespace engine
