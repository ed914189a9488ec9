// The fog of a foggy level: its clear middle where the hero is and the veil
// over what lies further ahead, on a wide screen and a phone held upright.
#include <gtest/gtest.h>

#include <cmath>

#include "../objects/ObjectLevel.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UICanvas.h"

namespace {

// The veil picture (ui/Fog, 1600 x 1800) thickens along an ellipse 900 by 520
// from its centre: clear within 0.42 of it, more than half veiled past 0.72.
constexpr float kClear = 0.42f, kVeiled = 0.6f;

struct FogCase {
  int width, height;
};

class FogVeil : public ::testing::TestWithParam<FogCase> {};

}  // namespace

// Running along the test level's floor, the hero is in the clear middle and
// what comes into view at the screen's leading edge lies under the veil, on a
// wide screen as on an upright one, so fog hides what comes late on any
// screen. The veil covers the whole screen.
TEST_P(FogVeil, TheClearMiddleIsOnTheHeroAndTheVeilOverWhatIsFarAhead) {
  const FogCase shape = GetParam();
  objecttest::ObjectLevel level;
  level.input.SetScreen(shape.width, shape.height, 320);  // a phone
  level.Load("TestLevel");
  level.parameters->SetFog(true);
  level.Start();
  // Running on the first floor, the camera settled on its lead (the pit is at 30).
  for (int frame = 0; frame < 300 && level.hero->transform().Position().x < 24; ++frame) level.Frames(1);
  ASSERT_EQ(level.hero->playerState, game::Base::PlayerState::run);
  const auto& camera = *level.world.FindWithTag("MainCamera")->GetComponent<engine::Camera>();
  engine::GameObject* fog = level.world.FindWithTag("Fog");
  ASSERT_NE(fog, nullptr);
  const auto& veil = *fog->GetComponent<engine::SpriteRenderer>();
  ASSERT_TRUE(veil.IsEnabled());
  const engine::UICanvas* canvas = engine::UICanvas::Find(veil);
  ASSERT_NE(canvas, nullptr);
  // The veil's quad on the screen, in pixels.
  const engine::Vec3 at = fog->transform().Position(), scale = fog->transform().LossyScale();
  const engine::Vec3 centre = canvas->WorldToScreen(at);
  const engine::Vec3 corner = canvas->WorldToScreen(at + engine::Vec3{veil.size.x * scale.x / 2, veil.size.y * scale.y / 2, 0});
  const float halfWidth = corner.x - centre.x, halfHeight = corner.y - centre.y;
  EXPECT_LE(centre.x - halfWidth, 0);
  EXPECT_GE(centre.x + halfWidth, float(shape.width));
  EXPECT_LE(centre.y - halfHeight, 0);
  EXPECT_GE(centre.y + halfHeight, float(shape.height));
  // How far into the veil a world point lies, on the picture's ellipse.
  const auto depth = [&](engine::Vec3 world) {
    const engine::Vec3 p = camera.WorldToScreenPoint(world);
    const float u = (p.x - centre.x) / (2 * halfWidth) * 1600, v = (p.y - centre.y) / (2 * halfHeight) * 1800;
    return std::hypot(u / 900, v / 520);
  };
  const engine::Vec3 hero = level.hero->transform().Position();
  EXPECT_LT(depth(hero), kClear) << "the hero in the veil";
  const float viewRight = camera.transform().Position().x +
                          camera.orthographicSize * float(shape.width) / float(shape.height);
  EXPECT_GT(depth({viewRight - 1, hero.y, 0}), kVeiled) << "clear where things come into view";
}

INSTANTIATE_TEST_SUITE_P(Screens, FogVeil, ::testing::Values(FogCase{1280, 720}, FogCase{720, 1560}, FogCase{1080, 2400}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });
