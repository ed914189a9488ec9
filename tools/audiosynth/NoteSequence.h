#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "JsonValue.h"

namespace audiosynth {

// One note, chord or drum hit of a voice, placed in beats from the start of the loop.
struct NoteEvent {
  double beat = 0.0;
  double beats = 1.0;
  std::vector<std::string> symbols;  // note names ("C#4") or drum letters ("K"); empty: a rest
  double velocity = 1.0;
};

// The score notation: tokens separated by spaces.
//   C4:1      a note and its length in beats ("1/2", "0.75" and "3/2" work too);
//   E4        the same length as the note before (1 beat at the start);
//   C4+E4+G4:4  a chord;  K+H:1/2  two drum hits at once;  R:2  a rest;
//   G5:1@0.6  a quieter note (velocity 0 … 1);
//   |         a bar line: checked to fall on a whole bar, a cheap guard against
//             a note of the wrong length;
//   [ ... ]x4 the group played four times (groups nest).
class NoteSequence {
 public:
  // Errors name `where` (the recipe's "notes" value) and the offending token.
  static NoteSequence Parse(const std::string& text, double beatsPerBar, const JsonValue& where);

  // Notes and chords in order; rests leave gaps.
  const std::vector<NoteEvent>& Events() const { return events; }
  // Length of the whole sequence, rests included.
  double TotalBeats() const { return totalBeats; }

  // MIDI number of a note name: "C4" is 60 and "A4" is 69; sharps "#" and flats "b".
  static int MidiNumber(std::string_view name, const JsonValue& where);
  static double NoteFrequency(std::string_view name, const JsonValue& where);
  static double MidiFrequency(double midi);
  // A beat count for messages: "3", "2.5", "0.333".
  static std::string FormatBeats(double beats);

 private:
  std::vector<NoteEvent> events;
  double totalBeats = 0.0;
};

}  // namespace audiosynth
