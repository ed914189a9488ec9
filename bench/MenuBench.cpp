// How fast the interface comes up: the whole program from its start to the
// first drawn frame of the main menu (target: under 300 ms), the same inside
// one process (resources, settings, scene load, first frame drawn offscreen
// with cold caches), and the first frame after a scene change.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/resources/Resources.h"
#include "engine/scene/JsonSceneLoader.h"
#include "engine/scene/ProjectSettingsLoader.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"
#include "game/ui/EndLevelDialog.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

fs::path BuildFolder() { return fs::read_symlink("/proc/self/exe").parent_path(); }

// Runs `nubbo` with these arguments and waits for it; false when it failed.
bool RunGame(const std::vector<std::string>& arguments) {
  const std::string program = (BuildFolder() / "nubbo").string();
  std::vector<std::string> words{program};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);  // the run's summary line
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_ProcessStartToFirstMainMenuFrame(benchmark::State& state) {
  const fs::path shot = fs::temp_directory_path() / "nubbo-menubench.png";
  for (auto _ : state)
    if (!RunGame({"--headless", "--scene", "MainMenu", "--frames", "1", "--screenshot", shot.string()}))
      state.SkipWithError("the game did not run");
  fs::remove(shot);
}
BENCHMARK(BM_ProcessStartToFirstMainMenuFrame)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

// A game put together as the runner does, headless with an offscreen canvas.
struct Game {
  fs::path storeFolder = fs::temp_directory_path() / "nubbo-menubench-store";
  engine::Resources resources = engine::Resources::Default(fs::read_symlink("/proc/self/exe").c_str());
  engine::ProjectSettings settings = engine::ProjectSettingsLoader::Load(resources);
  engine::ComponentRegistry registry = MakeRegistry();
  engine::JsonSceneLoader loader{resources};
  engine::KeyValueStore store{storeFolder / "store.sqlite3"};
  engine::VirtualClock clock;
  engine::ScriptedInputSource input;
  engine::RecordingAudioBackend audio{{}, &resources};
  engine::SdlRenderBackend renderer{1280, 720, resources};
  engine::World world{engine::Services{&clock, &input, &renderer, &audio, &store, &resources}, settings, registry};

  Game() { world.SetSceneLoader(&loader); }
  ~Game() {
    std::error_code ignored;
    fs::remove_all(storeFolder, ignored);
  }
  static engine::ComponentRegistry MakeRegistry() {
    engine::ComponentRegistry r;
    engine::RegisterEngineComponents(r);
    game::RegisterGameComponents(r);
    return r;
  }
};

void BM_MainMenuFirstFrameInProcess(benchmark::State& state) {
  for (auto _ : state) {
    auto game = std::make_unique<Game>();
    game->world.LoadSceneNow("MainMenu");
    game->world.Frame();
    benchmark::DoNotOptimize(game->renderer.OutputWidth());
    state.PauseTiming();
    game.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainMenuFirstFrameInProcess)->Unit(benchmark::kMillisecond)->Iterations(10);

// From the main menu to the first frame of each other scene, with the sprites
// the menus share already rasterised.
void BM_SceneChangeFirstFrame(benchmark::State& state) {
  const char* scenes[] = {"LevelSelect", "Options", "Level01", "MainMenu"};
  Game game;
  game.world.LoadSceneNow("MainMenu");
  game.world.Frame();
  size_t next = 0;
  for (auto _ : state) {
    game.world.LoadSceneNow(scenes[next++ % 4]);
    game.world.Frame();
  }
}
BENCHMARK(BM_SceneChangeFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(40);

// The same scenes' ordinary frames on the same offscreen software renderer:
// what a frame costs here without any scene change, to read the one above against.
void BM_SteadyFrameSameScenes(benchmark::State& state) {
  const char* scenes[] = {"LevelSelect", "Options", "Level01", "MainMenu"};
  Game game;
  size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.world.LoadSceneNow(scenes[next++ % 4]);
    game.world.Frame();
    state.ResumeTiming();
    game.world.Frame();
  }
}
BENCHMARK(BM_SteadyFrameSameScenes)->Unit(benchmark::kMillisecond)->Iterations(40);

// A level frame in each world's look (sky, parallax layers, ground pictures,
// decoration), drawn on the same offscreen renderer once its pictures are made.
void BM_WorldLevelFrame(benchmark::State& state) {
  Game game;
  const std::string scene = (state.range(0) < 10 ? "Level0" : "Level") + std::to_string(state.range(0));
  game.world.LoadSceneNow(scene);
  for (int i = 0; i < 60; ++i) game.world.Frame();  // the hero has landed; the pictures are rasterised
  for (auto _ : state) game.world.Frame();
}
BENCHMARK(BM_WorldLevelFrame)->Arg(1)->Arg(16)->Arg(31)->Arg(46)->Unit(benchmark::kMillisecond);

// A steady frame of each kind of scene as a window on SDL's software renderer
// draws it (the compositor on a 1280 x 720 output, here offscreen): the main
// menu, a level being played along its solution, the end-of-level dialog
// over the level, and a boss level (turning sprites, a wider view). The peer
// comparison's figure, without the peer: a level or dialog frame should stay
// within a third of its 5.5 ms.
void BM_WindowedFrame(benchmark::State& state) {
  enum Kind { menu, level, dialog, boss };
  const Kind kind = Kind(state.range(0));
  Game game;
  const std::string scene = kind == boss ? "Level15" : "Level01";
  const fs::path solution = fs::path(SOURCE_ASSETS_DIR) / "levels" / (scene + ".solution");
  const auto play = [&] {
    game.input = engine::ScriptedInputSource::Load(solution.string());
    game.input.SetScreen(1280, 720, 96);
    game.world.LoadSceneNow(scene);
  };
  const auto done = [&] { return game.world.FindObjectOfType<game::EndLevelDialog>() != nullptr; };
  if (kind == menu) {
    game.world.LoadSceneNow("MainMenu");
    for (int i = 0; i < 120; ++i) game.world.Frame();  // faded in, pictures made
  } else {
    play();
    constexpr int kLongestRun = 60 * 60;  // frames
    for (int i = 0; i < 120 || (kind == dialog && !done()); ++i) {
      if (i > kLongestRun) {
        state.SkipWithError("the level's solution did not finish it");
        return;
      }
      game.world.Frame();
    }
    for (int i = 0; kind == dialog && i < 120; ++i) game.world.Frame();  // the dialog is open, its counters done
  }
  for (auto _ : state) {
    game.world.Frame();
    game.renderer.Present();
    if ((kind == level || kind == boss) && done()) {
      // Level frames only: once the solution has finished the level, again from its start.
      state.PauseTiming();
      play();
      for (int i = 0; i < 120; ++i) game.world.Frame();
      state.ResumeTiming();
    }
  }
  state.counters["pixelsDrawn"] = double(game.renderer.PixelsDrawn());
  state.counters["textureMB"] = double(game.renderer.TextureBytes()) / 1e6;
}
BENCHMARK(BM_WindowedFrame)
    ->ArgName("menu0_level1_dialog2_boss3")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
