// The view of a boss arena on a wide screen: what hangs over the fight shows
// under the interface's top bar, with the floor at the bottom.
#include <gtest/gtest.h>

#include "../objects/ObjectLevel.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIAnchor.h"

// The last boss's arena: the bomb dropper hangs 15 units over the floor; its
// bombs are the player's weapon, timed by eye as the machine passes under it.
TEST(BossArenaView, TheBombDropperShowsWholeUnderTheTopBarWithTheHeroOnTheFloorInView) {
  objecttest::ObjectLevel level;
  level.Load("Level50", 50);
  level.parameters->SetBoss(true);
  level.Start();
  level.Frames(90);  // the hero has landed on the floor
  const auto& camera = *level.world.FindWithTag("MainCamera")->GetComponent<engine::Camera>();
  const engine::Vec3 at = camera.transform().Position();
  const float half = camera.orthographicSize;
  // The bar's lower edge, in reference pixels from the screen's top (the
  // canvas is the screen at 1280 x 720) and then in units.
  engine::GameObject* bar = level.world.Find("HudBar");
  ASSERT_NE(bar, nullptr);
  const float barPixels = -bar->GetComponent<engine::UIAnchor>()->anchoredPosition.y +
                          bar->GetComponent<engine::SpriteRenderer>()->size.y / 2;
  const float barBottom = at.y + half - barPixels / float(objecttest::ObjectLevel::kScreenHeight) * 2 * half;
  engine::GameObject* dropper = level.world.FindWithTag("BombGenerator");
  ASSERT_NE(dropper, nullptr);
  const float dropperTop =
      dropper->transform().Position().y + dropper->GetComponent<engine::SpriteRenderer>()->size.y / 2;
  EXPECT_LT(dropperTop, barBottom);
  const engine::Vec3 hero = level.hero->transform().Position();
  EXPECT_GT(hero.y - 0.5f, at.y - half + 0.5f) << "the hero's feet by the bottom edge";
}
