#pragma once

#include "engine/services/DisplayControl.h"

namespace engine {

class Window;

// The window's frame rate and vertical sync, as the game sets them. A vsync
// count above 1 (every other refresh, ...) becomes vsync on with the target
// rate lowered to the display's refresh rate over the count.
class WindowDisplayControl final : public DisplayControl {
 public:
  explicit WindowDisplayControl(Window& window) : window_(window) {}
  void SetTargetFrameRate(int framesPerSecond) override;
  void SetVsyncCount(int count) override;

 private:
  Window& window_;
};

}  // namespace engine
