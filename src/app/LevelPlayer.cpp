/*
 * Runs a level scene frame by frame against scripted input and recording services, and returns its
 * result, start lines and state digests. What takes setting up (resources, settings, registry,
 * loader, store, audio) stays in Parts between calls, while the clock, the other services and the
 * world are built anew in each Play. Play empties the store, writes the difficulty, loads the
 * scene and only then attaches the watch that ends the loop. Since successive runs share Parts,
 * one player must not run two Plays at once.
 */
#include "app/LevelPlayer.h"

#include <optional>

#include "app/LevelStart.h"
#include "app/StateDigest.h"
#include "app/TemporaryFolder.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/scene/JsonSceneLoader.h"
#include "engine/scene/ProjectSettingsLoader.h"
#include "engine/services/RecordingWebBrowser.h"
#include "engine/services/ScriptedGameServices.h"
#include "engine/services/ScriptedRecordingService.h"
#include "engine/store/KeyValueStore.h"
#include "game/GameComponents.h"

namespace app {

namespace {
// As a headless run of the game: the default screen and seed.
constexpr int kScreenWidth = 1280, kScreenHeight = 720;
constexpr float kScreenDpi = 96;
constexpr std::uint64_t kSeed = 1;
// A run's store is thrown away with it; in memory, where the system offers a
// folder there, its durable writes cost nothing.
constexpr const char* kMemoryFolder = "/dev/shm";

std::filesystem::path StoreParent() {
  std::error_code error;
  return std::filesystem::is_directory(kMemoryFolder, error) ? kMemoryFolder : "";
}
// Equal states at one checkpoint could hide a timer that differs; at two in a
// row it would have shown.
constexpr int kRejoinCheckpoints = 2;

// Takes the process's log lines while it lives.
class LogCapture {
 public:
  explicit LogCapture(std::vector<std::string>& lines)
      : previous_(engine::Log::SetSink([&lines](std::string_view line) { lines.emplace_back(line); })) {}
  ~LogCapture() { engine::Log::SetSink(std::move(previous_)); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

 private:
  engine::Log::Sink previous_;
};

}  // namespace

// Members are built in this order and destroyed in reverse, so the order matters: settings and
// loader are built from resources, store opens a file inside folder and is destroyed before it,
// and audio keeps a pointer to resources.
struct LevelPlayer::Parts {
  // Its own look-up memory: the players of the threads never wait for each other.
  explicit Parts(const engine::Resources& r)
      : resources(r.Roots()),
        settings(engine::ProjectSettingsLoader::Load(resources)),
        loader(resources),
        store(folder.Path() / "store.sqlite3") {
    engine::RegisterEngineComponents(registry);
    game::RegisterGameComponents(registry);
  }
  engine::Resources resources;
  engine::ProjectSettings settings;
  engine::ComponentRegistry registry;
  engine::JsonSceneLoader loader;
  TemporaryFolder folder{StoreParent()};
  engine::KeyValueStore store;
  engine::RecordingAudioBackend audio{{}, &resources};
};

LevelPlayer::LevelPlayer(const engine::Resources& resources) : parts_(std::make_unique<Parts>(resources)) {}
LevelPlayer::~LevelPlayer() = default;

LevelPlayer::Played LevelPlayer::Play(Run run) {
  Parts& p = *parts_;
  p.store.DeleteAll();  // every run starts on a fresh store
  LevelStart levelStart({run.scene, 0, run.easy ? "easy" : "hard", {}}, p.resources);
  levelStart.BeforeLoad(p.store);

  engine::VirtualClock clock(kFrameSeconds);
  p.audio.Restart({});
  engine::RecordingWebBrowser browser;
  engine::ScriptedGameServices gameServices;
  engine::ScriptedRecordingService recording;
  run.touches.SetScreen(kScreenWidth, kScreenHeight, kScreenDpi);

  engine::Services services;
  services.clock = &clock;
  services.input = &run.touches;
  services.audio = &p.audio;
  services.store = &p.store;
  services.resources = &p.resources;
  services.gameServices = &gameServices;
  services.recording = &recording;
  services.browser = &browser;

  engine::World world(services, p.settings, p.registry);
  world.random.Seed(kSeed);
  // The lambda refers to this run's world while audio is kept for the next run, so each run has to
  // set the clock again once its own world exists.
  p.audio.SetClock([&world] { return double(world.time.time); });
  world.SetSceneLoader(&p.loader);

  Played played;
  std::optional<LogCapture> capture;
  if (run.collectStartLines) capture.emplace(played.startLines);
  world.LoadSceneNow(levelStart.SceneName());
  levelStart.AfterLoad(world);
  played.missingPieces = LevelStart::MissingPieces(world);
  LevelWatch watch(world);
  int rejoinedCheckpoints = 0;
  for (std::uint64_t f = 0; f < run.maxFrames && !watch.Decided(); ++f) {
    gameServices.Poll();
    recording.Poll();
    world.Frame();
    watch.AfterFrame();
    // Ends the capture after frame 0, so whatever afterFrame or later frames log goes to the
    // previous sink again; from then on the optional is already empty.
    capture.reset();
    if (run.afterFrame) run.afterFrame(world, f);
    if (run.checkpointFrames == 0 || (f + 1) % run.checkpointFrames != 0) continue;
    const bool rejoining = run.rejoin && f >= run.rejoinFrom;
    if (!run.recordCheckpoints && !rejoining) continue;
    const std::uint64_t digest = StateDigest::OfRun(world);
    if (run.recordCheckpoints) played.checkpoints.push_back(digest);
    if (!rejoining) continue;
    // With checkpointFrames at 30 the first checkpoint follows frame 29, so f = 149 gives index
    // 150 / 30 - 1 = 4. An index past the end of the earlier run's list counts as a mismatch, and
    // a mismatch sets the count back to 0.
    const size_t index = size_t((f + 1) / run.checkpointFrames - 1);
    rejoinedCheckpoints = index < run.rejoin->size() && (*run.rejoin)[index] == digest ? rejoinedCheckpoints + 1 : 0;
    if (rejoinedCheckpoints == kRejoinCheckpoints) {
      played.rejoined = true;
      break;
    }
  }
  // After a rejoin this is just what the watch holds so far, so a caller has to look at rejoined
  // before judging the result.
  played.result = watch.GetResult();
  return played;
}

}  // namespace app
