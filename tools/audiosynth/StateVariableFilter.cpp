/*
 * SetCutoff turns cutoff and quality into coefficients, and Process uses them to advance two
 * states by one sample. SetCutoff leaves those states alone, so the cutoff can move in mid-sound.
 */
#include "StateVariableFilter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace audiosynth {

void StateVariableFilter::SetCutoff(double hertz, double quality, double sampleRate) {
  // Kept below Nyquist, where the tangent would blow up.
  const double cutoff = std::clamp(hertz, 10.0, sampleRate * 0.49);
  const double g = std::tan(std::numbers::pi * cutoff / sampleRate);
  // The floor of 0.1 avoids a division by zero and limits damping to 10.
  damping = 1.0 / std::max(quality, 0.1);
  a1 = 1.0 / (1.0 + g * (g + damping));
  a2 = g * a1;
  a3 = g * a2;
}

void StateVariableFilter::Process(double input) {
  const double v3 = input - state2;
  const double v1 = a1 * state1 + a2 * v3;
  const double v2 = state2 + a2 * state1 + a3 * v3;
  state1 = 2.0 * v1 - state1;
  state2 = 2.0 * v2 - state2;
  low = v2;
  high = input - damping * v1 - v2;
}

}  // namespace audiosynth
