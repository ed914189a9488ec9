/*
 * Encodes generated RGB pictures with GifEncoder and decodes the bytes through GifReader, so the
 * checks compare what a GIF decoder shows with what went in. The pictures fall into two kinds:
 * those whose colours fit a 256-entry palette and must come back almost unchanged, and one with
 * far more colours, which is held to an error bound. Sizes that do not match the pixels must
 * throw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "GifReader.h"
#include "engine/services/GifEncoder.h"

using engine::GifEncoder;
using servicestest::GifReader;

namespace {

// Rows are packed without padding, so the size is a multiple of 3 and writing i + 2 stays in
// range.
std::vector<std::uint8_t> Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> rgb(size_t(w) * size_t(h) * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = r, rgb[i + 1] = g, rgb[i + 2] = b;
  return rgb;
}

}  // namespace

TEST(GifEncoder, AnimatedFileHasItsFramesDelaysAndCommentAndDecodesToThePictures) {
  const int w = 37, h = 21;  // odd sizes: no row padding in GIF
  std::vector<std::vector<std::uint8_t>> pictures{Solid(w, h, 255, 0, 0), Solid(w, h, 0, 128, 255),
                                                  Solid(w, h, 43, 29, 51)};
  // A pattern of 64 colours, each in a 15-bit cell of its own.
  std::vector<std::uint8_t> checker;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // The parity of x + y picks one of two red and green pairs, and x % 32 gives 32 blues, 8
      // apart, the width of one 5-bit cell: 2 * 32 = 64 colours. Columns 32 to 36 repeat the blues
      // of columns 0 to 4.
      const bool odd = (x + y) % 2;
      checker.insert(checker.end(),
                     {std::uint8_t(odd ? 255 : 16), std::uint8_t(odd ? 244 : 200), std::uint8_t((x % 32) * 8)});
    }
  pictures.push_back(checker);
  std::vector<GifEncoder::Frame> frames;
  // Each frame gets a delay of its own, 5 to 8, so delays that were swapped or shared would show.
  for (size_t i = 0; i < pictures.size(); ++i) frames.push_back({pictures[i], int(5 + i)});

  const std::vector<std::uint8_t> file = GifEncoder::Encode(w, h, frames, "level_num 7, score 12345");
  const servicestest::GifFile gif = GifReader::Read(file);
  EXPECT_EQ(gif.width, w);
  EXPECT_EQ(gif.height, h);
  EXPECT_TRUE(gif.loops);
  EXPECT_EQ(gif.comment, "level_num 7, score 12345");
  ASSERT_EQ(gif.frames.size(), pictures.size());
  for (size_t i = 0; i < pictures.size(); ++i) {
    EXPECT_EQ(gif.frames[i].delayCentiseconds, int(5 + i));
    // Fewer than 256 colours: every one is kept, within a step of its channels.
    ASSERT_EQ(gif.frames[i].rgb.size(), pictures[i].size());
    int worst = 0;
    for (size_t k = 0; k < pictures[i].size(); ++k)
      worst = std::max(worst, std::abs(int(gif.frames[i].rgb[k]) - int(pictures[i][k])));
    EXPECT_LE(worst, 1) << "frame " << i;
  }
}

TEST(GifEncoder, ManyColoursAreApproximatedClosely) {
  const int w = 64, h = 64;
  std::vector<std::uint8_t> rgb;
  // One colour per pixel: x * 4 and y * 4 each take 64 values from 0 to 252.
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rgb.insert(rgb.end(), {std::uint8_t(x * 4), std::uint8_t(y * 4), std::uint8_t(128)});
  std::vector<GifEncoder::Frame> frames{{rgb, 5}};
  const servicestest::GifFile gif = GifReader::Read(GifEncoder::Encode(w, h, frames));
  ASSERT_EQ(gif.frames.size(), 1u);
  // 4096 colours into 256, lightly dithered: close on average, no pixel far off.
  int worst = 0;
  double total = 0;
  // Works on single channel values, 64 * 64 * 3 = 12288 of them, so the average below is per
  // channel and not per pixel.
  for (size_t i = 0; i < rgb.size(); ++i) {
    const int error = std::abs(int(rgb[i]) - int(gif.frames[0].rgb[i]));
    worst = std::max(worst, error);
    total += error;
  }
  EXPECT_LE(total / double(rgb.size()), 4.0);
  EXPECT_LE(worst, 24);
}

TEST(GifEncoder, FramesOfTheWrongSizeAreRefused) {
  // 2 x 2 pixels are 12 bytes, while the 3 x 2 picture asked for below needs 18.
  std::vector<std::uint8_t> small = Solid(2, 2, 1, 2, 3);
  std::vector<GifEncoder::Frame> frames{{small, 5}};
  EXPECT_THROW(GifEncoder::Encode(3, 2, frames), std::invalid_argument);
  EXPECT_THROW(GifEncoder::Encode(0, 2, {}), std::invalid_argument);
}
