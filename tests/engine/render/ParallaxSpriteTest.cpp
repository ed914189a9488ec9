#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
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
