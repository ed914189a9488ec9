#pragma once

#include "engine/core/Clock.h"

namespace engine {

// Deterministic: every frame is exactly one frame time long.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(double frameSeconds = 1.0 / 60.0) : frame_(frameSeconds) {}
  // The first frame reads 0, then each frame one frame time later.
  double Tick() override { return double(ticks_++) * frame_; }
  double FrameSeconds() const { return frame_; }

 private:
  double frame_;
  long long ticks_ = 0;
};

}  // namespace engine
