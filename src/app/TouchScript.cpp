/*
 * Pairs the presses and releases of an input script into touches, and builds new scripts from
 * them. The constructor records each pair's event indices, which Shifted uses to move just those
 * two events in a copy.
 */
#include "app/TouchScript.h"

namespace app {

using Kind = engine::ScriptedInputSource::Kind;
using Event = engine::ScriptedInputSource::Event;

TouchScript::TouchScript(const engine::ScriptedInputSource& script) : events_(script.Events()) {
  constexpr size_t kNone = size_t(-1);
  size_t pressed = kNone;
  for (size_t i = 0; i < events_.size(); ++i) {
    // A second press before the release is ignored, and so is a release without a press.
    if (events_[i].kind == Kind::Down && pressed == kNone) pressed = i;
    if (events_[i].kind == Kind::Up && pressed != kNone) {
      touches_.push_back({events_[pressed].frame, events_[i].frame});
      touchEvents_.emplace_back(pressed, i);
      pressed = kNone;
    }
  }
}

std::optional<engine::ScriptedInputSource> TouchScript::Shifted(size_t index, std::int64_t frames) const {
  const Touch& t = touches_.at(index);
  const std::int64_t down = std::int64_t(t.down) + frames;
  const std::int64_t up = std::int64_t(t.up) + frames;
  if (down < 0) return std::nullopt;
  // With touches at 10-11 and 20-21, moving the second by -9 lands on 11 and is refused, while -8
  // is accepted.
  if (index > 0 && down <= std::int64_t(touches_[index - 1].up)) return std::nullopt;
  if (index + 1 < touches_.size() && up >= std::int64_t(touches_[index + 1].down)) return std::nullopt;
  engine::ScriptedInputSource shifted;
  for (size_t i = 0; i < events_.size(); ++i) {
    Event e = events_[i];
    if (i == touchEvents_[index].first || i == touchEvents_[index].second) e.frame = std::uint64_t(std::int64_t(e.frame) + frames);
    shifted.Add(e);
  }
  return shifted;
}

engine::ScriptedInputSource TouchScript::Rhythm(std::uint64_t period, std::uint64_t endFrame) {
  engine::ScriptedInputSource script;
  // Period 4 and endFrame 10 give taps at 0, 4 and 8, the last released at 9.
  for (std::uint64_t f = 0; f + 1 < endFrame; f += period) {
    script.Add({f, Kind::Down, true, {}});
    script.Add({f + 1, Kind::Up, true, {}});
  }
  return script;
}

}  // namespace app
