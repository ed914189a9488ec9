// The map conventions on tests/fixtures/levels/LookSample.tmj: every terrain
// shape of the shared tileset and a row of each world's decoration, over the
// game's level base scene.
#include <gtest/gtest.h>

#include "../objects/ObjectLevel.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TerrainRenderer.h"
#include "game/camera/FollowPlayer.h"

namespace {

struct LookSample : ::testing::Test, objecttest::ObjectLevel {
  LookSample() {
    Load("LookSample");
    Frames(3);  // past the first physics step
  }
  // Where a ray straight down (or up) from (x, y) first meets the terrain.
  float GroundBelow(float x, float y, float direction = -1) {
    engine::RaycastHit hit;
    const std::uint32_t terrain = world.Physics().LayerMask({"Terrain"});
    if (!world.Physics().Raycast({x, y, 0}, {0, direction, 0}, 30, terrain, hit)) return -100;
    return hit.point.y;
  }
};

}  // namespace

TEST_F(LookSample, TheGroundCollidesWhereItIsDrawn) {
  struct Probe {
    const char* what;
    float x, from, want;
  };
  // The map is 20 rows high: a cell in row r (from the top) spans y = 19 - r .. 20 - r.
  const Probe probes[] = {
      {"flat ground", 5.5f, 12, 4},
      {"45 degrees up, first piece", 22.5f, 12, 7.5f},
      {"45 degrees up, last piece", 24.5f, 12, 9.5f},
      {"the top between two slopes", 26.5f, 12, 11},
      {"45 degrees down, first piece", 28.5f, 12, 9.5f},
      {"45 degrees down, last piece", 30.5f, 12, 7.5f},
      {"gentle up, low half", 35.5f, 11, 6.25f},
      {"gentle up, high half", 36.5f, 11, 6.75f},
      {"gentle up, third step", 40.5f, 11, 8.75f},
      {"gentle top", 41.5f, 12, 9},
      {"gentle down, high half", 43.5f, 12, 8.75f},
      {"gentle down, last low half", 48.5f, 12, 6.25f},
      {"a ledge's top", 12.5f, 12, 8},
      {"a ledge's underside, from below", 12.5f, 4.5f, 8 - 1.0f / 3},
  };
  for (const Probe& p : probes) {
    const float direction = p.from < p.want ? 1.0f : -1.0f;
    EXPECT_NEAR(GroundBelow(p.x, p.from, direction), p.want, 0.02f) << p.what;
  }
}

TEST_F(LookSample, DecorationIsPicturesThatNeverCollide) {
  std::vector<engine::GameObject*> decoration = ObjectsNamed("Decoration");
  std::erase_if(decoration, [](engine::GameObject* d) { return !d->GetComponent<engine::SpriteRenderer>(); });  // the layer
  ASSERT_EQ(decoration.size(), 15u);
  for (engine::GameObject* d : decoration) {
    auto* sprite = d->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Sprite().rfind("decoration/", 0), 0u) << sprite->Sprite();
    EXPECT_EQ(sprite->SortingLayer(), "Background");
    EXPECT_EQ(d->GetComponent<engine::Collider>(), nullptr);
  }
  // The candy tree: 2 x 3 tiles standing with its bottom-left corner on (27, 20 - 9).
  auto tree = std::find_if(decoration.begin(), decoration.end(), [](engine::GameObject* d) {
    return d->GetComponent<engine::SpriteRenderer>()->Sprite() == "decoration/CandyTree";
  });
  ASSERT_NE(tree, decoration.end());
  EXPECT_EQ((*tree)->transform().Position(), engine::Vec3(28, 12.5f, 0));
  EXPECT_EQ((*tree)->GetComponent<engine::SpriteRenderer>()->size, engine::Vec3(2, 3, 0));
}

