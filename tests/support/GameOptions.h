#pragma once
// The engine parts' options for the game's harnesses: the game's components
// registered besides the engine's.
#include <filesystem>
#include <utility>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "support/EngineParts.h"

namespace testsupport {

inline void RegisterAllComponents(engine::ComponentRegistry& registry) {
  engine::RegisterEngineComponents(registry);
  game::RegisterGameComponents(registry);
}

inline EngineOptions GameOptions(std::vector<std::filesystem::path> roots) {
  EngineOptions options;
  options.roots = std::move(roots);
  options.components = RegisterAllComponents;
  return options;
}

}  // namespace testsupport
