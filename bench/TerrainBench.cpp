// The ground's drawing: making one chunk's picture and its first raster, which
// happens when a chunk first scrolls into view, and a frame's worth of chunks
// drawn once rasterised.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/render/SdlRenderBackend.h"
#include "engine/render/TerrainGrid.h"
#include "engine/render/TerrainPicture.h"
#include "engine/resources/Resources.h"

namespace {

// An 8 x 8 chunk of a hilly level: a floor, a step, a gentle slope, a ledge.
engine::TerrainGrid HillyChunk() {
  return engine::TerrainGrid(8, 8,
                             "........"
                             "...---.."
                             "........"
                             ".....ab#"
                             "...ab###"
                             "##.#####"
                             "##.#####"
                             "########");
}

void BM_TerrainChunkPicture(benchmark::State& state) {
  const engine::TerrainGrid grid = HillyChunk();
  const engine::TerrainStyle style;
  for (auto _ : state) benchmark::DoNotOptimize(engine::TerrainPicture::Build(grid, style, 0, 0, 8, 8));
}
BENCHMARK(BM_TerrainChunkPicture)->Unit(benchmark::kMicrosecond);

// Picture and first raster at the game's 45 pixels a unit, as when a chunk first shows.
void BM_TerrainChunkFirstDraw(benchmark::State& state) {
  const engine::Resources resources{{}};
  engine::SdlRenderBackend backend(1280, 720, resources);
  const engine::TerrainGrid grid = HillyChunk();
  engine::TerrainStyle style;
  const engine::CameraView view{{4, 4, -10}, 8, 1280, 720};
  int n = 0;
  for (auto _ : state) {
    style.surfaceDepth = 0.3f + 0.0001f * float(n);  // a new picture every time
    const std::string svg = engine::TerrainPicture::Build(grid, style, 0, 0, 8, 8);
    engine::SpriteDraw d;
    const std::string name = "terrain#bench" + std::to_string(n++);
    d.sprite = name;
    d.position = {4, 4, 0};
    d.width = d.height = 8.1f;
    backend.BeginFrame({0, 0, 0, 1});
    backend.DrawPicture(view, d, svg);
  }
}
BENCHMARK(BM_TerrainChunkFirstDraw)->Unit(benchmark::kMillisecond);

}  // namespace
