#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SdlRenderBackend.h"
#include "engine/render/TerrainGrid.h"
#include "engine/render/TerrainRenderer.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

using Facing = TerrainEdge::Facing;

struct EdgeCase {
  const char* what;
  int width, height;
  const char* cells;
  std::vector<Facing> facings;  // of the joined edges, in any order
};

std::vector<Facing> Sorted(std::vector<Facing> f) {
  std::sort(f.begin(), f.end());
  return f;
}

}  // namespace

TEST(TerrainGrid, EachBlockHasOneOutlineAndTheBordersNone) {
  const EdgeCase cases[] = {
      {"a block is four edges, none inside", 4, 4, "...." ".##." ".##." "....", {Facing::Up, Facing::Side, Facing::Down, Facing::Side}},
      {"ground running into the borders shows only its top", 3, 2, "..." "###", {Facing::Up}},
      {"ground in the top row goes on above: a ceiling shows only its underside", 3, 3, "###" "..." "###", {Facing::Down, Facing::Up}},
      {"a slope meets the floor on both sides", 3, 3, "..." "./#" "###", {Facing::Up, Facing::Up, Facing::Up}},
      {"a gentle slope is one surface over its two halves", 4, 3, "...." ".ab#" "####", {Facing::Up, Facing::Up, Facing::Up}},
      {"a ledge floats: top, bottom and its two ends", 3, 3, "..." ".-." "...", {Facing::Up, Facing::Down, Facing::Side, Facing::Side}},
      {"an inner corner turns from a floor into a wall that goes on above the map", 3, 3, "..#" "..#" "###", {Facing::Up, Facing::Side}},
  };
  for (const EdgeCase& c : cases) {
    TerrainGrid grid(c.width, c.height, c.cells);
    std::vector<Facing> got;
    for (const TerrainEdge& e : grid.Edges(0, 0, c.width, c.height)) got.push_back(e.facing);
    EXPECT_EQ(Sorted(got), Sorted(c.facings)) << c.what;
  }
  // The block's outline, solid on the right of each edge.
  TerrainGrid block(4, 4, "...."".##."".##.""....");
  std::vector<TerrainEdge> edges = block.Edges(0, 0, 4, 4);
  ASSERT_EQ(edges.size(), 4u);
  for (const TerrainEdge& e : edges) {
    if (e.facing == Facing::Up) {
      EXPECT_EQ(e.from, Vec3(1, 3, 0));
      EXPECT_EQ(e.to, Vec3(3, 3, 0));
    }
    if (e.facing == Facing::Down) {
      EXPECT_EQ(e.from, Vec3(3, 1, 0));
      EXPECT_EQ(e.to, Vec3(1, 1, 0));
    }
  }
  EXPECT_THROW(TerrainGrid(2, 1, "#x"), std::invalid_argument);
  EXPECT_THROW(TerrainGrid(2, 2, "##"), std::invalid_argument);
}

namespace {

// 900 x 270 pixels showing 20 x 6 units: 45 pixels a unit as in the game, the
// grid's bottom-left corner near the output's. Chunks of 8 cells as in the game,
// so chunk edges cross the ground at x = 8, 16 and y = 2.
struct TerrainDrawing : ::testing::Test {
  VirtualClock clock;
  ComponentRegistry registry;
  Resources resources{{NUBBO_TEST_FIXTURES}};
  SdlRenderBackend backend{900, 270, resources};
  World world{Services{.clock = &clock, .renderer = &backend}, ProjectSettings{}, registry};
  TerrainRenderer* ground = nullptr;
  Transform* view = nullptr;
  static constexpr Color kSky{0.5f, 0.5f, 0.5f, 1};
  static constexpr float kShift = 0.37f;  // the camera stands between pixels, as it mostly does

