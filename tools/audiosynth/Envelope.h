#pragma once

namespace audiosynth {

// Attack, decay, sustain and release of one note, in seconds (sustain is a level,
// 0 … 1). The level rises quickly then eases into the top, falls to the sustain level
// along a soft curve while the note is held, and after the gate closes falls to
// exactly zero over the release time, so a note never ends with a click.
class Envelope {
 public:
  Envelope() = default;
  Envelope(double attack, double decay, double sustain, double release);

  // Level at `time` seconds after the start of a note held for `gate` seconds.
  double Level(double time, double gate) const;
  double Release() const { return release; }

 private:
  double HeldLevel(double time) const;

  // Shortest rise that does not click (seconds).
  static constexpr double minimumAttack = 0.001;
  double attack = minimumAttack;
  double decay = 0.0;
  double sustain = 1.0;
  double release = 0.01;
};

}  // namespace audiosynth
