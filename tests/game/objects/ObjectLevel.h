#pragma once
// A level map (tests/fixtures/levels/NAME.tmj first, then assets/levels) over
// the game's real level base scene, in a headless world on the virtual clock:
// the real hero, managers and prefabs, scripted touches, recorded sound calls
// and a store on a temporary file that the test can fill before the level starts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/JsonSceneLoader.h"
#include "engine/scene/ProjectSettingsLoader.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/core/Parameters.h"
#include "game/input/ControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/services/PlatformManager.h"
#include "support/TempFolder.h"

namespace objecttest {

namespace fs = std::filesystem;
using State = game::Base::PlayerState;

using ScratchDir = testsupport::TempFolder;

inline engine::ComponentRegistry Registry() {
  engine::ComponentRegistry r;
  engine::RegisterEngineComponents(r);
  game::RegisterGameComponents(r);
  return r;
}

// Construct (the store is empty), set store entries, then Load(map, level id).
struct ObjectLevel {
  static constexpr int kScreenWidth = 1280, kScreenHeight = 720;

  ScratchDir dir;
  engine::VirtualClock clock;
  engine::ScriptedInputSource input;
  engine::Resources resources{{fs::path(NUBBO_TEST_FIXTURES), fs::path(SOURCE_ASSETS_DIR)}};
  engine::ComponentRegistry registry = Registry();
  engine::KeyValueStore store{dir.path / "store.sqlite3"};
  engine::JsonSceneLoader loader{resources};
  engine::World* worldPtr = nullptr;
  engine::RecordingAudioBackend audio{[this] { return worldPtr ? double(worldPtr->time.time) : 0.0; }};
  engine::World world{engine::Services{&clock, &input, nullptr, &audio, &store, &resources},
                      engine::ProjectSettingsLoader::Load(resources), registry};

  game::GameManager* gameManager = nullptr;
  game::PlayerManager* hero = nullptr;
  game::Parameters* parameters = nullptr;
  game::PlatformManager* platform = nullptr;

  ObjectLevel() {
    worldPtr = &world;
    input.SetScreen(kScreenWidth, kScreenHeight, 96);
    world.SetSceneLoader(&loader);
  }

  // Builds the map; its objects start in the first frame (Frames or Start).
  void Load(const std::string& map, int levelId = 1) {
    world.LoadSceneNow(map);
    gameManager = Component<game::GameManager>("GameManager");
    hero = Component<game::PlayerManager>("Player");
    parameters = Component<game::Parameters>("Parameters");
    platform = Component<game::PlatformManager>("PlatformManager");
    parameters->levelId = levelId;
  }
  // The first frame, then the touch controls in game mode.
  void Start() {
    world.Frame();
    Component<game::ControlManager>("ControlManager")->SetControlState(game::Base::ControlState::game, "");
  }

  template <class T>
  T* Component(const std::string& tag) const {
    engine::GameObject* object = world.FindWithTag(tag);
    return object ? object->GetComponent<T>() : nullptr;
  }
  // The component T on the object named `name` (the map object's name).
  template <class T>
  T& Named(const std::string& name) const {
    engine::GameObject* object = world.Find(name);
    if (!object) throw std::runtime_error("no object named " + name);
    T* component = object->GetComponent<T>();
    if (!component) throw std::runtime_error(name + " lacks the component");
    return *component;
  }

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
  // Touches at the screen centre, from `inFrames` frames on.
  void Tap(std::uint64_t inFrames = 0) {
    const engine::Vec3 centre{kScreenWidth / 2.0f, kScreenHeight / 2.0f};
    input.Add({Frame() + inFrames, engine::ScriptedInputSource::Kind::Down, true, centre});
    input.Add({Frame() + inFrames + 1, engine::ScriptedInputSource::Kind::Up, true, centre});
  }
  engine::Vec3 HeroPosition() const { return hero->transform().Position(); }
  // Live objects with this name (instances are named after their prefab).
  std::vector<engine::GameObject*> ObjectsNamed(const std::string& name) const {
    std::vector<engine::GameObject*> found;
    for (engine::GameObject* object : world.AllObjects())
      if (object->name == name && !object->IsDestroyed()) found.push_back(object);
    return found;
  }

  // The score-service requests made so far ("ReportScore <score> <id>", "ReportAchievement <id>").
  std::vector<std::string> Reports() const {
    std::vector<std::string> reports;
    for (const std::string& request : platform->Requests())
      if (request.rfind("Report", 0) == 0) reports.push_back(request);
    return reports;
  }
};

}  // namespace objecttest
