#pragma once
#include <string>

namespace audiosynth {

enum class Waveform { Sine, Square, Saw, Triangle, Noise };

// One periodic waveform read at a phase in cycles. Square and saw are band-limited
// at their edges (polyBLEP), so high notes stay clean instead of aliasing.
class Oscillator {
 public:
  // "sine", "square", "saw", "triangle" or "noise" into `out`; false for any
  // other name.
  static bool ParseWaveform(const std::string& name, Waveform& out);

  // Value in [-1, 1] at `phase` (cycles, any real); `increment` is the phase step
  // per sample and `duty` the high part of a square's cycle (0 … 1). Noise is not
  // periodic and is made by the instrument.
  static double Sample(Waveform waveform, double phase, double increment, double duty);
};

}  // namespace audiosynth
