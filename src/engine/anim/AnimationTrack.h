#pragma once
#include <vector>

#include "engine/core/Vec3.h"

namespace engine {

// Keyframes of one animated property, linearly interpolated. A key holds up to
// three numbers (alpha and rotation use x; scale and offset use x and y).
// Before the first key the first value holds, after the last key the last one.
class AnimationTrack {
 public:
  struct Key {
    float time = 0;  // seconds from the start of the clip
    Vec3 value;
  };

  AnimationTrack() = default;
  // Keys in ascending time order (the loader checks the order).
  explicit AnimationTrack(std::vector<Key> keys) : keys_(std::move(keys)) {}

  bool Empty() const { return keys_.empty(); }
  const std::vector<Key>& Keys() const { return keys_; }
  float EndTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
  Vec3 Evaluate(float time) const;

 private:
  std::vector<Key> keys_;
};

}  // namespace engine
