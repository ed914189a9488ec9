#pragma once

namespace game {

// A moment of game time that something waits for, or none (not armed).
class Deadline {
 public:
  // Durations are whole frames (a roll is 12 at 60 fps), so a deadline falls on
  // a frame's time; the clock's rounding, which grows with the time since start
  // (after a long pause, say), must not move it to the next frame.
  static constexpr float tolerance = 1e-3f;  // seconds; well under a frame at any frame rate

  void Set(float at) {
    at_ = at;
    armed_ = true;
  }
  void Clear() { *this = Deadline{}; }
  bool Armed() const { return armed_; }
  // The moment; 0 when not armed.
  float At() const { return at_; }
  // Whether `now` has come to it; one that is not armed has always passed.
  bool Reached(float now) const { return !armed_ || now >= at_ - tolerance; }
  // Later by `seconds` (a pause's length), when armed.
  void Shift(float seconds) {
    if (armed_) at_ += seconds;
  }

 private:
  float at_ = 0;
  bool armed_ = false;
};

}  // namespace game
