/*
 * Builds the parts of a test engine in the order they depend on each other: the temporary folder,
 * the assets written into it, the resources that search those assets, then the audio and scene
 * loader that use the resources. A harness builds its world from Services() and Settings() and
 * calls Attach afterwards, which sets the world's scene loader and gives the audio its time.
 */
#include "support/EngineParts.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/scene/ProjectSettingsLoader.h"

namespace testsupport {

namespace {

// An empty path means nothing was written, and Roots then leaves it out.
std::filesystem::path WrittenAssets(const EngineOptions& options, const std::filesystem::path& folder) {
  if (!options.writeAssets) return {};
  const std::filesystem::path assets = folder / "assets";
  std::filesystem::create_directories(assets);
  options.writeAssets(assets);
  return assets;
}

std::vector<std::filesystem::path> Roots(const EngineOptions& options, const std::filesystem::path& assets) {
  std::vector<std::filesystem::path> roots;
  if (!assets.empty()) roots.push_back(assets);
  roots.insert(roots.end(), options.roots.begin(), options.roots.end());
  return roots;
}

engine::ComponentRegistry Registry(const EngineOptions& options) {
  engine::ComponentRegistry registry;
  if (options.components) options.components(registry);
  else engine::RegisterEngineComponents(registry);
  return registry;
}

}  // namespace

EngineOptions EngineParts::OnScreen(EngineOptions options) {
  options.screenWidth = kScreenWidth;
  options.screenHeight = kScreenHeight;
  return options;
}

// Members are initialised in the order the class declares them: declaring `assets` after
// `resources` would have Roots read a path not yet constructed. Until Attach runs, the audio's
// time is 0.
EngineParts::EngineParts(EngineOptions withOptions)
    : options(std::move(withOptions)),
      assets(WrittenAssets(options, dir.path)),
      clock(options.frameSeconds),
      resources(Roots(options, assets)),
      registry(Registry(options)),
      store(dir.path / "store.sqlite3"),
      audio([this] { return attached ? double(attached->time.time) : 0.0; },
            options.clipLengths ? &resources : nullptr),
      loader(resources) {
  if (options.screenWidth > 0) input.SetScreen(options.screenWidth, options.screenHeight, 96);
}

// The services point into this object, so it must outlive the world that uses them.
engine::Services EngineParts::Services() {
  return engine::Services{.clock = &clock,
                          .input = options.touches ? &input : nullptr,
                          .audio = &audio,
                          .store = &store,
                          .resources = &resources};
}

engine::ProjectSettings EngineParts::Settings() const {
  return options.projectSettings ? engine::ProjectSettingsLoader::Load(resources) : engine::ProjectSettings{};
}

void EngineParts::Attach(engine::World& world, engine::SceneLoader* sceneLoader) {
  attached = &world;
  world.SetSceneLoader(sceneLoader ? sceneLoader : &loader);
}

}  // namespace testsupport
