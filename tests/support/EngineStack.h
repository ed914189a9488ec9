#pragma once
// A headless world on the engine's parts (EngineParts.h), with the stepping,
// touches and look-ups the game's test harnesses share.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/EngineParts.h"

namespace testsupport {

class EngineStack : public EngineParts {
 public:
  explicit EngineStack(EngineOptions options = {});

  std::uint64_t Frame() const { return world.time.frameCount; }
  float Now() const { return world.time.time; }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world.Frame();
  }
  // Frames until `done` holds (true) or `limit` frames have passed (false).
  template <class Done>
  bool RunUntil(Done done, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      world.Frame();
    }
    return done();
  }

  // Touches, `inFrames` frames from now, at the screen centre unless a position is given.
  void Down(std::uint64_t inFrames = 0, engine::Vec3 at = Centre());
  void Up(std::uint64_t inFrames = 0, engine::Vec3 at = Centre());
  // Down, and up a frame later.
  void Tap(std::uint64_t inFrames = 0) { Down(inFrames), Up(inFrames + 1); }
  // Down now, up `frames` frames later.
  void Hold(int frames) { Down(0), Up(std::uint64_t(frames)); }
  static engine::Vec3 Centre() { return {kScreenWidth / 2.0f, kScreenHeight / 2.0f}; }

  // The component T on the first active object tagged `tag`; null when there is none.
  template <class T>
  T* Component(const std::string& tag) const {
    engine::GameObject* object = world.FindWithTag(tag);
    return object ? object->GetComponent<T>() : nullptr;
  }
  // Live objects with this name (instances are named after their template).
  std::vector<engine::GameObject*> Living(const std::string& name) const;

  engine::World world;
};

}  // namespace testsupport
