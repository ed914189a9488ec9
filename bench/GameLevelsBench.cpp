// The game's own 50 levels played headless, one after another on one core, as
// the level report plays a level's solution: what a real level costs, beside
// the crowded typical level of LevelRunBench. Each level's time is scaled to
// 30 s of play so that short and long levels compare.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "app/LevelPlayer.h"
#include "app/LevelReport.h"
#include "engine/core/Log.h"

namespace {

constexpr double kFramesPerSecond = 60;
constexpr double kTypicalPlaySeconds = 30;

struct LevelCost {
  std::string scene;
  double msPerTypicalRun = 0;  // milliseconds for 30 s of this level's play
};

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void BM_GameLevelsHeadless(benchmark::State& state) {
  const engine::Log::Sink previous = engine::Log::SetSink([](std::string_view) {});
  const engine::Resources resources = engine::Resources::Default(nullptr);
  const std::vector<app::LevelReport::Level> levels = app::LevelReport::GameLevels(resources);
  std::vector<engine::ScriptedInputSource> solutions;
  for (const auto& level : levels) {
    const std::string file = "levels/" + level.map + ".solution";
    solutions.push_back(engine::ScriptedInputSource::Parse(resources.ReadText(file), file));
  }
  app::LevelPlayer player(resources);
  std::vector<LevelCost> costs(levels.size());
  for (auto _ : state) {
    for (size_t i = 0; i < levels.size(); ++i) {
      const auto start = std::chrono::steady_clock::now();
      const app::LevelPlayer::Played played = player.Play({.scene = levels[i].scene, .touches = solutions[i]});
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
      if (played.result.outcome != app::LevelWatch::Outcome::completed) {
        state.SkipWithError((levels[i].scene + "'s solution did not finish").c_str());
        break;
      }
      const double playSeconds = double(played.result.frame + 1) / kFramesPerSecond;
      // The fastest of the iterations: the machine is shared.
      const double scaled = ms * kTypicalPlaySeconds / playSeconds;
      if (costs[i].scene.empty() || scaled < costs[i].msPerTypicalRun) costs[i] = {levels[i].scene, scaled};
    }
  }
  engine::Log::SetSink(previous);
  std::vector<double> ms;
  for (const auto& c : costs) ms.push_back(c.msPerTypicalRun);
  const auto worst = std::max_element(costs.begin(), costs.end(),
                                      [](const LevelCost& a, const LevelCost& b) { return a.msPerTypicalRun < b.msPerTypicalRun; });
  // Milliseconds per 30 s of play: the median level, and the most expensive one.
  state.counters["median_ms_per_30s"] = Median(ms);
  state.counters["worst_ms_per_30s"] = worst->msPerTypicalRun;
  state.counters["worst_level"] = double(levels[size_t(std::distance(costs.begin(), worst))].id);
  state.counters["levels"] = double(levels.size());
}
BENCHMARK(BM_GameLevelsHeadless)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
