#pragma once
#include <cstdint>
#include <memory>

#include "engine/input/InputSource.h"

namespace engine {

class Window;

// Feeds Input from SDL events in a window, once a frame (World::Frame polls it):
//  - the primary pointer: left mouse button or the first finger, in output
//    pixels with y measured from the bottom; Space, Up and a gamepad's A button
//    press it at the centre of the screen;
//  - the back key: Escape, a gamepad's B button, the system back key;
//  - menu navigation: steps from the arrow keys, WASD, a gamepad's d-pad and
//    left stick; submit from Enter, keypad Enter, and a gamepad's A while a
//    widget has the focus (then A and Up do not press the pointer);
//  - F11 and Alt+Enter toggle the window's desktop fullscreen;
//  - focus: losing keyboard focus or minimising is going to the background
//    (Input::SetFocus(false)), which also lets go of a held pointer;
//  - the screen: output size in pixels and dots per inch, every frame;
//  - gamepads are opened when plugged in and closed when pulled out;
//  - closing the window sets QuitRequested, for the runner to read.
// Needs the window to outlive it.
class SdlInputSource final : public InputSource {
 public:
  explicit SdlInputSource(Window& window);
  SdlInputSource(const SdlInputSource&) = delete;
  SdlInputSource& operator=(const SdlInputSource&) = delete;
  ~SdlInputSource() override;

  void Poll(Input& input, std::uint64_t frame) override;
  bool QuitRequested() const { return quitRequested_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  bool quitRequested_ = false;
};

}  // namespace engine
