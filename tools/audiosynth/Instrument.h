#pragma once
#include <string>
#include <vector>

#include "Envelope.h"
#include "JsonValue.h"
#include "Oscillator.h"
#include "Random.h"

namespace audiosynth {

// One sounding of an instrument: a note of a score, or one layer of a sound effect.
struct Strike {
  double frequency = 440.0;      // Hz at the start; for noise the rate of new values (0: every sample)
  double endFrequency = 440.0;   // Hz reached after the slide
  double slideSeconds = 0.0;     // 0: no slide
  bool exponentialSlide = true;  // equal musical steps per second, rather than equal hertz
  double gateSeconds = 0.1;      // held time; the release follows it
  double gain = 1.0;
};

// How a voice sounds: waveform, envelope, filters and modulation, read from a recipe
// object. Rendering adds into a mono buffer, either cut at its end or wrapped around
// to its start (for loops, so that tails ring on into the next pass).
class Instrument {
 public:
  static constexpr double sampleRate = 44100.0;

  // The parameter names an instrument reads from a recipe object.
  static const std::vector<std::string>& ParameterNames();
  static Instrument FromJson(const JsonValue& recipe);

  // Noise needs no pitch; every other waveform does.
  bool NeedsPitch() const { return waveform != Waveform::Noise; }
  // Seconds the strike sounds: its gate plus the release.
  double Duration(const Strike& strike) const { return strike.gateSeconds + envelope.Release(); }
  void Render(const Strike& strike, std::vector<float>& out, long startFrame, bool wrap, Random& random) const;

 private:
  Waveform waveform = Waveform::Sine;
  double duty = 0.5;
  Envelope envelope;
  double gain = 1.0;
  double lowPass = 0.0, lowPassEnd = 0.0;  // Hz; 0 = no filter
  double highPass = 0.0, highPassEnd = 0.0;
  double quality = 0.707;
  double vibratoRate = 0.0, vibratoDepth = 0.0, vibratoDelay = 0.0;  // Hz, semitones, seconds
  double tremoloRate = 0.0, tremoloDepth = 0.0;                      // Hz, 0 … 1
  double fmRatio = 0.0, fmDepth = 0.0, fmDecay = 0.0;                // modulator / carrier, index, 1/s
  double detuneCents = 0.0;                                          // a second oscillator this far above: chorus
  std::vector<double> arpeggio;                                      // semitone steps cycled through
  double arpeggioStep = 0.05;                                        // seconds per step
};

}  // namespace audiosynth
