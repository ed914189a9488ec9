#include <gtest/gtest.h>

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/render/CameraView.h"
#include "engine/render/Drawable.h"
#include "engine/render/ParallaxSprite.h"

using namespace engine;

TEST(ParallaxSprite, ScrollsAtItsOwnRateAndCoversTheView) {
  VirtualClock clock;
  ComponentRegistry registry;
  World world{Services{.clock = &clock}, ProjectSettings{}, registry};
  ParallaxSprite& layer = world.CreateObject("Hills").AddComponent<ParallaxSprite>();
  layer.size = {10, 4, 0};
  layer.follow = {0.75f, 0.5f, 0};
  layer.offset = {0, -2, 0};
  layer.referenceY = 10;
  const float halfWidth = 14;
  for (Vec3 camera : {Vec3{0, 10, 0}, Vec3{3.3f, 10, 0}, Vec3{-47.9f, 16, 0}, Vec3{1000.25f, 30, 0}}) {
    const ParallaxSprite::Placement p = layer.Place(camera, halfWidth);
    // The copies sit on the layer's grid, which moves with `follow` of the camera.
    const float grid = (p.firstX - camera.x * layer.follow.x) / layer.size.x;
    EXPECT_NEAR(grid, std::round(grid), 1e-3) << camera.x;
    // They reach past both edges of the view.
    EXPECT_LE(p.firstX - layer.size.x / 2, camera.x - halfWidth) << camera.x;
    EXPECT_GE(p.firstX + float(p.copies) * layer.size.x - layer.size.x / 2, camera.x + halfWidth) << camera.x;
    // Up: half of the camera's climb above the reference, so it sinks on the screen at half the rate.
    EXPECT_NEAR(p.y, camera.y - 2 - (camera.y - 10) * 0.5f, 1e-4) << camera.y;
  }
}

namespace {

// Keeps the sprites drawn through one view.
struct ViewSprites : DrawContext {
  CameraView view;
  std::vector<SpriteDraw> sprites;
  explicit ViewSprites(CameraView v) : view(v) {}
  void Sprite(const SpriteDraw& sprite) override { sprites.push_back(sprite); }
  void Text(const TextDraw&) override {}
  void Line(Vec3, Vec3, Color) override {}
  const CameraView& View() const override { return view; }
};

}  // namespace

// A sky stretched over a wide view exactly as before; over an upright view it
// keeps its shape and spills over the sides rather than stretching 4 times up.
// The bands stand where the camera's backdrop offset says the view's centre is.
TEST(ParallaxSprite, AnUprightViewKeepsTheSkysShapeAndMovesTheBandsByTheBackdropOffset) {
  VirtualClock clock;
  ComponentRegistry registry;
  World world{Services{.clock = &clock}, ProjectSettings{}, registry};
  ParallaxSprite& sky = world.CreateObject("Sky").AddComponent<ParallaxSprite>();
  sky.sprite = "backgrounds/Sky";
  sky.cover = true;
  ParallaxSprite& hills = world.CreateObject("Hills").AddComponent<ParallaxSprite>();
  hills.sprite = "backgrounds/Hills";
  hills.size = {32, 14, 0};
  hills.offset = {0, -5, 0};

  ViewSprites wide({{3, 10, -10}, 10, 1280, 720});
  sky.Draw(wide);
  ASSERT_EQ(wide.sprites.size(), 1u);
  EXPECT_EQ(wide.sprites[0].width, wide.view.HalfWidth() * 2);
  EXPECT_EQ(wide.sprites[0].height, 20);

  ViewSprites upright({{3, 10, -10}, 26, 720, 1560});
  sky.Draw(upright);
  ASSERT_EQ(upright.sprites.size(), 1u);
  EXPECT_EQ(upright.sprites[0].height, 52);
  EXPECT_NEAR(upright.sprites[0].width / upright.sprites[0].height, 16.0f / 9, 1e-4);
  EXPECT_GE(upright.sprites[0].width, upright.view.HalfWidth() * 2);

  ViewSprites lifted({{3, 24, -10}, 26, 720, 1560, -14});
  hills.Draw(lifted);
  ASSERT_FALSE(lifted.sprites.empty());
  EXPECT_NEAR(lifted.sprites[0].position.y, hills.Place({3, 10, 0}, lifted.view.HalfWidth()).y, 1e-4);
}

// A layer whose bottom row is solid goes on in its colour under its copies
// where a tall view reaches below them (down a pit), across the whole view;
// a view the copies cover gets nothing more.
TEST(ParallaxSprite, ALayersSolidBottomGoesOnUnderItWhereTheViewReachesBelow) {
  VirtualClock clock;
  ComponentRegistry registry;
  World world{Services{.clock = &clock}, ProjectSettings{}, registry};
  ParallaxSprite& hills = world.CreateObject("Hills").AddComponent<ParallaxSprite>();
  hills.sprite = "backgrounds/Hills";
  hills.size = {32, 14, 0};
  hills.offset = {0, -5, 0};
  hills.referenceY = 10;
  hills.below = {0.5f, 0.8f, 0.4f, 1};
  const auto fills = [](const ViewSprites& drawn) {
    std::vector<SpriteDraw> found;
    for (const SpriteDraw& d : drawn.sprites)
      if (d.sprite.substr(0, 14) == "parallax-below") found.push_back(d);
    return found;
  };

  ViewSprites wide({{3, 10, -10}, 8, 1280, 720});  // the copies reach 2 below its bottom edge
  hills.Draw(wide);
  EXPECT_TRUE(fills(wide).empty());

  ViewSprites tall({{3, 10, -10}, 26, 720, 1560});
  hills.Draw(tall);
  const std::vector<SpriteDraw> fill = fills(tall);
  ASSERT_EQ(fill.size(), 1u);
  const float bandBottom = 10 - 5 - 7;
  EXPECT_NEAR(fill[0].position.y + fill[0].height / 2, bandBottom, 0.05f);  // meets the copies
  EXPECT_LT(fill[0].position.y - fill[0].height / 2, 10 - 26);             // past the view's bottom
  EXPECT_GE(fill[0].width, tall.view.HalfWidth() * 2);
}
