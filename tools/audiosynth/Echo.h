#pragma once
#include <vector>

#include "JsonValue.h"

namespace audiosynth {

// A feedback delay: each repeat comes `delay` seconds after the last, `feedback`
// times as loud; `mix` is how loud the repeats are beside the dry sound.
class Echo {
 public:
  static Echo FromJson(const JsonValue& recipe);

  // Seconds until the repeats have died away (below 1/1000).
  double TailSeconds() const;
  // In place. With `wrap` the buffer is a loop: repeats that run past its end come
  // back at its start, as they would when the loop plays on.
  void Apply(std::vector<float>& samples, bool wrap) const;

 private:
  double delay = 0.25;
  double feedback = 0.3;
  double mix = 0.3;
};

}  // namespace audiosynth
