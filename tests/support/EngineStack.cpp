/*
 * Joins a world to the engine parts and turns frame offsets into scripted touches on that world's
 * own frame count.
 */
#include "support/EngineStack.h"

#include <utility>

namespace testsupport {

// The base parts are complete before `world` is built from them, and they outlive it.
EngineStack::EngineStack(EngineOptions options)
    : EngineParts(std::move(options)), world(Services(), Settings(), registry) {
  Attach(world);
}

// At frame 10, `inFrames` 2 scripts the touch for frame 12.
void EngineStack::Down(std::uint64_t inFrames, engine::Vec3 at) {
  input.Add({Frame() + inFrames, engine::ScriptedInputSource::Kind::Down, false, at});
}

void EngineStack::Up(std::uint64_t inFrames, engine::Vec3 at) {
  input.Add({Frame() + inFrames, engine::ScriptedInputSource::Kind::Up, false, at});
}

std::vector<engine::GameObject*> EngineStack::Living(const std::string& name) const {
  std::vector<engine::GameObject*> found;
  for (engine::GameObject* object : world.AllObjects())
    if (object->name == name && !object->IsDestroyed()) found.push_back(object);
  return found;
}

}  // namespace testsupport
