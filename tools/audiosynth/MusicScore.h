#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AudioBuffer.h"
#include "DrumKit.h"
#include "Echo.h"
#include "Instrument.h"
#include "JsonValue.h"
#include "NoteSequence.h"
#include "Random.h"

namespace audiosynth {

// A music loop: a tempo, a number of bars and a few voices, each an instrument (or a
// drum kit) playing a note sequence. The loop is exactly `bars` long; notes still
// sounding at its end carry on at its start, so the track repeats without a seam.
//
// Keys: "tempo" (beats per minute), "beatsPerBar", "bars", "volume" (peak level) and
// "voices". Voice keys: "name", "notes" (NoteSequence notation), "gain", "pan"
// (−1 left … 1 right), "transpose" (semitones), "gate" (part of each note's length
// that is held, 0 … 1), "echo", and either "kit" (a drum kit under kits/) or the
// instrument parameters.
class MusicScore {
 public:
  static MusicScore FromJson(const JsonValue& score, const std::filesystem::path& kitFolder);

  double Seconds() const;
  // The finished loop, stereo.
  AudioBuffer Render(Random& random) const;

 private:
  struct Voice {
    std::string name;
    NoteSequence notes;
    std::optional<Instrument> instrument;
    std::optional<DrumKit> kit;
    JsonValue where;  // the voice's "notes", for errors found while rendering
    double gain = 1.0;
    double pan = 0.0;
    double transpose = 0.0;
    double gate = 0.85;
    std::optional<Echo> echo;
  };

  std::vector<float> RenderVoice(const Voice& voice, size_t frames, Random& random) const;

  double tempo = 120.0;
  double beatsPerBar = 4.0;
  int bars = 8;
  double volume = 0.7;
  std::vector<Voice> voices;
};

}  // namespace audiosynth
