#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Keeps a time that lands on a frame boundary up to float noise on the later frame.
constexpr double kBoundaryTolerance = 1e-6;  // frames
constexpr double kExactWholeNumbers = 9007199254740992.0;  // 2^53

// std::fmod(x, y) for x, y > 0, without its bit-by-bit long division: the
// remainder is a whole number of y's units in the last place below y, so it
// and every step here are exact.
double Remainder(double x, double y) {
  if (x < y) return x;
  const double n = std::floor(x / y);  // the quotient, or one off it
  if (!(n < kExactWholeNumbers)) return std::fmod(x, y);
  double r = std::fma(-n, y, x);
  if (r < 0) r += y;
  else if (r >= y) r -= y;
  return r;
}

}  // namespace

double AnimationClip::ClipTime(double elapsed) const {
  if (length <= 0 || elapsed <= 0) return 0;
  if (!loop) return std::min(elapsed, double(length));
  return Remainder(elapsed, double(length));
}

int AnimationClip::FrameAt(double clipTime) const {
  if (frames.empty()) return -1;
  const int count = int(frames.size());
  const double index = std::floor(clipTime * double(frameRate) + kBoundaryTolerance);
  if (index <= 0) return 0;
  if (loop) return int(Remainder(index, double(count)));
  return std::min(int(index), count - 1);
}

}  // namespace engine
