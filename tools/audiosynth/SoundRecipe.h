#pragma once
#include <optional>
#include <vector>

#include "AudioBuffer.h"
#include "Echo.h"
#include "Instrument.h"
#include "JsonValue.h"
#include "Random.h"

namespace audiosynth {

// A sound effect, or one piece of a drum kit: layers of instruments, each struck at
// its own time with its own pitch slide, optionally repeated (a patter, a jingle).
//
// Recipe keys: "layers" (array, required); as a whole clip also "duration" (seconds;
// default: until the last layer has faded), "volume" (peak level, 0 … 1), "loop"
// (tails wrap to the start so the clip repeats seamlessly) and "echo".
// Layer keys: every instrument parameter, plus "start" and "length" (seconds),
// "pitchStart" and "pitchEnd" (Hz or a note name such as "E6"), "slide" ("exp" or
// "linear"), "slideTime" (seconds; default the whole length), "repeat" (count),
// "repeatEvery" (seconds), "repeatPitch" (factor per repeat), "repeatGain" (factor per
// repeat).
class SoundRecipe {
 public:
  static SoundRecipe FromJson(const JsonValue& recipe, bool wholeClip);

  // Seconds from the first strike until the last layer has faded.
  double Length() const;
  // Adds the sound into `out` from `startFrame` on, scaled by `gain`.
  void RenderInto(std::vector<float>& out, long startFrame, bool wrap, double gain, Random& random) const;
  // The finished clip: mono, at its volume, with its echo and loop applied.
  AudioBuffer Render(Random& random) const;

 private:
  struct Layer {
    Instrument instrument;
    double start = 0.0;
    Strike strike;
    int repeat = 1;
    double repeatEvery = 0.1;
    double repeatPitch = 1.0;
    double repeatGain = 1.0;
  };

  std::vector<Layer> layers;
  std::optional<double> duration;
  double volume = 0.8;
  bool loop = false;
  std::optional<Echo> echo;
};

}  // namespace audiosynth
