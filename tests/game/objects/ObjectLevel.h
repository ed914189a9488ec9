#pragma once
// A level map (tests/fixtures/levels/NAME.tmj first, then assets/levels) over
// the game's real level base scene, in a headless world on the virtual clock:
// the real hero, managers and prefabs, scripted touches, recorded sound calls
// and a store on a temporary file that the test can fill before the level starts.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/core/GameManager.h"
#include "game/core/Parameters.h"
#include "game/input/ControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/services/PlatformManager.h"
#include "support/EngineStack.h"
#include "support/GameOptions.h"

namespace objecttest {

namespace fs = std::filesystem;
using State = game::Base::PlayerState;

// Construct (the store is empty), set store entries, then Load(map, level id).
struct ObjectLevel : testsupport::EngineStack {
  game::GameManager* gameManager = nullptr;
  game::PlayerManager* hero = nullptr;
  game::Parameters* parameters = nullptr;
  game::PlatformManager* platform = nullptr;

  ObjectLevel() : EngineStack(Options()) {}
  static testsupport::EngineOptions Options() {
    testsupport::EngineOptions options =
        OnScreen(testsupport::GameOptions({fs::path(NUBBO_TEST_FIXTURES), fs::path(SOURCE_ASSETS_DIR)}));
    options.clipLengths = false;
    return options;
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

  // The component T on the object named `name` (the map object's name).
  template <class T>
  T& Named(const std::string& name) const {
    engine::GameObject* object = world.Find(name);
    if (!object) throw std::runtime_error("no object named " + name);
    T* component = object->GetComponent<T>();
    if (!component) throw std::runtime_error(name + " lacks the component");
    return *component;
  }

  engine::Vec3 HeroPosition() const { return hero->transform().Position(); }
  // Live objects with this name (instances are named after their prefab).
  std::vector<engine::GameObject*> ObjectsNamed(const std::string& name) const { return Living(name); }

  // The score-service requests made so far ("ReportScore <score> <id>", "ReportAchievement <id>").
  std::vector<std::string> Reports() const {
    std::vector<std::string> reports;
    for (const std::string& request : platform->Requests())
      if (request.rfind("Report", 0) == 0) reports.push_back(request);
    return reports;
  }
};

}  // namespace objecttest
