#pragma once

namespace audiosynth {

// A two-pole state-variable filter (the trapezoidal form, stable at any cutoff),
// giving low-pass and high-pass from the same state.
class StateVariableFilter {
 public:
  // `quality` 0.707 is flat; higher values ring at the cutoff.
  void SetCutoff(double hertz, double quality, double sampleRate);
  // Filters one sample; both outputs are kept for the caller to pick.
  void Process(double input);
  double LowPass() const { return low; }
  double HighPass() const { return high; }

 private:
  double a1 = 1.0, a2 = 0.0, a3 = 0.0, damping = 1.414;
  double state1 = 0.0, state2 = 0.0;
  double low = 0.0, high = 0.0;
};

}  // namespace audiosynth
