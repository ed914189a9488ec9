#pragma once
// A level map (tests/fixtures/enemies/levels/NAME.tmj first, then assets/levels)
// over the game's real level base scene, headless on the virtual clock, with
// recorded sound calls and a store on a temporary file. On the yard map
// (EnemyYard: flat ground, top at y = 2, from x 0 to 160; the door at x 150)
// the hero is a stand-in the test moves by hand, so enemies and bosses can be
// put exactly where an edge case needs them; the boss arenas bring the real hero.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/PrefabRef.h"
#include "game/core/GameManager.h"
#include "game/core/LevelHero.h"
#include "game/core/Parameters.h"
#include "support/EngineStack.h"
#include "support/GameOptions.h"

namespace enemytest {

namespace fs = std::filesystem;

// The hero as enemies and bosses see it: a position, a state, and the hits it takes.
class StandInHero : public game::LevelHero {
 public:
  PlayerState state = PlayerState::run;
  std::vector<int> hits;  // one entry per Hit, the number of lives asked for
  std::string_view TypeName() const override { return "StandInHero"; }
  PlayerState GetPlayerState() const override { return state; }
  int GetLifes() const override { return 3; }
  void Hit(int count, bool /*forced*/) override { hits.push_back(count); }
};

struct EnemyLevel : testsupport::EngineStack {
  game::GameManager* gameManager = nullptr;
  game::Parameters* parameters = nullptr;
  StandInHero* hero = nullptr;  // the yard's stand-in

  EnemyLevel() : EngineStack(Options()) {}
  static testsupport::EngineOptions Options() {
    testsupport::EngineOptions options = OnScreen(
        testsupport::GameOptions({fs::path(NUBBO_TEST_FIXTURES) / "enemies", fs::path(SOURCE_ASSETS_DIR)}));
    options.clipLengths = false;
    return options;
  }

  // The yard with a stand-in hero at `heroAt`; objects made before Start() are
  // found by the level controller when it starts.
  void LoadYard(engine::Vec3 heroAt = {2, 2.5f}, int levelId = 1) {
    world.LoadSceneNow("EnemyYard");
    engine::GameObject& heroObject = world.CreateDormantObject("Hero");
    heroObject.tag = "Player";
    heroObject.transform().SetPosition(heroAt);
    hero = &heroObject.AddComponent<StandInHero>();
    world.WakeTree(heroObject);
    Bind(levelId);
  }
  // A scene (or a map with its own base scene) that brings its own hero: the boss levels.
  void LoadMap(const std::string& scene, int levelId) {
    world.LoadSceneNow(scene);
    Bind(levelId);
  }

  void Bind(int levelId) {
    gameManager = Component<game::GameManager>("GameManager");
    parameters = Component<game::Parameters>("Parameters");
    parameters->levelId = levelId;
  }

  // A template's instance; its components start at the next frame.
  engine::GameObject& Spawn(const std::string& prefab, engine::Vec3 at) {
    return world.Instantiate(engine::PrefabRef(prefab), at, engine::Quat::Identity());
  }
  template <class T>
  T& Spawn(const std::string& prefab, engine::Vec3 at) {
    T* component = Spawn(prefab, at).GetComponent<T>();
    if (!component) throw std::runtime_error(prefab + " lacks the component");
    return *component;
  }

  void Start() { world.Frame(); }
  void MoveHero(engine::Vec3 to) { hero->transform().SetPosition(to); }
  void Pause() { gameManager->SetPause(true, false, false); }
  void Resume() { gameManager->SetPause(false, false, false); }

  // Active objects with this tag.
  std::vector<engine::GameObject*> Tagged(const std::string& tag) const { return world.FindGameObjectsWithTag(tag); }
  // Live objects with this name (instances are named after their template).
  std::vector<engine::GameObject*> Named(const std::string& name) const { return Living(name); }
};

// Every object of one name that appears while frames run, once each, with the
// clock and its position when it was first seen (effects die quickly, so a
// count of live ones is not enough).
struct SpawnWatch {
  struct Seen {
    engine::ObjectRef object;
    float time;
    engine::Vec3 position;
  };
  std::string name;
  std::vector<Seen> seen;

  void Look(const EnemyLevel& level) {
    for (engine::GameObject* object : level.Named(name)) {
      bool known = false;
      for (const Seen& s : seen) known = known || s.object.Get() == object;
      if (!known) seen.push_back({object, level.Now(), object->transform().Position()});
    }
  }
  // Runs `frames` frames, looking after each.
  void Run(EnemyLevel& level, int frames) {
    for (int i = 0; i < frames; ++i) {
      level.world.Frame();
      Look(level);
    }
  }
  size_t Count() const { return seen.size(); }
};

}  // namespace enemytest
