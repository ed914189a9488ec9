#pragma once
// A headless world over the game's assets with one file of the fuzzer's in place of a real one.
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/scene/JsonSceneLoader.h"
#include "engine/scene/ProjectSettingsLoader.h"
#include "game/GameComponents.h"

namespace fuzz {

inline std::filesystem::path ScratchFile(const char* name) {
  return std::filesystem::temp_directory_path() / ("nubbo-fuzz-" + std::to_string(getpid()) + "-" + name);
}

inline void Write(const std::filesystem::path& file, const std::uint8_t* data, size_t size) {
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

// Loads the scene NAME with `relativePath` (e.g. "levels/Fuzz.tmj") read from the fuzzer's bytes.
inline void LoadWith(const std::string& relativePath, const std::string& scene, const std::uint8_t* data, size_t size) {
  static const engine::ComponentRegistry registry = [] {
    engine::ComponentRegistry r;
    engine::RegisterEngineComponents(r);
    game::RegisterGameComponents(r);
    return r;
  }();
  const std::filesystem::path file = ScratchFile(std::filesystem::path(relativePath).filename().c_str());
  Write(file, data, size);
  engine::Resources resources({std::filesystem::path(NUBBO_SOURCE_ROOT) / "assets"});
  resources.Place(relativePath, file);
  engine::JsonSceneLoader loader(resources);
  engine::VirtualClock clock;
  engine::World world(engine::Services{&clock}, engine::ProjectSettingsLoader::Load(resources), registry);
  world.SetSceneLoader(&loader);
  try {
    world.LoadSceneNow(scene);
  } catch (const engine::DataError&) {
  }
}

}  // namespace fuzz
