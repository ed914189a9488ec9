// An hour of headless play in one process: every level played again and again,
// with its solution and with no touch at all (deaths, resets and the last life
// lost), each run a fresh world as a scene change makes it. The memory the
// process holds after the first round and after the hour must stay within
// 5 MB: nothing may grow with the time played.
//   build/engine_bench --benchmark_filter=Soak
#include <benchmark/benchmark.h>

#include <fstream>
#include <unistd.h>

#include "app/LevelPlayer.h"
#include "app/LevelReport.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"

namespace {

constexpr double kSoakSeconds = 3600;  // of play
constexpr double kFramesPerSecond = 60;

double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_SoakAnHourOfPlay(benchmark::State& state) {
  const engine::Log::Sink previous = engine::Log::SetSink([](std::string_view) {});
  const engine::Resources resources = engine::Resources::Default(nullptr);
  const auto levels = app::LevelReport::GameLevels(resources);
  app::LevelPlayer player(resources);
  double afterFirstRound = 0, atEnd = 0, played = 0;
  for (auto _ : state) {
    played = 0;
    for (int round = 0; played < kSoakSeconds * kFramesPerSecond; ++round) {
      for (const auto& level : levels) {
        for (bool withSolution : {true, false}) {
          app::LevelPlayer::Run run;
          run.scene = level.scene;
          run.easy = round % 2 == 0;
          const auto solution = resources.Find("levels/" + level.map + ".solution");
          if (withSolution && solution) run.touches = engine::ScriptedInputSource::Load(solution->string());
          played += double(player.Play(std::move(run)).result.frame + 1);
        }
      }
      if (round == 0) afterFirstRound = ResidentMegabytes();
    }
    atEnd = ResidentMegabytes();
  }
  engine::Log::SetSink(previous);
  state.counters["played_minutes"] = played / kFramesPerSecond / 60;
  state.counters["rss_after_first_round_MB"] = afterFirstRound;
  state.counters["rss_at_end_MB"] = atEnd;
  state.counters["rss_growth_MB"] = atEnd - afterFirstRound;  // at most 5
}
BENCHMARK(BM_SoakAnHourOfPlay)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
