#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/anim/AnimationClip.h"

using namespace engine;

namespace {

// A looping clip's time is the play time wrapped exactly as std::fmod wraps it:
// every later frame and key depends on the same bits.
TEST(AnimationClip, LoopTimeWrapsExactlyAsTheRemainder) {
  const std::vector<float> lengths = {0.75f, 1.0f / 3.0f, 0.1f, 2.5f, 7.0f / 60.0f, 1e-3f, 1234.5f};
  for (float length : lengths) {
    AnimationClip clip;
    clip.length = length;
    const double l = double(length);
    std::vector<double> times = {l, 2 * l, 3 * l, 1e6 * l, 1e15 * l, 1.0 / 60.0, 0.5, 30.45, 1e5, 1e17};
    // Around every whole number of lengths, where a quotient rounded from x / y is one off.
    for (double k : {1.0, 2.0, 3.0, 7.0, 60.0, 1000.0, 123457.0, 1e12}) {
      const double at = k * l;
      times.push_back(std::nextafter(at, 0.0));
      times.push_back(std::nextafter(at, 1e300));
      times.push_back(std::nextafter(std::nextafter(at, 0.0), 0.0));
    }
    // The play time as a game adds it up, a 60th of a second at a time.
    double elapsed = 0;
    for (int f = 0; f < 4000; ++f) {
      elapsed += 1.0 / 60.0;
      times.push_back(elapsed);
    }
    for (double t : times) {
      const double got = clip.ClipTime(t);
      const double want = std::fmod(t, l);
      EXPECT_EQ(got, want) << "length " << length << " at " << t;
      EXPECT_FALSE(std::signbit(got)) << "length " << length << " at " << t;
    }
  }
}

TEST(AnimationClip, FramesCycleInALoopAndHoldOnceOver) {
  AnimationClip clip;
  clip.frames = {"a", "b", "c"};
  clip.frameRate = 4;
  clip.length = 0.75f;
  struct Case {
    bool loop;
    double time;
    int frame;
  };
  const std::vector<Case> cases = {
      {true, 0, 0},      {true, 0.24, 0},  {true, 0.25, 1},     {true, 0.7499, 2}, {true, 0.75, 0},
      {true, 1.0, 1},    {true, 250.25, 2}, {true, 1e9 + 0.25, 2}, {false, 0.5, 2},   {false, 10, 2},
      {false, -1, 0},
  };
  for (const Case& c : cases) {
    clip.loop = c.loop;
    EXPECT_EQ(clip.FrameAt(c.time), c.frame) << (c.loop ? "loop" : "once") << " at " << c.time;
  }
}

}  // namespace
