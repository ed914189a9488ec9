/*
 * Turns a JSON recipe into layers of instrument strikes and mixes them into mono samples. FromJson
 * checks and fills the layers, Length finds where the last one ends, and RenderInto adds their
 * repeats to a buffer the caller has already sized. Render does the same for a clip of its own,
 * then applies echo, ending and level. One Random passes through the layers in order, so
 * reordering them can change their noise.
 */
#include "SoundRecipe.h"

#include <algorithm>
#include <cmath>

#include "NoteSequence.h"

namespace audiosynth {

namespace {

double FrequencyOf(const JsonValue& value) {
  if (value.IsString()) return NoteSequence::NoteFrequency(value.AsString(), value);
  return value.AsNumber();
}

// Clips that do not loop fade out over their last moment, in case a tail is cut (s).
constexpr double endFade = 0.004;

}  // namespace

SoundRecipe SoundRecipe::FromJson(const JsonValue& recipe, bool wholeClip) {
  SoundRecipe sound;
  if (wholeClip) {
    recipe.CheckKeys({"layers", "duration", "volume", "loop", "echo"});
    if (recipe.Has("duration")) sound.duration = recipe.At("duration").AsNumber();
    sound.volume = recipe.Number("volume", 0.8);
    // The default of 0.8 passes, so a failure here means the key is present and At can find it.
    if (sound.volume <= 0.0 || sound.volume > 1.0) recipe.At("volume").Fail("volume must lie in (0, 1]");
    sound.loop = recipe.Bool("loop", false);
    if (recipe.Has("echo")) sound.echo = Echo::FromJson(recipe.At("echo"));
  } else {
    recipe.CheckKeys({"layers"});
  }
  std::vector<std::string> layerKeys = Instrument::ParameterNames();
  layerKeys.insert(layerKeys.end(), {"start", "length", "pitchStart", "pitchEnd", "slide", "slideTime", "repeat",
                                     "repeatEvery", "repeatPitch", "repeatGain"});
  for (const JsonValue& entry : recipe.At("layers").Elements()) {
    entry.CheckKeys(layerKeys);
    Layer layer;
    layer.instrument = Instrument::FromJson(entry);
    layer.start = entry.Number("start", 0.0);
    layer.strike.gateSeconds = entry.At("length").AsNumber();
    if (layer.instrument.NeedsPitch() && !entry.Has("pitchStart")) entry.Fail("this waveform needs a \"pitchStart\"");
    // Without a "pitchStart" the frequency is 0, which the check above allows just for instruments
    // that need no pitch.
    layer.strike.frequency = entry.Has("pitchStart") ? FrequencyOf(entry.At("pitchStart")) : 0.0;
    layer.strike.endFrequency = entry.Has("pitchEnd") ? FrequencyOf(entry.At("pitchEnd")) : layer.strike.frequency;
    const std::string slide = entry.String("slide", "exp");
    if (slide != "exp" && slide != "linear") entry.At("slide").Fail("slide is \"exp\" or \"linear\"");
    // An exponential slide works by the ratio of its two pitches, which is meaningless at 0 Hz or
    // below, so the flag is dropped there even if "exp" was asked for.
    layer.strike.exponentialSlide = slide == "exp" && layer.strike.frequency > 0.0 && layer.strike.endFrequency > 0.0;
    if (layer.strike.endFrequency != layer.strike.frequency)
      layer.strike.slideSeconds = entry.Number("slideTime", layer.strike.gateSeconds);
    // The cast drops the fraction before the check: 2.7 becomes 2, while 0.5 becomes 0 and is
    // refused.
    layer.repeat = static_cast<int>(entry.Number("repeat", 1));
    if (layer.repeat < 1) entry.At("repeat").Fail("repeat is at least 1");
    layer.repeatEvery = entry.Number("repeatEvery", 0.1);
    layer.repeatPitch = entry.Number("repeatPitch", 1.0);
    layer.repeatGain = entry.Number("repeatGain", 1.0);
    sound.layers.push_back(layer);
  }
  if (sound.layers.empty()) recipe.At("layers").Fail("a sound needs at least one layer");
  return sound;
}

// A layer starting at 0.5 s with 3 repeats every 0.2 s and an instrument duration of 0.3 s ends at
// 0.5 + 0.4 + 0.3 = 1.2 s.
double SoundRecipe::Length() const {
  double end = 0.0;
  for (const Layer& layer : layers)
    end = std::max(end, layer.start + (layer.repeat - 1) * layer.repeatEvery + layer.instrument.Duration(layer.strike));
  return end;
}

void SoundRecipe::RenderInto(std::vector<float>& out, long startFrame, bool wrap, double gain, Random& random) const {
  for (const Layer& layer : layers) {
    // Works on a copy, so the changes made per repeat do not build up in the layer from one render
    // to the next.
    Strike strike = layer.strike;
    strike.gain *= gain;
    for (int i = 0; i < layer.repeat; ++i) {
      const double start = layer.start + i * layer.repeatEvery;
      layer.instrument.Render(strike, out, startFrame + std::lround(start * Instrument::sampleRate), wrap, random);
      // Both ends scale together to keep the slide's ratio: 400 to 200 Hz with a factor of 1.5
      // becomes 600 to 300.
      strike.frequency *= layer.repeatPitch;
      strike.endFrequency *= layer.repeatPitch;
      strike.gain *= layer.repeatGain;
    }
  }
}

AudioBuffer SoundRecipe::Render(Random& random) const {
  // A given duration wins even when it is shorter than the layers or the echo's tail.
  const double seconds = duration.value_or(Length() + (echo ? echo->TailSeconds() : 0.0));
  std::vector<float> samples(static_cast<size_t>(std::lround(seconds * Instrument::sampleRate)), 0.0f);
  RenderInto(samples, 0, loop, 1.0, random);
  if (echo) echo->Apply(samples, loop);
  AudioBuffer clip(1, samples.size());
  clip.MixMono(samples, 1.0, 1.0);
  if (loop)
    clip.RemoveDc();
  else
    clip.FadeOut(endFade);
  // Comes last because the echo, the offset removal and the fade can all change the peak.
  clip.Normalise(volume);
  return clip;
}

}  // namespace audiosynth
