#pragma once

namespace engine {

// The display's pacing settings a game may ask for.
class DisplayControl {
 public:
  virtual ~DisplayControl() = default;
  // Frames per second; 0 leaves the rate to vertical sync or uncapped.
  virtual void SetTargetFrameRate(int framesPerSecond) = 0;
  // Display refreshes per frame: 0 turns vertical sync off, 1 or more turns it on.
  virtual void SetVsyncCount(int count) = 0;
  // The whole screen, or a window.
  virtual void SetFullscreen(bool on) = 0;
  virtual bool IsFullscreen() const = 0;
};

}  // namespace engine
