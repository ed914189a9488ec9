#pragma once
// The parts of a headless engine for a test: the virtual clock, scripted
// touches, resources, the component registry, a store on a temporary file, a
// recording audio backend and the scene loader. EngineStack puts a world on
// them; a harness whose world has services of its own (a screen, game services)
// builds it from Services() and Settings() and attaches it.
#include <filesystem>
#include <functional>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Services.h"
#include "engine/core/VirtualClock.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/JsonSceneLoader.h"
#include "engine/store/KeyValueStore.h"
#include "support/TempFolder.h"

namespace engine {
class SceneLoader;
class World;
}  // namespace engine

namespace testsupport {

// How the parts are made; a field left alone has the usual value.
struct EngineOptions {
  std::vector<std::filesystem::path> roots;  // resource roots, the first that has a file wins
  // Writes a folder of assets in the temporary folder, searched before `roots`.
  std::function<void(const std::filesystem::path& assets)> writeAssets;
  // Fills the registry; the engine's own components when not given.
  std::function<void(engine::ComponentRegistry&)> components;
  bool projectSettings = true;  // the roots' project settings; the defaults otherwise
  bool touches = true;          // the world reads the scripted touches
  int screenWidth = 0, screenHeight = 0;  // the touches' screen, at 96 dpi; 0: none set
  bool clipLengths = true;      // the audio backend knows the clips' lengths from the resources
  double frameSeconds = 1.0 / 60.0;
};

class EngineParts {
 public:
  static constexpr int kScreenWidth = 1280, kScreenHeight = 720;  // the touches' usual screen
  // The usual screen for the touches, on top of `options`.
  static EngineOptions OnScreen(EngineOptions options);

  explicit EngineParts(EngineOptions options = {});
  EngineParts(const EngineParts&) = delete;
  EngineParts& operator=(const EngineParts&) = delete;

  // The parts' services, by field: clock, touches, audio, store and resources.
  engine::Services Services();
  engine::ProjectSettings Settings() const;
  // The world whose clock the audio calls are timed by, loading scenes with
  // `sceneLoader` (the parts' own when null).
  void Attach(engine::World& world, engine::SceneLoader* sceneLoader = nullptr);

  const EngineOptions options;
  TempFolder dir;
  const std::filesystem::path assets;  // the written assets; empty when none were written
  engine::VirtualClock clock;
  engine::ScriptedInputSource input;
  engine::Resources resources;
  engine::ComponentRegistry registry;
  engine::KeyValueStore store;  // dir/store.sqlite3
  engine::RecordingAudioBackend audio;
  engine::JsonSceneLoader loader;

 private:
  engine::World* attached = nullptr;
};

}  // namespace testsupport
