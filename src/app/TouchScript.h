#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/input/ScriptedInputSource.h"

namespace app {

// A level's solution seen as touches: each pointer-down with the release that
// follows it, so one touch can be moved to other frames while the rest stay.
class TouchScript {
 public:
  struct Touch {
    std::uint64_t down = 0;
    std::uint64_t up = 0;  // frame of the release; down + 1 for a tap
  };

  explicit TouchScript(const engine::ScriptedInputSource& script);

  const std::vector<Touch>& Touches() const { return touches_; }
  // The script with touch `index` moved by `frames` (earlier when negative),
  // its press and release together; nullopt when that would start before the
  // first frame or reach the touch before or after it.
  std::optional<engine::ScriptedInputSource> Shifted(size_t index, std::int64_t frames) const;
  // One tap every `period` frames, from frame 0 up to `endFrame`.
  static engine::ScriptedInputSource Rhythm(std::uint64_t period, std::uint64_t endFrame);

 private:
  std::vector<engine::ScriptedInputSource::Event> events_;
  std::vector<Touch> touches_;
  std::vector<std::pair<size_t, size_t>> touchEvents_;  // indices into events_ of each touch's press and release
};

}  // namespace app
