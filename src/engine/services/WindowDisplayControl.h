#pragma once

#include "engine/services/DisplayControl.h"

namespace engine {

class Window;

// The window's frame rate, vertical sync and fullscreen, as the game sets
// them. A vsync count above 1 (every other refresh, ...) becomes vsync on with
// the target rate lowered to the display's refresh rate over the count. With
// `pacingFixed` (the player chose rate or vsync on the command line) the
// game's wishes for pacing are ignored.
class WindowDisplayControl final : public DisplayControl {
 public:
  explicit WindowDisplayControl(Window& window, bool pacingFixed = false) : window_(window), pacingFixed_(pacingFixed) {}
  void SetTargetFrameRate(int framesPerSecond) override;
  void SetVsyncCount(int count) override;
  void SetFullscreen(bool on) override;
  bool IsFullscreen() const override;

 private:
  Window& window_;
  bool pacingFixed_;
};

}  // namespace engine
