// Dark levels: the darkness around the hero's light shows only where the level
// table says the level is dark; the fall frame waits for a fall.
#include <gtest/gtest.h>

#include "MenuTestWorld.h"
#include "engine/render/SpriteRenderer.h"

using namespace menutest;

namespace {

struct DarkLevel : MenuTestWorld {
  DarkLevel() { WriteFile(assets / "data/Levels_JSON.json", ReadSource("data/Levels_JSON.json")); }

  bool Shown(std::string_view path) {
    engine::GameObject* camera = world.FindWithTag("MainCamera");
    engine::Transform* part = camera ? camera->transform().Find(path) : nullptr;
    auto* sprite = part ? part->gameObject().GetComponent<engine::SpriteRenderer>() : nullptr;
    return sprite && sprite->IsActiveAndEnabled();
  }
};

TEST_F(DarkLevel, ADarkLevelShowsTheDarknessButNotYetTheFallFrame) {
  world.LoadSceneNow("Level27");
  Frames(90);
  EXPECT_TRUE(Params().GetDark());
  EXPECT_TRUE(Shown("Darkness/Shade"));
  EXPECT_FALSE(Shown("DarkFrame"));
}

TEST_F(DarkLevel, ALightLevelShowsNoDarkness) {
  world.LoadSceneNow("Level02");
  Frames(90);
  EXPECT_FALSE(Params().GetDark());
  EXPECT_FALSE(Shown("Darkness/Shade"));
  EXPECT_FALSE(Shown("DarkFrame"));
}

}  // namespace
