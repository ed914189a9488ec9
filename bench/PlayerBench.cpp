// The hero's own work per frame on the test level: its per-step decision and
// per-frame driver, its six sensors, the controls and the camera, called as
// the world calls them (the physics step itself and drawing are not counted).
// Running on flat ground, and jumping with enemies about (targeting casts rays).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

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
#include "game/camera/FollowPlayer.h"
#include "game/core/Parameters.h"
#include "game/enemies/EnemyManager.h"
#include "game/input/ControlManager.h"
#include "game/player/PlayerManager.h"
#include "game/player/PlayerPhysicsManager.h"

namespace {

namespace fs = std::filesystem;

fs::path TempFolder() {
  std::string pattern = (fs::temp_directory_path() / "nubbo-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

engine::ComponentRegistry Registry() {
  engine::ComponentRegistry r;
  engine::RegisterEngineComponents(r);
  game::RegisterGameComponents(r);
  return r;
}

struct Level {
  fs::path folder = TempFolder();
  engine::VirtualClock clock;
  engine::ScriptedInputSource input;
  engine::Resources resources = engine::Resources::Default(nullptr);
  engine::ComponentRegistry registry = Registry();
  engine::KeyValueStore store{folder / "store.sqlite3"};
  engine::JsonSceneLoader loader{resources};
  engine::World world{engine::Services{&clock, &input, nullptr, nullptr, &store, &resources},
                      engine::ProjectSettingsLoader::Load(resources), registry};
  game::PlayerManager* hero = nullptr;
  std::vector<game::PlayerPhysicsManager*> sensors;
  game::ControlManager* controls = nullptr;
  game::FollowPlayer* camera = nullptr;

  Level() {
    world.SetSceneLoader(&loader);
    world.LoadSceneNow("TestLevel");
    world.FindWithTag("Parameters")->GetComponent<game::Parameters>()->levelId = 1;
    hero = world.FindWithTag("Player")->GetComponent<game::PlayerManager>();
    sensors = hero->gameObject().GetComponentsInChildren<game::PlayerPhysicsManager>();
    controls = world.FindWithTag("ControlManager")->GetComponent<game::ControlManager>();
    camera = world.FindWithTag("MainCamera")->GetComponent<game::FollowPlayer>();
  }
  ~Level() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  void AddEnemies(int count) {
    for (int i = 0; i < count; ++i) {
      engine::GameObject& enemy = world.CreateObject("Bug");
      enemy.tag = "Enemy";
      enemy.AddComponent<game::EnemyManager>();
      enemy.transform().SetPosition({8.0f + 1.5f * float(i), 9});
    }
  }
  // One frame of the hero's work, as the world calls it.
  void HeroFrame() {
    for (auto* sensor : sensors) sensor->FixedUpdate();
    hero->FixedUpdate();
    camera->FixedUpdate();
    controls->Update();
    hero->Update();
    for (auto* sensor : sensors) sensor->Update();
    camera->Update();
  }
};

void BM_HeroRunning(benchmark::State& state) {
  Level level;
  level.world.Frame();
  for (int i = 0; i < 30; ++i) level.world.Frame();  // landed and running
  for (auto _ : state) level.HeroFrame();
  state.counters["state"] = double(level.hero->playerState);
}
BENCHMARK(BM_HeroRunning);

void BM_HeroJumpingAmongEnemies(benchmark::State& state) {
  Level level;
  level.AddEnemies(int(state.range(0)));
  level.world.Frame();
  for (int i = 0; i < 30; ++i) level.world.Frame();
  level.hero->SetState(game::Base::PlayerState::jump, true);
  level.hero->jumpEndTime.Set(1e9f);  // keep boosting: the longest frame
  for (auto _ : state) {
    level.HeroFrame();
    level.hero->IncreaseJump();
  }
  state.counters["targeted"] = level.hero->HasEnemyTarget() ? 1 : 0;
}
BENCHMARK(BM_HeroJumpingAmongEnemies)->Arg(4)->Arg(16);

// The whole level frame (physics step included), for scale.
void BM_TestLevelFrame(benchmark::State& state) {
  Level level;
  level.world.Frame();
  for (auto _ : state) level.world.Frame();
}
BENCHMARK(BM_TestLevelFrame);

}  // namespace
