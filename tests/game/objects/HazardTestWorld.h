#pragma once
// A headless level for the hazards: the game's managers, quiet stand-ins for
// the hero and the door, the display and buttons the level controller needs,
// and the real templates of assets/prefabs, on the project's layers (Hazard,
// Terrain, ...). Objects made before StartLevel's controller are found by it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/PrefabRef.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameManager.h"
#include "game/core/LevelHero.h"
#include "game/core/LevelObject.h"
#include "../GameTestWorld.h"

namespace hazardtest {

namespace fs = std::filesystem;

// The hero as far as the hazards care: a tagged object the launchers measure
// their range to, with lives the display shows.
class QuietHero : public game::LevelHero {
 public:
  PlayerState GetPlayerState() const override { return PlayerState::run; }
  int GetLifes() const override { return 3; }
  void Hit(int, bool) override {}
  std::string_view TypeName() const override { return "QuietHero"; }
};

class QuietDoor : public game::LevelObject {
 public:
  std::string_view TypeName() const override { return "QuietDoor"; }
};

inline constexpr float kFrame = 1.0f / 60.0f;

struct HazardTestWorld : gametest::GameTestWorld {
  engine::GameObject* hero = nullptr;

  // The real templates and project settings: the fixtures and the source tree's
  // assets after the written tables; scenes load for real.
  HazardTestWorld() : GameTestWorld(Options()) { Attach(world); }
  static testsupport::EngineOptions Options() {
    testsupport::EngineOptions options = GameTestWorld::Options();
    options.roots = {fs::path(NUBBO_TEST_FIXTURES), fs::path(SOURCE_ASSETS_DIR)};
    options.projectSettings = true;
    options.components = [](engine::ComponentRegistry& r) {
      testsupport::RegisterAllComponents(r);
      r.Register<QuietHero>("QuietHero");
      r.Register<QuietDoor>("QuietDoor");
    };
    return options;
  }

  // Managers, hero, door, display and buttons; the hero stands at `heroAt`.
  void AddLevelBase(engine::Vec3 heroAt = {-100, 0, 0}) {
    AddManagers([](game::Parameters& p) { p.levelId = 1; });
    engine::GameObject& heroObject = Dormant("Hero", "Player");
    heroObject.AddComponent<QuietHero>();
    heroObject.transform().SetPosition(heroAt);
    world.WakeTree(heroObject);
    hero = &heroObject;
    Tagged<QuietDoor>("Door");
    AddDisplay();
  }

  // The level controller (last, so it finds what is already there) and the first frame.
  void StartLevel(const std::function<void()>& addObjects = {}, engine::Vec3 heroAt = {-100, 0, 0}) {
    AddLevelBase(heroAt);
    if (addObjects) addObjects();
    AddGameManager();
    world.Frame();
  }

  engine::GameObject& Make(const std::string& prefab, engine::Vec3 at = {}, engine::Quat rotation = {}) {
    return world.Instantiate(engine::PrefabRef(prefab), at, rotation);
  }

  // A static terrain block as the map's terrain colliders are.
  engine::GameObject& Terrain(engine::Vec3 at, engine::Vec3 size) {
    engine::GameObject& o = world.CreateObject("TerrainCollider");
    o.tag = "Terrain";
    o.SetLayer(world.Settings().LayerIndex("Terrain"));
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>().size = size;
    return o;
  }

  // Frames until the world clock has advanced by `seconds`.
  void RunFor(float seconds) { Frames(int(std::lround(seconds * 60.0f))); }

  void Pause() { gameManager->SetPause(true, true, false); }
  void Resume() { gameManager->SetPause(false, true, false); }
  // Paused for `seconds` of wall clock, then resumed.
  void PauseFor(float seconds) {
    Pause();
    RunFor(seconds);
    Resume();
  }

  int Count(const char* tag) const { return int(world.FindGameObjectsWithTag(tag).size()); }
  int CountNamed(const std::string& name) const {
    int n = 0;
    for (engine::GameObject* o : world.AllObjects())
      if (o->name == name && o->ActiveInHierarchy()) ++n;
    return n;
  }
};

}  // namespace hazardtest
