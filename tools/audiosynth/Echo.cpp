/*
 * Reads an echo's settings and adds its repeats to a buffer in place. The repeats are built in a
 * separate buffer and mixed in at the end; for a loop, TailSeconds decides how many passes that
 * takes.
 */
#include "Echo.h"

#include <cmath>

#include "Instrument.h"

namespace audiosynth {

Echo Echo::FromJson(const JsonValue& recipe) {
  recipe.CheckKeys({"delay", "feedback", "mix"});
  Echo echo;
  echo.delay = recipe.Number("delay", echo.delay);
  echo.feedback = recipe.Number("feedback", echo.feedback);
  echo.mix = recipe.Number("mix", echo.mix);
  if (echo.delay <= 0.0) recipe.At("delay").Fail("delay must be above 0");
  // Below 1 the repeats shrink, and the logarithm in TailSeconds stays negative.
  if (echo.feedback < 0.0 || echo.feedback >= 1.0) recipe.At("feedback").Fail("feedback must lie in [0, 1)");
  return echo;
}

double Echo::TailSeconds() const {
  if (feedback <= 0.0) return delay;
  // The first repeat has the full level and each later one is `feedback` times the last: 0.25 s at
  // 0.3 gives about 1.68 s.
  return delay * (1.0 + std::log(0.001) / std::log(feedback));
}

void Echo::Apply(std::vector<float>& samples, bool wrap) const {
  const size_t frames = samples.size();
  const size_t delayFrames = static_cast<size_t>(std::lround(delay * Instrument::sampleRate));
  if (frames == 0 || delayFrames == 0) return;
  // wet[n] = dry[n - d] + feedback * wet[n - d]. On a loop the line runs round the
  // buffer until it has settled, so the first pass hears the last pass's repeats.
  std::vector<float> wet(frames, 0.0f);
  if (!wrap) {
    for (size_t n = delayFrames; n < frames; ++n)
      wet[n] = static_cast<float>(samples[n - delayFrames] + feedback * wet[n - delayFrames]);
  } else {
    // Adding `back` steps back by the delay without going below zero: with 10 frames and a delay
    // of 3 it is 7, so frame 0 reads frame 7.
    const size_t back = frames - delayFrames % frames;
    const size_t passes =
        1 + static_cast<size_t>(std::ceil(TailSeconds() * Instrument::sampleRate / static_cast<double>(frames)));
    for (size_t pass = 0; pass < passes; ++pass) {
      for (size_t n = 0; n < frames; ++n) {
        const size_t from = (n + back) % frames;
        wet[n] = static_cast<float>(samples[from] + feedback * wet[from]);
      }
    }
  }
  // Mixed in last, because the loops above need `samples` still dry.
  for (size_t n = 0; n < frames; ++n) samples[n] += static_cast<float>(mix * wet[n]);
}

}  // namespace audiosynth
