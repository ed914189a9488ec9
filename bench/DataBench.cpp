// Start-up cost of the game's data: the six shipped tables loaded and checked,
// and the first-run defaults written into an empty store.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/core/Parameters.h"
#include "game/data/JSONManager.h"
#include "game/data/PrefsManager.h"
#include "game/services/PlatformManager.h"

namespace {

// Each timed round covers building one Managers object, waking it, writing the defaults and
// reading one back. Resources and registry are built once before the loop, so their construction
// is not counted.
void BM_LoadTablesAndApplyDefaults(benchmark::State& state) {
  engine::Resources resources({std::filesystem::path(SOURCE_ASSETS_DIR)});
  engine::ComponentRegistry registry;
  engine::RegisterEngineComponents(registry);
  game::RegisterGameComponents(registry);
  std::filesystem::path folder = std::filesystem::temp_directory_path() / "nubbo-data-bench";
  int round = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // Emptying the folder while the clock is paused gives every round a first run: no stored value
    // survives from the round before, whose store was already destroyed at the end of the loop
    // body.
    std::filesystem::remove_all(folder);
    engine::KeyValueStore store(folder / ("store" + std::to_string(round++) + ".sqlite3"));
    engine::VirtualClock clock;
    // No input, renderer or audio is supplied. The world holds pointers to the clock and store, so
    // it is declared after them and destroyed before them.
    engine::World world(engine::Services{&clock, nullptr, nullptr, nullptr, &store, &resources},
                        engine::ProjectSettings{}, registry);
    state.ResumeTiming();

    // Created dormant so that all four components and the tag are in place before WakeTree wakes
    // them together.
    engine::GameObject& managers = world.CreateDormantObject("Managers");
    managers.AddComponent<game::Parameters>();
    managers.AddComponent<game::PlatformManager>();
    managers.AddComponent<game::JSONManager>();  // loads and checks the tables when it wakes
    auto& prefs = managers.AddComponent<game::PrefsManager>();
    managers.tag = "JSONManager";
    world.WakeTree(managers);
    prefs.EnsureDefaults();
    benchmark::DoNotOptimize(store.Get("DIFFICULTY"));
  }
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_LoadTablesAndApplyDefaults)->Unit(benchmark::kMillisecond);

}  // namespace
