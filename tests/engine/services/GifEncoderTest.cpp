#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "GifReader.h"
#include "engine/services/ColorPalette.h"
#include "engine/services/GifEncoder.h"

using engine::GifEncoder;
using servicestest::GifReader;

namespace {

std::vector<std::uint8_t> Solid(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  std::vector<std::uint8_t> rgb(size_t(w) * size_t(h) * 3);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = r, rgb[i + 1] = g, rgb[i + 2] = b;
  return rgb;
}

}  // namespace

// Runs of indices that exercise the code widths, the full table and its reset.
TEST(GifEncoder, LzwDecodesBackToTheSameIndices) {
  std::mt19937 random(7);
  struct Case {
    const char* name;
    int codeSize;
    std::vector<std::uint8_t> indices;
  } cases[] = {{"empty", 8, {}},
               {"one", 8, {42}},
               {"same index", 8, std::vector<std::uint8_t>(100000, 3)},
               {"two-bit alphabet", 2, {}},
               {"noise (table fills and resets)", 8, {}},
               {"ramp", 8, {}}};
  for (int i = 0; i < 5000; ++i) cases[3].indices.push_back(std::uint8_t(random() % 4));
  for (int i = 0; i < 200000; ++i) cases[4].indices.push_back(std::uint8_t(random() % 256));
  for (int i = 0; i < 70000; ++i) cases[5].indices.push_back(std::uint8_t((i / 7) % 256));
  for (const Case& c : cases) {
    std::vector<std::uint8_t> blocks;
    GifEncoder::CompressLzw(c.indices, c.codeSize, blocks);
    // Sub-blocks of at most 255 bytes and the terminator.
    std::vector<std::uint8_t> data;
    size_t at = 0;
    while (blocks.at(at) != 0) {
      const size_t n = blocks[at];
      data.insert(data.end(), blocks.begin() + std::ptrdiff_t(at + 1), blocks.begin() + std::ptrdiff_t(at + 1 + n));
      at += 1 + n;
    }
    EXPECT_EQ(at + 1, blocks.size()) << c.name;
    EXPECT_EQ(GifReader::DecodeLzw(data, c.codeSize), c.indices) << c.name;
  }
}

TEST(GifEncoder, AnimatedFileHasItsFramesDelaysAndCommentAndDecodesToThePictures) {
  const int w = 37, h = 21;  // odd sizes: no row padding in GIF
  std::vector<std::vector<std::uint8_t>> pictures{Solid(w, h, 255, 0, 0), Solid(w, h, 0, 128, 255),
                                                  Solid(w, h, 43, 29, 51)};
  // A pattern of 64 colours, each in a 15-bit cell of its own.
  std::vector<std::uint8_t> checker;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const bool odd = (x + y) % 2;
      checker.insert(checker.end(),
                     {std::uint8_t(odd ? 255 : 16), std::uint8_t(odd ? 244 : 200), std::uint8_t((x % 32) * 8)});
    }
  pictures.push_back(checker);
  std::vector<GifEncoder::Frame> frames;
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
    // Fewer than 256 colours: every one is kept exactly.
    EXPECT_EQ(gif.frames[i].rgb, pictures[i]) << "frame " << i;
  }
}

TEST(GifEncoder, ManyColoursAreApproximatedClosely) {
  const int w = 64, h = 64;
  std::vector<std::uint8_t> rgb;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) rgb.insert(rgb.end(), {std::uint8_t(x * 4), std::uint8_t(y * 4), std::uint8_t(128)});
  std::vector<GifEncoder::Frame> frames{{rgb, 5}};
  const servicestest::GifFile gif = GifReader::Read(GifEncoder::Encode(w, h, frames));
  ASSERT_EQ(gif.frames.size(), 1u);
  int worst = 0;
  for (size_t i = 0; i < rgb.size(); ++i) worst = std::max(worst, std::abs(int(rgb[i]) - int(gif.frames[0].rgb[i])));
  EXPECT_LE(worst, 16);  // 4096 colours into 256
}

TEST(GifEncoder, FramesOfTheWrongSizeAreRefused) {
  std::vector<std::uint8_t> small = Solid(2, 2, 1, 2, 3);
  std::vector<GifEncoder::Frame> frames{{small, 5}};
  EXPECT_THROW(GifEncoder::Encode(3, 2, frames), std::invalid_argument);
  EXPECT_THROW(GifEncoder::Encode(0, 2, {}), std::invalid_argument);
}
