/*
 * Passes the game's display settings on to the Window, dropping frame rate and vsync requests when
 * pacing is fixed.
 */
#include "engine/services/WindowDisplayControl.h"

#include <algorithm>

#include "engine/platform/Window.h"

namespace engine {

void WindowDisplayControl::SetTargetFrameRate(int framesPerSecond) {
  if (!pacingFixed_) window_.SetTargetFrameRate(framesPerSecond);
}

void WindowDisplayControl::SetFullscreen(bool on) { window_.SetFullscreen(on); }
bool WindowDisplayControl::IsFullscreen() const { return window_.IsFullscreen(); }

void WindowDisplayControl::SetVsyncCount(int count) {
  if (pacingFixed_) return;
  window_.SetVsync(count > 0);
  if (count > 1) {
    // At 60 Hz a count of 2 gives 30; a positive target already lower, such as 25, is kept.
    const int everyNth = window_.DisplayRefreshRate() / count;
    const int current = window_.TargetFrameRate();
    window_.SetTargetFrameRate(current > 0 ? std::min(current, everyNth) : everyNth);
  }
}

}  // namespace engine
