/*
 * Builds a looping piece of music from a score and renders it to stereo. FromJson checks the
 * settings and prepares each voice, with its notes already parsed into timed events. Render fixes
 * the length in frames, has RenderVoice fill a mono buffer of that length for each voice, and pans
 * these into one mix. Offset removal and level come last, on the whole mix.
 */
#include "MusicScore.h"

#include <cmath>
#include <numbers>

namespace audiosynth {

MusicScore MusicScore::FromJson(const JsonValue& score, const std::filesystem::path& kitFolder) {
  score.CheckKeys({"tempo", "beatsPerBar", "bars", "volume", "voices"});
  MusicScore music;
  music.tempo = score.At("tempo").AsNumber();
  music.beatsPerBar = score.Number("beatsPerBar", 4.0);
  // The cast drops a fraction, so 0.5 becomes 0 and is refused below.
  music.bars = static_cast<int>(score.At("bars").AsNumber());
  music.volume = score.Number("volume", 0.7);
  if (music.tempo < 30.0 || music.tempo > 300.0) score.At("tempo").Fail("tempo must lie in 30 … 300");
  if (music.bars < 1) score.At("bars").Fail("a loop needs at least one bar");
  // The default lies inside the range, so this fails only when the key is present and At can find
  // it. The gate check below relies on the same.
  if (music.volume <= 0.0 || music.volume > 1.0) score.At("volume").Fail("volume must lie in (0, 1]");

  std::vector<std::string> voiceKeys = Instrument::ParameterNames();
  voiceKeys.insert(voiceKeys.end(), {"name", "notes", "pan", "transpose", "gate", "kit", "echo"});
  // Each voice must fill the loop exactly: 8 bars of 4 beats need 32 beats of notes and rests. The
  // comparison has a tolerance because lengths such as 1/3 do not add up exactly.
  const double loopBeats = music.bars * music.beatsPerBar;
  for (const JsonValue& entry : score.At("voices").Elements()) {
    entry.CheckKeys(voiceKeys);
    Voice voice;
    voice.name = entry.String("name", "voice");
    // Note names are not checked by the parser, so a bad one shows up only in RenderVoice, which
    // needs this copy to name the place.
    voice.where = entry.At("notes");
    voice.notes = NoteSequence::Parse(voice.where.AsString(), music.beatsPerBar, voice.where);
    if (std::fabs(voice.notes.TotalBeats() - loopBeats) > 1e-6)
      voice.where.Fail("the notes last " + NoteSequence::FormatBeats(voice.notes.TotalBeats()) + " beats, the loop " +
                       NoteSequence::FormatBeats(loopBeats));
    // Exactly one of `kit` and `instrument` gets set, and RenderVoice depends on it: without a kit
    // it dereferences the instrument unchecked.
    if (entry.Has("kit")) {
      for (const std::string& key : entry.Keys())
        if (key != "kit" && key != "name" && key != "notes" && key != "pan" && key != "echo" && key != "gain")
          entry.At(key).Fail("a drum voice takes its sounds from its kit");
      voice.kit = DrumKit::Load(kitFolder / (entry.At("kit").AsString() + ".json"));
      voice.gain = entry.Number("gain", 1.0);
    } else {
      voice.instrument = Instrument::FromJson(entry);  // reads "gain" itself
    }
    voice.pan = entry.Number("pan", 0.0);
    voice.transpose = entry.Number("transpose", 0.0);
    voice.gate = entry.Number("gate", 0.85);
    if (voice.gate <= 0.0 || voice.gate > 1.0) entry.At("gate").Fail("gate must lie in (0, 1]");
    if (entry.Has("echo")) voice.echo = Echo::FromJson(entry.At("echo"));
    music.voices.push_back(std::move(voice));
  }
  return music;
}

// At tempo 120, 8 bars of 4 beats last 32 * 60 / 120 = 16 seconds.
double MusicScore::Seconds() const { return bars * beatsPerBar * 60.0 / tempo; }

std::vector<float> MusicScore::RenderVoice(const Voice& voice, size_t frames, Random& random) const {
  std::vector<float> out(frames, 0.0f);
  const double secondsPerBeat = 60.0 / tempo;
  const double framesPerBeat = secondsPerBeat * Instrument::sampleRate;
  for (const NoteEvent& event : voice.notes.Events()) {
    // Rounded from the absolute beat, so errors do not pile up from note to note. At tempo 120 a
    // beat is 22050 frames and beat 1.5 starts at frame 33075.
    const long startFrame = std::lround(event.beat * framesPerBeat);
    for (const std::string& symbol : event.symbols) {
      if (voice.kit) {
        voice.kit->Piece(symbol, voice.where).RenderInto(out, startFrame, true, voice.gain * event.velocity, random);
        continue;
      }
      Strike strike;
      strike.frequency = NoteSequence::MidiFrequency(NoteSequence::MidiNumber(symbol, voice.where) + voice.transpose);
      strike.endFrequency = strike.frequency;
      // A one-beat note at tempo 120 with gate 0.85 is held for 0.425 seconds; the release comes
      // on top.
      strike.gateSeconds = event.beats * secondsPerBeat * voice.gate;
      strike.gain = event.velocity;
      voice.instrument->Render(strike, out, startFrame, true, random);
    }
  }
  // Applied once to the voice's finished buffer, not per note.
  if (voice.echo) voice.echo->Apply(out, true);
  return out;
}

AudioBuffer MusicScore::Render(Random& random) const {
  const size_t frames = static_cast<size_t>(std::lround(Seconds() * Instrument::sampleRate));
  AudioBuffer loop(2, frames);
  for (const Voice& voice : voices) {
    // Constant-power panning: a voice keeps its loudness wherever it sits.
    const double angle = (voice.pan + 1.0) * std::numbers::pi / 4.0;
    loop.MixMono(RenderVoice(voice, frames, random), std::cos(angle) * std::numbers::sqrt2,
                 std::sin(angle) * std::numbers::sqrt2);
  }
  // Removing the offset shifts the peaks, so it has to come before they are scaled to `volume`.
  loop.RemoveDc();
  loop.Normalise(volume);
  return loop;
}

}  // namespace audiosynth
