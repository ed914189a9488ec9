#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Keeps a time that lands on a frame boundary up to float noise on the later frame.
constexpr double kBoundaryTolerance = 1e-6;  // frames
}  // namespace

double AnimationClip::ClipTime(double elapsed) const {
  if (length <= 0 || elapsed <= 0) return 0;
  if (!loop) return std::min(elapsed, double(length));
  return std::fmod(elapsed, double(length));
}

int AnimationClip::FrameAt(double clipTime) const {
  if (frames.empty()) return -1;
  const int count = int(frames.size());
  const double index = std::floor(clipTime * double(frameRate) + kBoundaryTolerance);
  if (index <= 0) return 0;
  if (loop) return int(std::fmod(index, double(count)));
  return std::min(int(index), count - 1);
}

}  // namespace engine
