#pragma once
#include <cstdint>

namespace engine {

// The clocks a component reads. All in seconds.
struct GameTime {
  float time = 0;              // game clock since start, read once per frame
  // The game clock since the current scene's first frame: a scene entered late
  // in a session reads the same times, to the last bit, as one played first.
  float sceneTime = 0;
  float deltaTime = 0;         // this frame's duration
  float fixedDeltaTime = 1.0f / 60.0f;  // one physics step
  double realtimeSinceStartup = 0;
  std::uint64_t frameCount = 0;
};

}  // namespace engine