  TerrainDrawing() {
    GameObject& camera = world.CreateObject("Camera");
    camera.transform().SetPosition({10 + kShift, 3, -10});
    view = &camera.transform();
    Camera& c = camera.AddComponent<Camera>();
    c.orthographicSize = 3;
    c.backgroundColor = kSky;
    GameObject& o = world.CreateDormantObject("Ground");
    ground = &o.AddComponent<TerrainRenderer>();
    world.WakeTree(o);
    ground->SetGrid(TerrainGrid(20, 6,
                                "...................."
                                "...................."
                                "....##############.."
                                "....##############.."
                                "####################"
                                "####################"));
  }
  PixelImage Draw() {
    world.Render().Draw(backend);
    return backend.ReadPixels();
  }
  static PixelImage::Pixel At(const PixelImage& image, float x, float y) { return image.At(int((x - kShift) * 45), int(y * 45)); }
  // The darkest of the pixels around a point: where a line two or three pixels wide runs.
  static PixelImage::Pixel Darkest(const PixelImage& image, float x, float y) {
    PixelImage::Pixel darkest{255, 255, 255, 255};
    for (int dx = -1; dx <= 1; ++dx)
      for (int dy = -1; dy <= 1; ++dy) {
        PixelImage::Pixel p = image.At(int((x - kShift) * 45) + dx, int(y * 45) + dy);
        if (p.r + p.g + p.b < darkest.r + darkest.g + darkest.b) darkest = p;
      }
    return darkest;
  }
};

testing::AssertionResult Near(PixelImage::Pixel got, Color want) {
  auto off = [](int a, float b) { return std::abs(a - int(b * 255 + 0.5f)) > 8; };
  if (off(got.r, want.r) || off(got.g, want.g) || off(got.b, want.b))
    return testing::AssertionFailure() << "got (" << int(got.r) << "," << int(got.g) << "," << int(got.b) << ")";
  return testing::AssertionSuccess();
}

}  // namespace

TEST_F(TerrainDrawing, GroundIsOneShapeWithItsSurfaceOutlineAndNoSeams) {
  const TerrainStyle& style = ground->Style();
  const PixelImage image = Draw();
  // Inside: cell and chunk corners show the plain fill, no outline and no seam.
  for (Vec3 p : {Vec3{8, 2, 0}, Vec3{6, 3, 0}, Vec3{4, 1, 0}, Vec3{16, 1, 0}, Vec3{16, 0.5f, 0}, Vec3{8, 3.5f, 0},
                 Vec3{7.98f, 3, 0}, Vec3{8.02f, 3, 0}, Vec3{15.98f, 1, 0}, Vec3{16.02f, 1, 0}})
    EXPECT_TRUE(Near(At(image, p.x, p.y), style.fill)) << "at " << p.x << ", " << p.y;
  // The top: outline on the edge, the surface band under it, sky above.
  EXPECT_TRUE(Near(Darkest(image, 6.5f, 4), style.outline));
  EXPECT_TRUE(Near(At(image, 6.5f, 3.78f), style.surface));
  EXPECT_TRUE(Near(At(image, 6.5f, 4.4f), kSky));
  // The block's wall rises from the floor with one outline; the floor's band runs up to it.
  EXPECT_TRUE(Near(Darkest(image, 18, 3), style.outline));
  EXPECT_TRUE(Near(At(image, 19, 1.78f), style.surface));
}

// A wide level view never shows past the map's sides or below it, and
// nothing is made there; a view that does (a tall view over a low map, a view
// that keeps the hero off the screen's edge by the map's side) shows the
// floor going on past the grid's edge with no outline or seam along it, and
// the open air above it.
TEST_F(TerrainDrawing, PastTheGridTheGroundGoesOnOnlyWhileTheViewReachesThere) {
  view->SetPosition({10, 3, -10});  // the view on the grid, to its edges
  Draw();
  for (TerrainRenderer::Border part : {TerrainRenderer::Border::sides, TerrainRenderer::Border::below})
    ASSERT_FALSE(ground->BorderChunks(part).empty());
  for (TerrainRenderer::Border part : {TerrainRenderer::Border::sides, TerrainRenderer::Border::below, TerrainRenderer::Border::above})
    for (const TerrainRenderer::Chunk& chunk : ground->BorderChunks(part))
      EXPECT_EQ(backend.SpriteTextureSize(chunk.name).width, 0) << "made while the view stands on the grid";
  struct Past {
    const char* where;
    Vec3 move;                 // the view moved this far from the grid's middle
    std::vector<Vec3> ground;  // points of the ground past the edge
    Vec3 air;                  // a point of the air past it, above the floor
  };
  const Past cases[] = {
      {"below", {0, -2, 0}, {{6, -1, 0}, {16.5f, -1.5f, 0}, {6, -0.03f, 0}, {6, 0.03f, 0}, {8, -1, 0}}, {2, 3, 0}},
      {"past the left side", {-3, 0, 0}, {{-1, 1, 0}, {-2.5f, 0.5f, 0}, {-0.03f, 1, 0}, {0.03f, 1, 0}}, {-1.5f, 3, 0}},
      {"past the right side", {3, 0, 0}, {{21, 1, 0}, {22.5f, 0.5f, 0}, {19.97f, 1, 0}, {20.03f, 1, 0}}, {21.5f, 3, 0}},
  };
  for (const Past& c : cases) {
    view->SetPosition(Vec3{10 + kShift, 3, -10} + c.move);
    const PixelImage image = Draw();
    for (Vec3 p : c.ground)
      EXPECT_TRUE(Near(At(image, p.x - c.move.x, p.y - c.move.y), ground->Style().fill)) << c.where << " at " << p.x << ", " << p.y;
    EXPECT_TRUE(Near(At(image, c.air.x - c.move.x, c.air.y - c.move.y), kSky)) << c.where;
  }
}

