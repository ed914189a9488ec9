#include "Envelope.h"

#include <algorithm>

namespace audiosynth {

Envelope::Envelope(double attack, double decay, double sustain, double release)
    : attack(std::max(attack, minimumAttack)),
      decay(std::max(decay, 0.0)),
      sustain(std::clamp(sustain, 0.0, 1.0)),
      release(std::max(release, minimumAttack)) {}

double Envelope::HeldLevel(double time) const {
  if (time < attack) {
    // The mirror of the release curve: a sound looped with equal attack and release
    // times crossfades into itself at a constant level.
    const double rest = 1.0 - time / attack;
    return 1.0 - rest * rest;
  }
  const double sinceAttack = time - attack;
  if (sinceAttack >= decay) return sustain;
  const double remaining = 1.0 - sinceAttack / decay;
  return sustain + (1.0 - sustain) * remaining * remaining;
}

double Envelope::Level(double time, double gate) const {
  if (time < 0.0) return 0.0;
  if (time < gate) return HeldLevel(time);
  const double sinceGate = time - gate;
  if (sinceGate >= release) return 0.0;
  const double remaining = 1.0 - sinceGate / release;
  return HeldLevel(gate) * remaining * remaining;
}

}  // namespace audiosynth
