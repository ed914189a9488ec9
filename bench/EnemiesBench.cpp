// A level with 40 bugs of every kind (ten of them followers chasing the hero),
// per headless frame: the whole frame (physics step, contacts, every
// component, effects), and the enemies' own per-frame and per-step work alone.
// The yard map (tests/fixtures/enemies) has flat ground; the hero is a stand-in
// walking back and forth among the bugs, so the followers keep chasing.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/resources/Resources.h"
#include "engine/scene/JsonSceneLoader.h"
#include "engine/scene/ProjectSettingsLoader.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/core/LevelHero.h"
#include "game/core/Parameters.h"
#include "game/enemies/EnemyManager.h"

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

class WalkingHero : public game::LevelHero {
 public:
  std::string_view TypeName() const override { return "WalkingHero"; }
  PlayerState GetPlayerState() const override { return PlayerState::run; }
  int GetLifes() const override { return 3; }
  void Hit(int, bool) override {}
  void Update() override {
    // Back and forth over x 20 … 80 at 8 units a second.
    engine::Vec3 p = transform().Position();
    p.x += direction * 8 * world().time.deltaTime;
    if (p.x > 80 || p.x < 20) direction = -direction;
    transform().SetPosition(p);
  }

 private:
  float direction = 1;
};

struct Yard {
  fs::path folder = TempFolder();
  engine::VirtualClock clock;
  engine::ScriptedInputSource input;
  engine::Resources resources{{fs::path(SOURCE_ASSETS_DIR) / "../tests/fixtures/enemies", fs::path(SOURCE_ASSETS_DIR)}};
  engine::ComponentRegistry registry = Registry();
  engine::KeyValueStore store{folder / "store.sqlite3"};
  engine::JsonSceneLoader loader{resources};
  engine::World world{engine::Services{&clock, &input, nullptr, nullptr, &store, &resources},
                      engine::ProjectSettingsLoader::Load(resources), registry};
  std::vector<game::EnemyManager*> enemies;

  explicit Yard(bool withEnemies = true) {
    world.SetSceneLoader(&loader);
    world.LoadSceneNow("EnemyYard");
    world.FindWithTag("Parameters")->GetComponent<game::Parameters>()->levelId = 1;
    engine::GameObject& hero = world.CreateDormantObject("Hero");
    hero.tag = "Player";
    hero.transform().SetPosition({50, 2.5f});
    hero.AddComponent<WalkingHero>();
    world.WakeTree(hero);
    // 10 walkers, 8 bees, 6 exploders, 6 fleas, 10 ladybirds.
    const std::vector<std::pair<const char*, int>> kinds{
        {"EnemyStandard", 10}, {"EnemyFlyer", 8}, {"EnemyExploder", 6}, {"EnemyJumper", 6}, {"EnemyFollower", 10}};
    float x = 12;
    if (withEnemies)
      for (const auto& [prefab, count] : kinds)
        for (int i = 0; i < count; ++i, x += 2.2f) {
          const float y = std::string(prefab) == "EnemyFlyer" ? 6.0f : 2.5f;
          engine::GameObject& enemy = world.Instantiate(engine::PrefabRef(prefab), {x, y}, engine::Quat::Identity());
          enemies.push_back(enemy.GetComponent<game::EnemyManager>());
        }
    for (int i = 0; i < 120; ++i) world.Frame();  // settled, followers chasing
  }
  ~Yard() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

void BM_EnemiesLevelFrame(benchmark::State& state) {
  Yard yard;
  for (auto _ : state) yard.world.Frame();
  state.counters["enemies"] = double(yard.enemies.size());
}
BENCHMARK(BM_EnemiesLevelFrame)->Unit(benchmark::kMicrosecond);

// The same level without its bugs: what the frame costs apart from them.
void BM_EnemiesLevelFrameEmpty(benchmark::State& state) {
  Yard yard(false);
  for (auto _ : state) yard.world.Frame();
}
BENCHMARK(BM_EnemiesLevelFrameEmpty)->Unit(benchmark::kMicrosecond);

void BM_EnemiesOwnWork(benchmark::State& state) {
  Yard yard;
  for (auto _ : state) {
    for (game::EnemyManager* enemy : yard.enemies) enemy->FixedUpdate();
    for (game::EnemyManager* enemy : yard.enemies) enemy->Update();
  }
  state.counters["enemies"] = double(yard.enemies.size());
}
BENCHMARK(BM_EnemiesOwnWork)->Unit(benchmark::kMicrosecond);

}  // namespace
