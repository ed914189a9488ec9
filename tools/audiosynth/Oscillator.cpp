#include "Oscillator.h"

#include <cmath>
#include <numbers>

namespace audiosynth {

namespace {

// The correction that rounds a unit step at t = 0 over one sample either side.
double PolyBlep(double t, double increment) {
  if (increment <= 0.0) return 0.0;
  if (t < increment) {
    const double x = t / increment;
    return x + x - x * x - 1.0;
  }
  if (t > 1.0 - increment) {
    const double x = (t - 1.0) / increment;
    return x * x + x + x + 1.0;
  }
  return 0.0;
}

}  // namespace

bool Oscillator::ParseWaveform(const std::string& name, Waveform& out) {
  if (name == "sine")
    out = Waveform::Sine;
  else if (name == "square")
    out = Waveform::Square;
  else if (name == "saw")
    out = Waveform::Saw;
  else if (name == "triangle")
    out = Waveform::Triangle;
  else if (name == "noise")
    out = Waveform::Noise;
  else
    return false;
  return true;
}

double Oscillator::Sample(Waveform waveform, double phase, double increment, double duty) {
  const double t = phase - std::floor(phase);
  switch (waveform) {
    case Waveform::Sine:
      return std::sin(2.0 * std::numbers::pi * t);
    case Waveform::Triangle:
      return t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t;
    case Waveform::Saw:
      return 2.0 * t - 1.0 - PolyBlep(t, increment);
    case Waveform::Square: {
      double value = t < duty ? 1.0 : -1.0;
      value += PolyBlep(t, increment);
      double falling = t - duty;
      falling -= std::floor(falling);
      value -= PolyBlep(falling, increment);
      // A narrow pulse spends more time low than high: take away its mean
      // (2 * duty - 1) so the wave carries no offset.
      return value - (2.0 * duty - 1.0);
    }
    case Waveform::Noise:
      return 0.0;
  }
  return 0.0;
}

}  // namespace audiosynth
