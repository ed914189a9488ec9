/*
 * Turns note notation into events timed in beats, and note names into pitches. Parse splits the
 * text at white space, Expand unrolls the repeated groups into a flat list, and a running beat
 * then moves on by the length of each note or rest. Symbols are stored as written, since they may
 * name notes or drum pieces; MidiNumber checks a name only when its pitch is asked for. Errors are
 * reported through the JsonValue the text came from.
 */
#include "NoteSequence.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace audiosynth {

namespace {

// Matches a bar line's position to a whole bar despite rounding in thirds and such.
constexpr double beatTolerance = 1e-6;

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t begin = 0;
  while (true) {
    const size_t end = text.find(separator, begin);
    // Empty parts are kept, so "C4++E4" yields an empty middle one that Parse can refuse. Without
    // a further separator the count is oversized and substr cuts it to the rest.
    parts.emplace_back(text.substr(begin, end - begin));
    if (end == std::string_view::npos) return parts;
    begin = end + 1;
  }
}

bool ParseNumber(std::string_view text, double& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up, so "1.5x" is no number.
  return error == std::errc() && end == text.data() + text.size();
}

// Expands [ ... ]xN groups from `position` until the matching "]" (or the end).
std::vector<std::string> Expand(const std::vector<std::string>& tokens, size_t& position, bool inGroup,
                                const JsonValue& where) {
  // `position` is shared with the nested calls, so the caller resumes right after the group's end.
  // "[ C4 E4 ]x2" gives C4 E4 C4 E4, and nested counts multiply. The opening bracket must be a
  // token of its own.
  std::vector<std::string> out;
  while (position < tokens.size()) {
    const std::string& token = tokens[position++];
    if (token == "[") {
      const std::vector<std::string> group = Expand(tokens, position, true, where);
      // A nested call returns only after consuming its closing token and throws otherwise, so the
      // token just before `position` is that one.
      const std::string& close = tokens[position - 1];
      int count = 1;
      if (close.size() > 1) {
        double parsed = 0.0;
        if (close[1] != 'x' || !ParseNumber(std::string_view(close).substr(2), parsed) || parsed < 1 ||
            parsed != std::floor(parsed))
          where.Fail("bad group end \"" + close + "\" (write ]x3 to play a group three times)");
        count = static_cast<int>(parsed);
      }
      for (int i = 0; i < count; ++i) out.insert(out.end(), group.begin(), group.end());
    } else if (token[0] == ']') {
      if (!inGroup) where.Fail("\"" + token + "\" closes no group");
      return out;
    } else {
      out.push_back(token);
    }
  }
  if (inGroup) where.Fail("a group \"[\" is never closed");
  return out;
}

}  // namespace

int NoteSequence::MidiNumber(std::string_view name, const JsonValue& where) {
  // Indexed from A, but the semitones count from C, where the octave number changes.
  static constexpr int semitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') where.Fail("bad note name \"" + std::string(name) + "\"");
  int semitone = semitoneOfLetter[name[0] - 'A'];
  size_t rest = 1;
  if (name[1] == '#') {
    ++semitone;
    ++rest;
  } else if (name[1] == 'b') {
    --semitone;
    ++rest;
  }
  int octave = 0;
  const auto [end, error] = std::from_chars(name.data() + rest, name.data() + name.size(), octave);
  // A name without an octave, such as "C#", leaves nothing to read and ends here too.
  if (error != std::errc() || end != name.data() + name.size() || octave < 0 || octave > 9)
    where.Fail("bad note name \"" + std::string(name) + "\"");
  // C4 gives 12 * 5 + 0 = 60 and A4 gives 69. An accidental may cross the octave: Cb4 is 59, the
  // same as B3.
  return 12 * (octave + 1) + semitone;
}

std::string NoteSequence::FormatBeats(double beats) {
  char text[32];
  // Always printing three decimals guarantees a point, at which the stripping of zeros stops:
  // "10.000" becomes "10", not "1".
  std::snprintf(text, sizeof text, "%.3f", beats);
  std::string out = text;
  while (out.back() == '0') out.pop_back();
  if (out.back() == '.') out.pop_back();
  return out;
}

// Note 69 is 440 Hz and 12 steps double it. The argument may be fractional, so a transposition
// need not be whole semitones.
double NoteSequence::MidiFrequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

double NoteSequence::NoteFrequency(std::string_view name, const JsonValue& where) {
  return MidiFrequency(MidiNumber(name, where));
}

NoteSequence NoteSequence::Parse(const std::string& text, double beatsPerBar, const JsonValue& where) {
  std::vector<std::string> tokens;
  std::istringstream stream(text);
  for (std::string token; stream >> token;) tokens.push_back(token);
  size_t position = 0;
  const std::vector<std::string> flat = Expand(tokens, position, false, where);

  NoteSequence sequence;
  double beat = 0.0;
  // Kept across tokens: in "C4:1/2 D4 E4" all three last half a beat. Velocity is not carried
  // over, as each token starts with a fresh event.
  double length = 1.0;
  for (const std::string& token : flat) {
    if (token == "|") {
      // A bar line takes no time; it only checks that a whole number of bars has passed so far.
      const double bars = beat / beatsPerBar;
      if (std::fabs(bars - std::round(bars)) > beatTolerance)
        where.Fail("bar line at beat " + FormatBeats(beat) + " is not at the end of a bar");
      continue;
    }
    std::string_view body = token;
    NoteEvent event;
    if (const size_t at = body.find('@'); at != std::string_view::npos) {
      if (!ParseNumber(body.substr(at + 1), event.velocity) || event.velocity < 0.0 || event.velocity > 1.0)
        where.Fail("bad velocity in \"" + token + "\"");
      body = body.substr(0, at);
    }
    if (const size_t colon = body.find(':'); colon != std::string_view::npos) {
      const std::string_view duration = body.substr(colon + 1);
      const size_t slash = duration.find('/');
      double numerator = 0.0, denominator = 1.0;
      const bool ok = slash == std::string_view::npos
                          ? ParseNumber(duration, numerator)
                          : ParseNumber(duration.substr(0, slash), numerator) &&
                                ParseNumber(duration.substr(slash + 1), denominator) && denominator > 0.0;
      if (!ok || numerator <= 0.0) where.Fail("bad length in \"" + token + "\"");
      length = numerator / denominator;
      body = body.substr(0, colon);
    }
    event.beat = beat;
    event.beats = length;
    // A rest stores no event, yet it advances the beat and can set the length for what follows. A
    // chord such as "C4+E4+G4" is one event with three symbols sharing start, length and velocity.
    if (body != "R") {
      for (std::string& symbol : Split(body, '+')) {
        if (symbol.empty()) where.Fail("empty note in \"" + token + "\"");
        event.symbols.push_back(std::move(symbol));
      }
      sequence.events.push_back(event);
    }
    beat += length;
  }
  // Counts trailing rests too, which the last event alone would not reveal.
  sequence.totalBeats = beat;
  return sequence;
}

}  // namespace audiosynth
