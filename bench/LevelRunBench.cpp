// Levels played headless as the level report plays them: a typical level (30 s
// of running among walking and flying bugs and saws; bench/fixtures) on one
// core, and the whole report for the game's 50 levels on every core.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "app/LevelPlayer.h"
#include "app/LevelReport.h"
#include "engine/core/Log.h"

namespace {

constexpr double kFramesPerSecond = 60;

engine::Resources WithBenchFixtures() {
  std::vector<std::filesystem::path> roots = {std::filesystem::path(SOURCE_ASSETS_DIR) / ".." / "bench" / "fixtures"};
  const engine::Resources game = engine::Resources::Default(nullptr);
  roots.insert(roots.end(), game.Roots().begin(), game.Roots().end());
  return engine::Resources(roots);
}

void BM_TypicalLevelHeadless(benchmark::State& state) {
  const engine::Log::Sink previous = engine::Log::SetSink([](std::string_view) {});
  app::LevelPlayer player(WithBenchFixtures());
  std::uint64_t frames = 0;
  for (auto _ : state) {
    const app::LevelPlayer::Played played = player.Play({"TypicalLevel", false, {}, 5400});
    if (played.result.outcome != app::LevelWatch::Outcome::completed) state.SkipWithError("the typical level did not finish");
    frames = played.result.frame + 1;
  }
  engine::Log::SetSink(previous);
  state.counters["frames"] = double(frames);
  // Seconds of play per second of running it: at least 1000.
  state.counters["times_real_time"] =
      benchmark::Counter(double(frames) / kFramesPerSecond, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_TypicalLevelHeadless)->Unit(benchmark::kMillisecond);

// Under a minute on 15 cores.
void BM_LevelReportAllLevels(benchmark::State& state) {
  const engine::Log::Sink previous = engine::Log::SetSink([](std::string_view) {});
  const engine::Resources resources = engine::Resources::Default(nullptr);
  for (auto _ : state) {
    const auto figures = app::LevelReport::Measure(resources, app::LevelReport::GameLevels(resources));
    benchmark::DoNotOptimize(figures.data());
  }
  engine::Log::SetSink(previous);
}
BENCHMARK(BM_LevelReportAllLevels)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
