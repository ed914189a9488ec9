// What gameplay recording costs: the main thread's share per frame at 1280x720
// (a read of the drawn pixels every third frame and its reduction to 320 px;
// target under 1 ms a frame), and saving a 10 s clip as a GIF on the worker
// thread (target under 3 s), with the main thread's part of it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/render/SdlRenderBackend.h"
#include "engine/resources/Resources.h"
#include "engine/services/LocalRecordingService.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 1280, kHeight = 720;
constexpr double kFrameSeconds = 1.0 / 60;
constexpr int kClipFrames = 600;  // 10 s at 60 frames per second

struct TempFolder {
  fs::path path;
  TempFolder() {
    std::string pattern = (fs::temp_directory_path() / "nubbo-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

// A level-like frame: sky, a row of ground tiles scrolling by, the hero bobbing.
void DrawScene(engine::RenderBackend& renderer, int frame) {
  renderer.BeginFrame({0.62f, 0.85f, 1, 1});
  engine::CameraView view{{float(frame) * 0.3f, 0, -10}, 8, kWidth, kHeight};
  engine::SpriteDraw sky;
  sky.sprite = "ui/Sky01";
  sky.position = {view.center.x, 0, 5};
  sky.width = 30;
  sky.height = 17;
  renderer.DrawSprite(view, sky);
  for (int i = -16; i < 16; ++i) {
    engine::SpriteDraw tile;
    tile.sprite = "terrain/GrassBiscuit";
    tile.position = {std::floor(view.center.x) + float(i), -5, 0};
    renderer.DrawSprite(view, tile);
  }
  engine::SpriteDraw hero;
  hero.sprite = "hero/Nubbo";
  hero.position = {view.center.x - 3, -4 + std::abs(std::sin(float(frame) * 0.1f)) * 2, -1};
  hero.rotationDegrees = float(frame) * 6;
  renderer.DrawSprite(view, hero);
}

struct Setup {
  TempFolder folder;
  engine::Resources resources{{fs::path(SOURCE_ASSETS_DIR)}};
  engine::SdlRenderBackend renderer{kWidth, kHeight, resources};
  std::unique_ptr<engine::LocalRecordingService> service;

  explicit Setup(int captureEveryFrames) {
    engine::LocalRecordingSettings s;
    s.folder = folder.path;
    s.captureEveryFrames = captureEveryFrames;
    service = std::make_unique<engine::LocalRecordingService>(s);
  }
};

// The main thread's cost of recording, per drawn frame (the drawing itself not
// counted). Arg: grab every Nth frame (3 is what the game uses; 1 shows one grab).
void BM_RecordingCostPerFrame(benchmark::State& state) {
  Setup setup(int(state.range(0)));
  DrawScene(setup.renderer, 0);
  setup.service->StartRecording();
  double clock = 0;
  // Fill the clip first, so the buffers are reused as they are in a long attempt.
  for (int i = 0; i < kClipFrames; ++i, clock += kFrameSeconds) setup.service->CaptureFrame(setup.renderer, clock);
  for (auto _ : state) {
    setup.service->CaptureFrame(setup.renderer, clock);
    clock += kFrameSeconds;
  }
  state.counters["heldFrames"] = double(setup.service->HeldFrames());
}
BENCHMARK(BM_RecordingCostPerFrame)->Arg(3)->Arg(1)->Unit(benchmark::kMicrosecond);

// Saving the last 10 s of an attempt: the worker's encoding and writing, timed
// from the request to the file on disk; "mainThreadMs" is the request's own cost.
void BM_SaveTenSecondClip(benchmark::State& state) {
  Setup setup(3);
  setup.service->StartRecording();
  double clock = 0;
  for (int i = 0; i < kClipFrames; ++i, clock += kFrameSeconds) {
    DrawScene(setup.renderer, i);
    setup.service->CaptureFrame(setup.renderer, clock);
  }
  setup.service->StopRecording();
  double mainThreadSeconds = 0;
  std::uintmax_t bytes = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    setup.service->ShowSharingDialog();
    mainThreadSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    setup.service->WaitForSave();
    setup.service->Poll();
    state.PauseTiming();
    bytes = fs::file_size(setup.service->LastClip());
    fs::remove(setup.service->LastClip());
    state.ResumeTiming();
  }
  state.counters["frames"] = double(setup.service->HeldFrames());
  state.counters["fileKB"] = double(bytes) / 1024;
  state.counters["mainThreadMs"] = mainThreadSeconds * 1000 / double(state.iterations());
}
BENCHMARK(BM_SaveTenSecondClip)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
