/*
 * Checks the orthographic mapping between world units and pixels, first on a bare CameraView built
 * from numbers, then through a Camera component that takes its position from its object's
 * transform and the screen size from the world's input. Both tests convert points in both
 * directions and compare each axis with values worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraView.h"

using namespace engine;

namespace {

struct MappingCase {
  const char* what;
  int width, height;
  Vec3 world;
  // Pixels from the bottom-left corner with y up; z is the depth past the camera's own z, so world
  // z 2 seen from -10 gives 12.
  Vec3 screen;
};

void ExpectNear(Vec3 got, Vec3 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
  EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
  EXPECT_NEAR(got.z, want.z, 1e-3f) << what;
}

}  // namespace

// A camera at (10, 5, -10) with half a view height of 8 units, at 16:9 and 4:3:
// the height always spans 16 units, the width follows the aspect ratio.
TEST(RenderCameraTest, MapsWorldToScreenAndBackAtTwoAspectRatios) {
  const Vec3 centre{10, 5, -10};
  // At 720 pixels for 16 units a unit is 45 pixels, at 600 it is 37.5; x and y share that scale.
  const MappingCase cases[] = {
      {"16:9 centre", 1280, 720, {10, 5, 0}, {640, 360, 10}},
      {"16:9 top edge", 1280, 720, {10, 13, 0}, {640, 720, 10}},
      {"16:9 bottom-left", 1280, 720, {10 - 8 * 16.0f / 9, -3, 0}, {0, 0, 10}},
      {"16:9 right edge", 1280, 720, {10 + 8 * 16.0f / 9, 5, 2}, {1280, 360, 12}},
      {"16:9 one unit", 1280, 720, {11, 6, 0}, {640 + 45, 360 + 45, 10}},
      {"4:3 top edge", 800, 600, {10, 13, 0}, {400, 600, 10}},
      {"4:3 right edge", 800, 600, {10 + 8 * 4.0f / 3, 5, 0}, {800, 300, 10}},
      {"4:3 one unit", 800, 600, {11, 4, -10}, {400 + 37.5f, 300 - 37.5f, 0}},
  };
  for (const MappingCase& c : cases) {
    CameraView view{centre, 8, c.width, c.height};
    ExpectNear(view.WorldToScreen(c.world), c.screen, c.what);
    // The z of the screen point matters here: it brings back the world z.
    ExpectNear(view.ScreenToWorld(c.screen), c.world, c.what);
  }
}

TEST(RenderCameraTest, ComponentConvertsForTheCurrentScreenFromItsTransform) {
  VirtualClock clock;
  ComponentRegistry registry;
  World world{Services{.clock = &clock}, ProjectSettings{}, registry};
  GameObject& o = world.CreateObject("Cam");
  o.transform().SetPosition({-3, 2, -10});
  Camera& camera = o.AddComponent<Camera>();
  camera.orthographicSize = 5;  // 10 units high

  world.GetInput().SetScreen(1000, 500, 96);  // 50 pixels a unit
  // One unit right of and above the camera: 500 + 50 and 250 + 50.
  ExpectNear(camera.WorldToScreenPoint({-2, 3, 0}), {550, 300, 10}, "1000x500");
  ExpectNear(camera.ScreenToWorldPoint({0, 0, 10}), {-13, -3, 0}, "1000x500 corner");

  world.GetInput().SetScreen(400, 800, 96);  // portrait: 80 pixels a unit
  ExpectNear(camera.WorldToScreenPoint({-2, 3, 0}), {280, 480, 10}, "400x800");
  // No frame runs in between, so the conversion has to follow the transform at once.
  o.transform().SetPosition({0, 0, -10});
  ExpectNear(camera.ScreenToWorldPoint({200, 400, 10}), {0, 0, 0}, "moved");
}
