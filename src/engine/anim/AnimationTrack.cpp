#include "engine/anim/AnimationTrack.h"

#include <algorithm>

namespace engine {

Vec3 AnimationTrack::Evaluate(float time) const {
  if (keys_.empty()) return {};
  if (time <= keys_.front().time) return keys_.front().value;
  if (time >= keys_.back().time) return keys_.back().value;
  // First key later than time; the one before it starts the segment.
  auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                               [](float t, const Key& k) { return t < k.time; });
  const Key& b = *next;
  const Key& a = *(next - 1);
  const float span = b.time - a.time;
  if (span <= 0) return b.value;
  return Vec3::Lerp(a.value, b.value, (time - a.time) / span);
}

}  // namespace engine
