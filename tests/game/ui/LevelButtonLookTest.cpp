// The level selection as a player reads it, in real pixels: earned stars stand
// out from the button they sit on, and a star still to earn looks different.
#include <gtest/gtest.h>

#include <cmath>

#include "game/ui/MenuLevelContainer.h"
#include "MenuTestWorld.h"

namespace {

using menutest::MenuTestWorld;
using Pixel = engine::PixelImage::Pixel;

float Luminance(Pixel p) { return 0.2126f * float(p.r) + 0.7152f * float(p.g) + 0.0722f * float(p.b); }

struct LevelButtonLook : MenuTestWorld {
  LevelButtonLook() : MenuTestWorld({1280, 720, false, true}) {}

  engine::Vec3 Screen(engine::Vec3 worldPoint) {
    return world.FindObjectOfType<engine::UICanvas>()->WorldToScreen(worldPoint);
  }
};

TEST_F(LevelButtonLook, EarnedStarsStandOutFromTheButtonAndFromStarsStillToEarn) {
  SetStored("STAREASY", List({3, 2}));
  world.LoadSceneNow("LevelSelect");
  Frames(30);  // the fade has cleared
  engine::GameObject& button = *Find<game::MenuLevelContainer>("LevelContainer").LevelButton(2);
  const engine::Vec3 earned = Screen(Child(button, "Star2").transform().Position());
  const engine::Vec3 toEarn = Screen(Child(button, "Star3").transform().Position());
  const engine::PixelImage image = pixelRenderer->ReadPixels();

  const Pixel earnedStar = image.At(int(earned.x), int(earned.y));
  const Pixel unearnedStar = image.At(int(toEarn.x), int(toEarn.y));
  // Between two stars: what the earned star is seen against.
  const Pixel between = image.At(int((earned.x + toEarn.x) / 2), int(earned.y));
  EXPECT_GT(std::fabs(Luminance(earnedStar) - Luminance(between)), 80.0f)
      << "earned star " << int(earnedStar.r) << "," << int(earnedStar.g) << "," << int(earnedStar.b) << " against "
      << int(between.r) << "," << int(between.g) << "," << int(between.b);
  EXPECT_GT(std::fabs(Luminance(earnedStar) - Luminance(unearnedStar)), 60.0f);
}

}  // namespace
