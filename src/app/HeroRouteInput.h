#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "engine/input/InputSource.h"
#include "engine/input/ScriptedInputSource.h"

namespace engine {
class World;
}

namespace app {

// Touches written where the hero is rather than when, for a designer sketching a
// solution: in an input file, a line
//   x 42.5 tap          presses on the first frame the hero has reached x = 42.5
//   x 42.5 hold 20      ... and holds for 20 frames
// (reached: crossed from either side since the frame before). Route lines fire in
// the order written, each armed once the one before it has been released; lines
// with a frame number play by frame, as in any input file. Recorded with
// --record, the run's touches are saved by frame: a solution.
class HeroRouteInput final : public engine::InputSource {
 public:
  // Whether an input file's text has route lines.
  static bool HasRoute(const std::string& text);
  // Throws DataError naming the file and line for a line it cannot read.
  HeroRouteInput(const std::string& text, const std::string& fileForErrors);

  // The world whose hero the route follows; until then, only the frame lines play.
  void Follow(const engine::World& world) { world_ = &world; }
  engine::ScriptedInputSource& Frames() { return frames_; }
  void Poll(engine::Input& input, std::uint64_t frame) override;

 private:
  struct Step {
    float x;
    std::uint64_t holdFrames;  // 1 for a tap
  };
  engine::ScriptedInputSource frames_;
  std::vector<Step> steps_;
  size_t next_ = 0;
  const engine::World* world_ = nullptr;
  engine::ObjectRef hero_;
  bool heroSeen_ = false;
  float lastX_ = 0;
  bool holding_ = false;
  std::uint64_t releaseFrame_ = 0;
};

}  // namespace app
