#pragma once
#include <cstdint>

namespace engine {

// The clocks a component reads. All in seconds.
struct GameTime {
  float time = 0;              // game clock since start, read once per frame
  float deltaTime = 0;         // this frame's duration
  float fixedDeltaTime = 1.0f / 60.0f;  // one physics step
  double realtimeSinceStartup = 0;
  std::uint64_t frameCount = 0;
};

}  // namespace engine
