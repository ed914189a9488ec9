// Frame costs of a level crowded with hazards: the hazards fixture level (the
// real hero included) plus groups of saws, launchers with a pillar to shatter
// on, laser pairs, bomb generators, mines, rotors and drills, 200 level objects
// in all, run headless on the virtual clock. Measured two ways: the whole
// frame (physics, contacts, animation and the hero included), and only the
// level objects' own per-step and per-frame work, called as the world calls it.
// Target: the objects' own work well under 100 us a frame. The whole frame is
// dominated by the engine (the physics step, the sprite checks of animation
// frames, template creation) and is reported for scale.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/PrefabRef.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/resources/Resources.h"
#include "engine/scene/JsonSceneLoader.h"
#include "engine/scene/ProjectSettingsLoader.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/core/GameManager.h"
#include "game/core/LevelObject.h"
#include "game/core/Parameters.h"
#include "game/objects/BombGenManager.h"
#include "game/objects/LaserCapManager.h"
#include "game/objects/SawBladeManager.h"
#include "game/objects/SawCapManager.h"

namespace {

namespace fs = std::filesystem;

constexpr int kLevelObjects = 200;  // hazards of the map and of the groups together
constexpr int kGroupColumns = 5;
constexpr float kGroupWidth = 16, kGroupHeight = 14;  // units
constexpr float kGroupsBottom = 30;                   // units, well above the hero's path
constexpr int kFramesBetweenRestarts = 1200;          // 20 s of play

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

struct CrowdedLevel {
  fs::path folder = TempFolder();
  engine::VirtualClock clock;
  engine::Resources resources = engine::Resources::Default(nullptr);
  engine::ComponentRegistry registry = Registry();
  engine::KeyValueStore store{folder / "store.sqlite3"};
  engine::JsonSceneLoader loader{resources};
  engine::World world{engine::Services{&clock, nullptr, nullptr, nullptr, &store, &resources},
                      engine::ProjectSettingsLoader::Load(resources), registry};
  std::vector<engine::Behaviour*> hazards;  // every level object's behaviour, for the own-work measure

  CrowdedLevel() {
    store.Set("DIFFICULTY", "milky");
    world.SetSceneLoader(&loader);
    world.LoadSceneNow("FixtureHazards");
    world.FindWithTag("Parameters")->GetComponent<game::Parameters>()->levelId = 1;
    int objects = CountLevelObjects();
    for (int group = 0; objects < kLevelObjects; ++group) objects += AddGroup(group, kLevelObjects - objects);
    world.Frame();
    for (int i = 0; i < 120; ++i) world.Frame();  // everything started, the first shots and drops made
    for (engine::GameObject* o : world.AllObjects())
      for (game::LevelObject* l : o->GetComponents<game::LevelObject>())
        if (o->tag != "Player" && o->tag != "Door") hazards.push_back(l);
  }
  ~CrowdedLevel() {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  int CountLevelObjects() const {
    int n = 0;
    for (engine::GameObject* o : world.AllObjects())
      if (o->GetComponent<game::LevelObject>() && o->tag != "Player" && o->tag != "Door") ++n;
    return n;
  }

  engine::GameObject& Make(const char* prefab, engine::Vec3 at) {
    return world.Instantiate(engine::PrefabRef(prefab), at, engine::Quat::Identity());
  }
  void Block(engine::Vec3 at, engine::Vec3 size) {
    engine::GameObject& o = world.CreateObject("TerrainCollider");
    o.tag = "Terrain";
    o.SetLayer(world.Settings().LayerIndex("Terrain"));
    o.transform().SetPosition(at);
    o.AddComponent<engine::BoxCollider>().size = size;
  }

  // Up to ten level objects of every kind in one block of the sky; returns how many.
  int AddGroup(int group, int room) {
    const engine::Vec3 o{float(group % kGroupColumns) * kGroupWidth, kGroupsBottom + float(group / kGroupColumns) * kGroupHeight};
    int made = 0;
    auto add = [&](const char* prefab, engine::Vec3 at) -> engine::GameObject* {
      if (made >= room) return nullptr;
      ++made;
      return &Make(prefab, o + at);
    };
    if (auto* saw = add("SawSmall", {1, 2})) {
      auto& s = *saw->GetComponent<game::SawBladeManager>();
      s.dynamic = true;
      s.speed = 3;
      s.length = 5;
    }
    add("SawBig", {12, 11});
    if (auto* cap = add("SawCap", {1, 6})) cap->GetComponent<game::SawCapManager>()->waitDuration = 1;
    Block(o + engine::Vec3{7, 6}, {1, 3, 1});
    engine::GameObject* far = add("LaserCap", {9, 9});
    if (engine::GameObject* main = add("LaserCap", {1, 9}); main && far) {
      auto& l = *main->GetComponent<game::LaserCapManager>();
      l.isMain = true;
      l.linkedCap = far;
    }
    // A few generators drop on their own; the rest wait for a switch, as most levels have them.
    if (auto* gen = add("BombGenerator", {12, 5}))
      gen->GetComponent<game::BombGenManager>()->waitDuration = group % 6 == 0 ? 3.0f : 0.0f;
    Block(o + engine::Vec3{12, 2}, {3, 1, 1});
    add("Mine", {5, 0.25f});
    add("RotorBlade", {12, 8});
    add("Drill", {9, 0.5f});
    Block(o + engine::Vec3{kGroupWidth / 2, -0.5f}, {kGroupWidth, 1, 1});
    return made;
  }
};

void BM_CrowdedLevelFrame(benchmark::State& state) {
  CrowdedLevel level;
  auto* gameManager = level.world.FindWithTag("GameManager")->GetComponent<game::GameManager>();
  int frames = 0;
  for (auto _ : state) {
    level.world.Frame();
    // A restart now and then, as deaths bring: exploded bombs and spent effects do not pile up.
    if (++frames % kFramesBetweenRestarts == 0) gameManager->Reset();
  }
  state.counters["levelObjects"] = double(level.CountLevelObjects());
  state.counters["objects"] = double(level.world.ObjectCount());
  state.counters["touching"] = double(level.world.Physics().TouchingPairCount());
  for (const char* tag : {"LaunchedSaw", "Bomb", "LaserBeam", "Saw", "Mine"})
    state.counters[tag] = double(level.world.FindGameObjectsWithTag(tag).size());
}
BENCHMARK(BM_CrowdedLevelFrame)->Unit(benchmark::kMicrosecond);

// The level objects' own work in one frame: FixedUpdate and Update of each.
void BM_CrowdedLevelObjectsWork(benchmark::State& state) {
  CrowdedLevel level;
  for (auto _ : state) {
    for (engine::Behaviour* b : level.hazards) b->FixedUpdate();
    for (engine::Behaviour* b : level.hazards) b->Update();
  }
  state.counters["behaviours"] = double(level.hazards.size());
}
BENCHMARK(BM_CrowdedLevelObjectsWork)->Unit(benchmark::kMicrosecond);

}  // namespace
