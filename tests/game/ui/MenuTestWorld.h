#pragma once
// A headless world for the menus: the game's real scenes, prefabs and sprites
// (the source assets, behind a temporary folder that holds the small data
// tables of GameTestWorld.h, the real texts and scene music, and whatever a
// test writes), the real project settings, a store on a temporary file and
// scripted touches that a test adds as it goes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/services/LocalGameServices.h"
#include "engine/services/ScriptedRecordingService.h"
#include "engine/ui/UIButton.h"
#include "engine/ui/UICanvas.h"
#include "game/core/Parameters.h"
#include "game/services/PlatformManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/UIManager.h"
#include "../GameTestWorld.h"
#include "support/EngineParts.h"

namespace menutest {

namespace fs = std::filesystem;
using gametest::WriteFile;

inline std::string ReadSource(const std::string& relative) {
  std::ifstream in(fs::path(SOURCE_ASSETS_DIR) / relative, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Loads through the real loader and keeps the names of the scenes loaded.
struct RecordingSceneLoader final : engine::SceneLoader {
  explicit RecordingSceneLoader(engine::SceneLoader& real) : inner(real) {}
  void LoadScene(engine::World& world, const std::string& name) override {
    loaded.push_back(name);
    inner.LoadScene(world, name);
  }
  engine::GameObject& Instantiate(engine::World& world, const engine::PrefabRef& prefab,
                                  engine::Transform* parent) override {
    return inner.Instantiate(world, prefab, parent);
  }
  engine::SceneLoader& inner;
  std::vector<std::string> loaded;
};

// What a menu test may add to the plain world: a screen it draws on (recorded)
// and the desktop's local game services, so that pages open in the world.
struct MenuWorldOptions {
  int screenWidth = 0, screenHeight = 0;  // 0: nothing is drawn
  bool localGameServices = false;
  bool pixels = false;  // drawn into real pixels (offscreen) instead of recorded
};

struct MenuTestWorld : ::testing::Test, testsupport::EngineParts {
  MenuWorldOptions options;
  engine::ScriptedRecordingService recording;  // unsupported until a test turns it on
  RecordingSceneLoader loader{EngineParts::loader};
  engine::RecordingRenderBackend renderer{options.screenWidth, options.screenHeight};
  std::unique_ptr<engine::SdlRenderBackend> pixelRenderer =
      options.pixels ? std::make_unique<engine::SdlRenderBackend>(options.screenWidth, options.screenHeight, resources)
                     : nullptr;
  std::unique_ptr<engine::LocalGameServices> localServices = MakeLocalServices();
  engine::World world{MakeServices(), Settings(), registry};

  explicit MenuTestWorld(MenuWorldOptions withOptions = {}) : EngineParts(Parts(withOptions)), options(withOptions) {
    if (localServices) localServices->AttachWorld(&world);
    Attach(world, &loader);
  }
  // The game's data tables with the real texts and scene music, the source
  // tree's assets after them, the touches on the screen drawn on.
  static testsupport::EngineOptions Parts(const MenuWorldOptions& menu) {
    testsupport::EngineOptions parts = gametest::GameTestWorld::Options();
    parts.writeAssets = [](const fs::path& assets) {
      gametest::WriteDataTables(assets);
      for (const char* table : {"data/Texts_JSON.json", "data/Menus_JSON.json"})
        WriteFile(assets / table, ReadSource(table));
    };
    parts.projectSettings = true;
    parts.touches = true;
    parts.screenWidth = menu.screenWidth;
    parts.screenHeight = menu.screenHeight;
    return parts;
  }

  engine::Services MakeServices() {
    engine::Services services = Services();
    services.recording = &recording;
    if (options.screenWidth > 0) services.renderer = &renderer;
    if (pixelRenderer) services.renderer = pixelRenderer.get();
    services.gameServices = localServices.get();
    return services;
  }

  std::unique_ptr<engine::LocalGameServices> MakeLocalServices() const {
    if (!options.localGameServices) return nullptr;
    engine::LocalGameServicesSettings settings;
    settings.databaseFile = dir.path / "services.sqlite3";
    settings.playerName = "Tester";
    settings.sharedFolder = dir.path / "Pictures";
    return std::make_unique<engine::LocalGameServices>(std::move(settings), nullptr);
  }

  // The texts drawn in the last frame with their anchors on the screen.
  std::vector<engine::RecordingRenderBackend::Call> TextsDrawnLastFrame() const {
    std::vector<engine::RecordingRenderBackend::Call> texts;
    for (const auto& call : renderer.Calls()) {
      if (call.kind == engine::RecordingRenderBackend::Kind::Begin) texts.clear();
      if (call.kind == engine::RecordingRenderBackend::Kind::Text) texts.push_back(call);
    }
    return texts;
  }

  // One frame as the runner plays it: the services' answers first.
  void Step() {
    if (localServices) localServices->Poll();
    world.Frame();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Step();
  }
  // Frames until the world shows `scene` (at most `limit`); true when it does.
  bool RunUntilScene(const std::string& scene, int limit = 600) {
    for (int i = 0; i < limit && world.SceneName() != scene; ++i) Step();
    return world.SceneName() == scene;
  }

  template <class T>
  T& Find(std::string_view tag) {
    engine::GameObject* object = world.FindWithTag(tag);
    if (!object) throw std::runtime_error("no object tagged " + std::string(tag));
    T* component = object->GetComponent<T>();
    if (!component) throw std::runtime_error("no component on the object tagged " + std::string(tag));
    return *component;
  }
  game::UIManager& Ui() { return Find<game::UIManager>("UIManager"); }
  game::ActionManager& Actions() { return Find<game::ActionManager>("ActionManager"); }
  game::Parameters& Params() { return Find<game::Parameters>("Parameters"); }
  game::PlatformManager& Platform() { return Find<game::PlatformManager>("PlatformManager"); }

  // The active object of this name (under `parent` when given), or a test failure.
  engine::GameObject& Named(std::string_view name) {
    engine::GameObject* object = world.Find(name);
    if (!object) throw std::runtime_error("no active object named " + std::string(name));
    return *object;
  }
  static engine::GameObject& Child(engine::GameObject& parent, std::string_view path) {
    engine::Transform* child = parent.transform().Find(path);
    if (!child) throw std::runtime_error(parent.name + " has no child " + std::string(path));
    return child->gameObject();
  }
  static std::string TextOf(engine::GameObject& object) {
    auto* label = object.GetComponent<engine::TextLabel>();
    return label ? label->Text() : "(no label)";
  }
  static std::string SpriteOf(engine::GameObject& object) {
    auto* sprite = object.GetComponent<engine::SpriteRenderer>();
    return sprite ? sprite->Sprite() : "(no sprite)";
  }
  static bool Interactable(engine::GameObject& object) {
    auto* button = object.GetComponent<engine::UIButton>();
    return button && button->Interactable();
  }

  // Where a touch must land to hit the object: its centre on the screen.
  engine::Vec3 ScreenPositionOf(engine::GameObject& object) {
    engine::UICanvas* canvas = world.FindObjectOfType<engine::UICanvas>();
    if (!canvas) throw std::runtime_error("no canvas");
    return canvas->WorldToScreen(object.transform().Position());
  }
  // A touch (down, then up a frame later) at a screen point, played over the next two frames.
  void TapAt(engine::Vec3 screen) {
    const std::uint64_t frame = world.time.frameCount;
    input.Add({frame, engine::ScriptedInputSource::Kind::Down, false, screen});
    input.Add({frame + 1, engine::ScriptedInputSource::Kind::Up, false, screen});
    Frames(2);
  }
  void Tap(engine::GameObject& object) { TapAt(ScreenPositionOf(object)); }
  void Event(engine::ScriptedInputSource::Kind kind) {
    input.Add({world.time.frameCount, kind, true, {}});
    Frames(1);
  }

  std::string Stored(std::string_view key) const { return store.Get(key); }
  void SetStored(std::string_view key, std::string_view value) { store.Set(key, value); }
  // A progress list of 50 entries: `entries` first, zeros after.
  static std::string List(const std::vector<int>& entries) {
    std::string list;
    for (int i = 0; i < 50; ++i) {
      if (i) list += ",";
      list += std::to_string(i < int(entries.size()) ? entries[size_t(i)] : 0);
    }
    return list;
  }
};

}  // namespace menutest
