/*
 * Turns a JSON recipe into an instrument and renders single notes with it. For each sample Render
 * works out the pitch, takes a value from the noise generator or the oscillators, filters it,
 * shapes its level and adds it to the output. Phases count cycles, not radians. Phases and filters
 * are local to one Render call, so notes share nothing but the output buffer and the caller's
 * random generator.
 */
#include "Instrument.h"

#include <cmath>
#include <numbers>

#include "StateVariableFilter.h"

namespace audiosynth {

namespace {

constexpr double twoPi = 2.0 * std::numbers::pi;
// Filter sweeps move their cutoff every this many samples: smooth to the ear, cheap.
constexpr long sweepBlock = 16;

// Moves by equal ratios, not equal steps: 200 to 800 is at 400 halfway. A start of 0 means the
// filter is off; an end of 0 or less has no usable ratio, so the start is kept.
double SweepAt(double from, double to, double fraction) {
  if (from <= 0.0) return 0.0;
  if (to <= 0.0 || to == from) return from;
  return from * std::pow(to / from, fraction);
}

}  // namespace

// These are the keys FromJson reads, so a new parameter has to be added in both places.
const std::vector<std::string>& Instrument::ParameterNames() {
  static const std::vector<std::string> names = {
      "wave",        "duty",         "attack",       "decay",       "sustain",      "release",
      "gain",        "lowpass",      "lowpassEnd",   "highpass",    "highpassEnd",  "resonance",
      "vibratoRate", "vibratoDepth", "vibratoDelay", "tremoloRate", "tremoloDepth", "fmRatio",
      "fmDepth",     "fmDecay",      "detune",       "arpeggio",    "arpeggioStep"};
  return names;
}

Instrument Instrument::FromJson(const JsonValue& recipe) {
  Instrument instrument;
  const std::string wave = recipe.String("wave", "sine");
  if (!Oscillator::ParseWaveform(wave, instrument.waveform))
    recipe.At("wave").Fail("unknown waveform \"" + wave + "\" (sine, square, saw, triangle, noise)");
  instrument.duty = recipe.Number("duty", 0.5);
  if (instrument.duty <= 0.0 || instrument.duty >= 1.0) recipe.At("duty").Fail("duty must lie between 0 and 1");
  // Envelope itself raises attack and release to at least 0.001 s and clamps sustain to 0 … 1, so
  // out-of-range values are not errors here.
  instrument.envelope = Envelope(recipe.Number("attack", 0.005), recipe.Number("decay", 0.0),
                                 recipe.Number("sustain", 1.0), recipe.Number("release", 0.02));
  instrument.gain = recipe.Number("gain", 1.0);
  instrument.lowPass = recipe.Number("lowpass", 0.0);
  // Without an end value the cutoff stays where it starts.
  instrument.lowPassEnd = recipe.Number("lowpassEnd", instrument.lowPass);
  instrument.highPass = recipe.Number("highpass", 0.0);
  instrument.highPassEnd = recipe.Number("highpassEnd", instrument.highPass);
  instrument.quality = recipe.Number("resonance", 0.707);
  instrument.vibratoRate = recipe.Number("vibratoRate", 0.0);
  instrument.vibratoDepth = recipe.Number("vibratoDepth", 0.0);
  instrument.vibratoDelay = recipe.Number("vibratoDelay", 0.0);
  instrument.tremoloRate = recipe.Number("tremoloRate", 0.0);
  instrument.tremoloDepth = recipe.Number("tremoloDepth", 0.0);
  instrument.fmRatio = recipe.Number("fmRatio", 0.0);
  instrument.fmDepth = recipe.Number("fmDepth", 0.0);
  instrument.fmDecay = recipe.Number("fmDecay", 0.0);
  instrument.detuneCents = recipe.Number("detune", 0.0);
  if (recipe.Has("arpeggio"))
    for (const JsonValue& step : recipe.At("arpeggio").Elements()) instrument.arpeggio.push_back(step.AsNumber());
  instrument.arpeggioStep = recipe.Number("arpeggioStep", 0.05);
  if (instrument.arpeggioStep <= 0.0) recipe.At("arpeggioStep").Fail("must be above 0");
  return instrument;
}

// Adds one note to `out` from `startFrame` on. With `wrap` a note running past the end continues
// at the start: in 1000 frames, frame 150 of a note started at 900 lands on 50. Without it the
// rest is cut off.
void Instrument::Render(const Strike& strike, std::vector<float>& out, long startFrame, bool wrap,
                        Random& random) const {
  const long bufferFrames = static_cast<long>(out.size());
  if (bufferFrames == 0) return;
  const long frames = static_cast<long>(std::ceil(Duration(strike) * sampleRate));
  const bool pitchMoves = strike.slideSeconds > 0.0 || !arpeggio.empty() || vibratoDepth != 0.0;
  const bool noise = waveform == Waveform::Noise;
  const double detuneFactor = std::pow(2.0, detuneCents / 1200.0);

  StateVariableFilter lowFilter, highFilter;
  // The noise clock starts full so that the first sample draws a value.
  double phase = 0.0, detunedPhase = 0.0, modulatorPhase = 0.0, noiseClock = 1.0;
  double heldNoise = 0.0;
  double frequency = strike.frequency;
  const double slideRatio = strike.frequency > 0.0 ? strike.endFrequency / strike.frequency : 1.0;

  for (long i = 0; i < frames; ++i) {
    long target = startFrame + i;
    if (target >= bufferFrames) {
      if (!wrap) break;
      target %= bufferFrames;
    }
    // Frames before the buffer are skipped, but the note's time still counts them.
    if (target < 0) continue;
    const double time = static_cast<double>(i) / sampleRate;

    if (pitchMoves || i == 0) {
      frequency = strike.frequency;
      if (strike.slideSeconds > 0.0) {
        // Held at 1 once the slide is over, so the note stays on the end frequency. Halfway from
        // 440 to 880 an exponential slide is at about 622, a linear one at 660.
        const double u = std::min(time / strike.slideSeconds, 1.0);
        frequency = strike.exponentialSlide ? strike.frequency * std::pow(slideRatio, u)
                                            : strike.frequency + (strike.endFrequency - strike.frequency) * u;
      }
      if (!arpeggio.empty()) {
        // The steps repeat: with 0, 4, 7 at 0.05 s each, time 0.12 plays the 7 and time 0.16 is
        // back at the 0. Each is a number of semitones above the note.
        const size_t step = static_cast<size_t>(time / arpeggioStep) % arpeggio.size();
        frequency *= std::pow(2.0, arpeggio[step] / 12.0);
      }
      // Counting from the end of the delay starts the sine at 0, so the pitch does not jump when
      // vibrato sets in.
      if (vibratoDepth != 0.0 && time > vibratoDelay)
        frequency *= std::pow(2.0, vibratoDepth * std::sin(twoPi * vibratoRate * (time - vibratoDelay)) / 12.0);
    }
    if (i % sweepBlock == 0) {
      const double fraction = static_cast<double>(i) / static_cast<double>(frames);
      if (lowPass > 0.0) lowFilter.SetCutoff(SweepAt(lowPass, lowPassEnd, fraction), quality, sampleRate);
      if (highPass > 0.0) highFilter.SetCutoff(SweepAt(highPass, highPassEnd, fraction), quality, sampleRate);
    }

    const double increment = frequency / sampleRate;
    double value;
    if (noise) {
      // Sample-and-hold: a pitched noise changes value `frequency` times a second.
      noiseClock += frequency > 0.0 ? increment : 1.0;
      // At a quarter of the sample rate the clock gains 0.25 a sample and a new value comes every
      // fourth one. Keeping the fraction holds the average rate; a frequency of 0 draws on every
      // sample.
      if (noiseClock >= 1.0) {
        noiseClock -= std::floor(noiseClock);
        heldNoise = random.NextSigned();
      }
      value = heldNoise;
    } else {
      double modulation = 0.0;
      if (fmDepth != 0.0) {
        const double index = fmDecay > 0.0 ? fmDepth * std::exp(-fmDecay * time) : fmDepth;
        // The index is in radians; dividing by two pi turns it into cycles to match `phase`.
        modulation = index * std::sin(twoPi * modulatorPhase) / twoPi;
        modulatorPhase += increment * fmRatio;
      }
      value = Oscillator::Sample(waveform, phase + modulation, increment, duty);
      if (detuneCents != 0.0) {
        // The mean of the two oscillators keeps the level from doubling; 1200 cents would put the
        // second an octave up.
        value = 0.5 * (value + Oscillator::Sample(waveform, detunedPhase + modulation, increment * detuneFactor, duty));
        detunedPhase += increment * detuneFactor;
      }
      phase += increment;
    }
    // A whole number of cycles comes off, so the wave goes on from the same point.
    if (phase > 1024.0) phase -= 1024.0;  // keeps the phase precise over long notes
    if (detunedPhase > 1024.0) detunedPhase -= 1024.0;
    if (modulatorPhase > 1024.0) modulatorPhase -= 1024.0;

    // The filters run in series, so using both leaves the band between their cutoffs.
    if (lowPass > 0.0) {
      lowFilter.Process(value);
      value = lowFilter.LowPass();
    }
    if (highPass > 0.0) {
      highFilter.Process(value);
      value = highFilter.HighPass();
    }
    double level = envelope.Level(time, strike.gateSeconds) * gain * strike.gain;
    // Starts at full level and only dips: a depth of 0.4 swings between 1 and 0.6.
    if (tremoloDepth > 0.0) level *= 1.0 - tremoloDepth * (0.5 - 0.5 * std::cos(twoPi * tremoloRate * time));
    out[static_cast<size_t>(target)] += static_cast<float>(value * level);
  }
}

}  // namespace audiosynth
