#pragma once
#include <cstdint>

#include "engine/input/InputSource.h"
#include "engine/input/ScriptedInputSource.h"

namespace engine {

// Passes another source through and writes down, by frame, every touch edge
// back press, navigation step and submit it produced: the replay of a run, in the scripted format.
class RecordingInputSource final : public InputSource {
 public:
  explicit RecordingInputSource(InputSource& inner) : inner_(inner) {}
  void Poll(Input& input, std::uint64_t frame) override;
  const ScriptedInputSource& Recording() const { return recording_; }

 private:
  InputSource& inner_;
  ScriptedInputSource recording_;
  bool screenKnown_ = false;
};

}  // namespace engine
