// A clip's frames, each compressed against the one before: they read back
// exactly, take a small share of their size when the picture scrolls, and
// go a group at a time from the oldest.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/services/ClipFrames.h"

namespace {

// A wide scene of noisy stripes, `shift` bytes along: frames of a scrolling view.
std::vector<std::uint8_t> View(int shift) {
  constexpr size_t kBytes = 200 * 1024;
  std::vector<std::uint8_t> bytes(kBytes);
  std::uint32_t noise = 12345;
  std::vector<std::uint8_t> scene(kBytes + 64 * 100);
  for (std::uint8_t& b : scene) b = std::uint8_t((noise = noise * 1103515245u + 12345u) >> 24);
  for (size_t i = 0; i < kBytes; ++i) bytes[i] = scene[i + size_t(shift)];
  return bytes;
}

}  // namespace

TEST(ClipFrames, ReadBackExactlyAndSmallWhileThePictureScrolls) {
  engine::ClipFrames frames;
  std::vector<std::vector<std::uint8_t>> given;
  for (int i = 0; i < 50; ++i) {
    given.push_back(View(i * 64));
    frames.Add(given.back(), i * 0.05);
  }
  size_t raw = 0;
  for (const auto& g : given) raw += g.size();
  EXPECT_LT(frames.Bytes(), raw / 10);  // noise alone would not shrink at all
  size_t at = 0;
  frames.Read(0, [&](std::span<const std::uint8_t> bytes, double seconds) {
    ASSERT_LT(at, given.size());
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), given[at]) << "frame " << at;
    EXPECT_DOUBLE_EQ(seconds, double(at) * 0.05);
    ++at;
  });
  EXPECT_EQ(at, given.size());
}

TEST(ClipFrames, TheOldestGoAGroupAtATimeAndTheRestStillRead) {
  engine::ClipFrames frames;
  constexpr int kFrames = 3 * engine::ClipFrames::kKeyEvery + 5;
  for (int i = 0; i < kFrames; ++i) frames.Add(View(i * 64), double(i));
  const double from = engine::ClipFrames::kKeyEvery + 3;  // inside the second group
  frames.DropBefore(from);
  EXPECT_EQ(frames.CountFrom(from), size_t(kFrames) - size_t(from));
  EXPECT_EQ(frames.CountFrom(0), size_t(kFrames - engine::ClipFrames::kKeyEvery));  // the second group is whole
  std::vector<double> read;
  frames.Read(from, [&](std::span<const std::uint8_t> bytes, double seconds) {
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), View(int(seconds) * 64));
    read.push_back(seconds);
  });
  ASSERT_EQ(read.size(), size_t(kFrames) - size_t(from));
  EXPECT_EQ(read.front(), from);
}
