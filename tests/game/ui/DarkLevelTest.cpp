// Dark levels: the darkness around the hero's light shows only where the level
// table says the level is dark, and goes where the hero goes; the fall frame
// waits for a fall.
#include <gtest/gtest.h>

#include <set>

#include "MenuTestWorld.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"

using namespace menutest;

namespace {

struct DarkLevel : MenuTestWorld {
  DarkLevel() { WriteFile(assets / "data/Levels_JSON.json", ReadSource("data/Levels_JSON.json")); }

  // A part of the camera, or of the darkness when the path starts "Darkness/".
  bool Shown(std::string_view path) {
    engine::GameObject* root = world.FindWithTag("MainCamera");
    if (path.rfind("Darkness/", 0) == 0) {
      root = world.Find("Darkness");
      path.remove_prefix(std::string_view("Darkness/").size());
    }
    engine::Transform* part = root ? root->transform().Find(path) : nullptr;
    auto* sprite = part ? part->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
    return sprite && sprite->IsActiveAndEnabled();
  }
};

TEST_F(DarkLevel, ADarkLevelShowsTheDarknessButNotYetTheFallFrame) {
  world.LoadSceneNow("Level27");
  Frames(90);
  EXPECT_TRUE(Params().GetDark());
  for (const char* part : {"Darkness/Light", "Darkness/CoverLeft", "Darkness/CoverRight", "Darkness/CoverTop", "Darkness/CoverBottom"})
    EXPECT_TRUE(Shown(part)) << part;
  EXPECT_FALSE(Shown("DarkFrame"));
}

TEST_F(DarkLevel, TheLightGoesWhereTheHeroGoes) {
  world.LoadSceneNow("Level27");
  engine::GameObject* light = nullptr;
  for (int frames : {30, 60, 120}) {
    Frames(frames);
    engine::GameObject* hero = world.FindWithTag("Player");
    ASSERT_NE(hero, nullptr);
    light = &world.Find("Darkness")->transform().Find("Light")->gameObject();
    const engine::Vec3 at = light->transform().Position(), want = hero->transform().Position();
    EXPECT_NEAR(at.x, want.x, 1e-4) << "after " << frames;
    EXPECT_NEAR(at.y, want.y, 1e-4) << "after " << frames;
  }
}

// Nothing of the level glows through the dark (lava, enemies in front of the
// ground): only the interface is drawn over it.
TEST_F(DarkLevel, TheDarknessCoversEverythingButTheInterface) {
  world.LoadSceneNow("Level36");
  Frames(30);
  ASSERT_TRUE(world.FindWithTag("Lava"));
  std::set<const engine::Drawable*> dark;
  for (engine::Transform* part : world.Find("Darkness")->transform().Children())
    dark.insert(part->gameObject().GetComponent<engine::SpriteRenderer>());
  const std::vector<const engine::Drawable*> order = world.Render().DrawOrder();
  auto first = std::find_if(order.begin(), order.end(), [&](const engine::Drawable* d) { return dark.count(d) > 0; });
  ASSERT_NE(first, order.end());
  const int interface = world.Settings().SortingLayerIndex("Hud");
  for (auto it = first; it != order.end(); ++it) {
    EXPECT_TRUE(dark.count(*it) || (*it)->Key().sortingLayer >= interface)
        << "a part of the level drawn over the dark, " << (it - order.begin()) << " of " << order.size();
  }
}

TEST_F(DarkLevel, ALightLevelShowsNoDarkness) {
  world.LoadSceneNow("Level02");
  Frames(90);
  EXPECT_FALSE(Params().GetDark());
  EXPECT_FALSE(Shown("Darkness/Light"));
  EXPECT_FALSE(Shown("Darkness/CoverTop"));
  EXPECT_FALSE(Shown("DarkFrame"));
}

}  // namespace