TEST_F(TerrainDrawing, AChangedStyleRedrawsTheChunksUnderNewNames) {
  const std::vector<std::string> before = [&] {
    std::vector<std::string> names;
    for (const auto& c : ground->Chunks()) names.push_back(c.name);
    return names;
  }();
  EXPECT_EQ(before.size(), 3u);  // 3 across, 1 down
  TerrainStyle style = ground->Style();
  style.fill = {0.2f, 0.3f, 0.9f, 1};
  ground->SetStyle(style);
  ASSERT_EQ(ground->Chunks().size(), before.size());
  EXPECT_NE(ground->Chunks()[0].name, before[0]);
  EXPECT_TRUE(Near(At(Draw(), 8, 2), style.fill));
}

TEST_F(TerrainDrawing, ZoomingLeavesNoGapsWhileTheNewSizeIsMade) {
  Draw();  // the chunks' pictures at 45 pixels a unit
  // Zoom in by a fifth: for a few frames the old pictures stand in, stretched to the new size.
  Camera* camera = world.Render().MainCamera();
  ASSERT_NE(camera, nullptr);
  camera->orthographicSize = 2.5f;  // 54 pixels a unit; the view now shows x 10.37 +- 8.33
  const PixelImage image = Draw();
  const TerrainStyle& style = ground->Style();
  const auto at = [&](float x, float y) { return image.At(int((x - (10 + kShift)) * 54 + 450), int((y - 3) * 54 + 135)); };
  for (Vec3 p : {Vec3{8, 2, 0}, Vec3{7.97f, 1, 0}, Vec3{8.03f, 1, 0}, Vec3{15.97f, 1, 0}, Vec3{16.03f, 1, 0}, Vec3{12, 1.5f, 0}})
    EXPECT_TRUE(Near(at(p.x, p.y), style.fill)) << "at " << p.x << ", " << p.y;
}

TEST(TerrainDrawingAhead, ChunksNextToTheViewHaveTheirPicturesBeforeTheyShow) {
  VirtualClock clock;
  ComponentRegistry registry;
  Resources resources{{NUBBO_TEST_FIXTURES}};
  SdlRenderBackend backend{900, 270, resources};  // 20 x 6 units at 45 pixels a unit
  World world{Services{.clock = &clock, .renderer = &backend}, ProjectSettings{}, registry};
  GameObject& camera = world.CreateObject("Camera");
  camera.transform().SetPosition({10, 3, -10});
  camera.AddComponent<Camera>().orthographicSize = 3;
  GameObject& o = world.CreateDormantObject("Ground");
  TerrainRenderer& ground = o.AddComponent<TerrainRenderer>();
  world.WakeTree(o);
  // 48 cells of floor: chunks at x 0, 8, ... 40; the view shows x 0 to 20.
  ground.SetGrid(TerrainGrid(48, 2, std::string(48, '.') + std::string(48, '#')));
  world.Render().Draw(backend);
  ASSERT_EQ(ground.Chunks().size(), 6u);
  const auto made = [&](size_t i) { return backend.SpriteTextureSize(ground.Chunks()[i].name).width > 0; };
  EXPECT_TRUE(made(0) && made(1) && made(2));  // in view
  EXPECT_TRUE(made(3));                        // x 24-32: within a chunk of the view's edge
  EXPECT_FALSE(made(4) || made(5));            // farther: not yet
}
