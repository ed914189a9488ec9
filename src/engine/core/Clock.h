#pragma once

namespace engine {

// Where the frame clock comes from: the real clock in a window (RealClock), a
// virtual clock with a fixed frame time headless (VirtualClock).
class Clock {
 public:
  virtual ~Clock() = default;
  // Called once at the start of every frame; returns seconds since the clock began.
  virtual double Tick() = 0;
};

}  // namespace engine
