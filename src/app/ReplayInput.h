#pragma once
#include <cstdint>

#include "engine/input/Input.h"
#include "engine/input/InputSource.h"

namespace app {

// A replay in a window: the script's touches drive the game while the window's
// own events are still read every frame, so that its close button and SIGTERM
// (which SDL turns into a quit event) end the run. What the player does in the
// window goes nowhere.
class ReplayInput final : public engine::InputSource {
 public:
  ReplayInput(engine::InputSource& script, engine::InputSource& window) : script_(script), window_(window) {}
  void Poll(engine::Input& input, std::uint64_t frame) override {
    window_.Poll(ignored_, frame);
    script_.Poll(input, frame);
  }

 private:
  engine::InputSource& script_;
  engine::InputSource& window_;
  engine::Input ignored_;
};

}  // namespace app
