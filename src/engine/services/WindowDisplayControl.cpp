#include "engine/services/WindowDisplayControl.h"

#include <algorithm>

#include "engine/platform/Window.h"

namespace engine {

void WindowDisplayControl::SetTargetFrameRate(int framesPerSecond) { window_.SetTargetFrameRate(framesPerSecond); }

void WindowDisplayControl::SetVsyncCount(int count) {
  window_.SetVsync(count > 0);
  if (count > 1) {
    const int everyNth = window_.DisplayRefreshRate() / count;
    const int current = window_.TargetFrameRate();
    window_.SetTargetFrameRate(current > 0 ? std::min(current, everyNth) : everyNth);
  }
}

}  // namespace engine
