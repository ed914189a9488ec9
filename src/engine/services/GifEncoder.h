#pragma once
#include <cstdint>
#include <functional>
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

  // Gives the frames one at a time, oldest first, to `visit`; asked twice
  // (once to choose the colours, once to write), so a long clip never lies
  // unpacked in memory at once. A frame need last only during its visit.
  using FrameVisitor = std::function<void(const Frame&)>;
  using FrameSource = std::function<void(const FrameVisitor& visit)>;

  // The file's bytes for `frameCount` frames from `frames`. Every frame must
  // hold width * height pixels (std::invalid_argument otherwise);
  // std::runtime_error when a library fails.
  static std::vector<std::uint8_t> Encode(int width, int height, size_t frameCount, const FrameSource& frames,
                                          std::string_view comment = {});
  // The same for frames held in memory.
  static std::vector<std::uint8_t> Encode(int width, int height, std::span<const Frame> frames,
                                          std::string_view comment = {});
};

}  // namespace engine