TEST_F(LookSample, TheTerrainLayerIsDrawnAsOneGroundInChunks) {
  auto* ground = world.Find("Terrain")->GetComponent<engine::TerrainRenderer>();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->Grid().Width(), 60);
  EXPECT_EQ(ground->Grid().At(22, 12), engine::TerrainCell::SlopeUpRight);
  EXPECT_EQ(ground->Grid().At(40, 11), engine::TerrainCell::GentleUpRightHigh);
  EXPECT_EQ(ground->Grid().At(11, 12), engine::TerrainCell::Ledge);
  // 60 x 20 cells in chunks of 8: 8 x 3, less the sky-only chunks at the top.
  EXPECT_LT(ground->Chunks().size(), 24u);
  EXPECT_GE(ground->Chunks().size(), 16u);
}

namespace {

struct WorldCase {
  int level;
  const char* candyBar;
  const char* fill;
  const char* fog;
  const char* deep;
};

}  // namespace

TEST(WorldLook, EachLevelWearsItsWorldsLook) {
  const WorldCase cases[] = {
      {1, "objects/CandyBar", "#c98b4f", "ui/Fog", "#3b2417"},
      {20, "objects/CandyBar2", "#4a5568", "ui/Fog", "#1f2430"},
      {45, "objects/CandyBar3", "#5b3a29", "ui/Fog3", "#120a10"},  // a white veil turned the lava pale pink
      {50, "objects/CandyBar4", "#d6d2e8", "ui/Fog4", "#1d1236"},  // and hid the pale stone's edges
  };
  for (const WorldCase& c : cases) {
    objecttest::ObjectLevel level;
    level.Load("LookSample", c.level);
    level.Frames(2);
    engine::GameObject* candy = level.world.FindWithTag("CandyBar");
    ASSERT_NE(candy, nullptr);
    EXPECT_EQ(candy->GetComponent<engine::SpriteRenderer>()->Sprite(), c.candyBar) << "level " << c.level;
    engine::Color fill;
    ASSERT_TRUE(engine::Color::FromHex(c.fill, fill));
    EXPECT_EQ(level.world.Find("Terrain")->GetComponent<engine::TerrainRenderer>()->Style().fill, fill) << "level " << c.level;
    EXPECT_EQ(level.ObjectsNamed("Backdrop").size(), 3u) << "level " << c.level;
    engine::GameObject* fog = level.world.FindWithTag("Fog");
    ASSERT_NE(fog, nullptr);
    EXPECT_EQ(fog->GetComponent<engine::SpriteRenderer>()->Sprite(), c.fog) << "level " << c.level;
    // Under the map a tall view shows the world's depth (not the sky where the
    // backdrop ends down a pit, nor what the map keeps out of sight there):
    // from the lowest a wide view shows to past the lowest a tall view goes.
    const std::vector<engine::GameObject*> deep = level.ObjectsNamed("Deep");
    ASSERT_EQ(deep.size(), 1u) << "level " << c.level;
    const auto* picture = deep[0]->GetComponent<engine::SpriteRenderer>();
    engine::Color tint;
    ASSERT_TRUE(engine::Color::FromHex(c.deep, tint));
    EXPECT_EQ(picture->GetColor(), tint) << "level " << c.level;
    const engine::Vec3 centre = deep[0]->transform().Position();
    const float bottom = level.world.Find("Terrain")->transform().Position().y;
    EXPECT_LE(centre.y + picture->size.y / 2, bottom) << "level " << c.level;
    EXPECT_LE(centre.y - picture->size.y / 2, bottom - game::FollowPlayer::kTallBelowMap - 2) << "level " << c.level;
  }
}

TEST_F(LookSample, EachTeleportPairHasItsOwnColour) {
  std::vector<engine::GameObject*> teleports = world.FindGameObjectsWithTag("Teleport");
  ASSERT_EQ(teleports.size(), 4u);
  auto sprite = [](engine::GameObject* o) { return o->GetComponent<engine::SpriteRenderer>()->Sprite(); };
  EXPECT_EQ(sprite(teleports[0]), "objects/Teleport1");
  EXPECT_EQ(sprite(teleports[1]), "objects/Teleport1");
  EXPECT_EQ(sprite(teleports[2]), "objects/Teleport2");
  EXPECT_EQ(sprite(teleports[3]), "objects/Teleport2");
}
