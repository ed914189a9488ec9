#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "SceneTestSupport.h"
#include "engine/scene/JsonFieldWriter.h"

using namespace scene_test;

namespace {

// levels/Level01.tmj, 8 x 5 tiles of 16 pixels, in the layers "Terrain" and "Back" alike (rows
// from the top, G ground, d grass decoration, F ground flipped horizontally, R ground turned 90
// degrees clockwise in Tiled):
//   ........
//   ...d....
//   GG....GG
//   GG..GGGG
//   FRGGGGGG
// Objects: teleports "Entry" (rectangle at 16,16 size 16) and "Exit" (point at 96,32) linked to each
// other; a tile object of the embedded "props" tileset whose tile class is Saw (bottom-left 64,48);
// "Turned", a hidden 32 x 16 Saw rectangle at 0,0 rotated 90 degrees clockwise.
struct Level01 : SceneFixture {
  Level01() { world.LoadSceneNow("Level01"); }
};

std::tuple<float, float, float, float> Box(GameObject& o) {
  auto* c = o.GetComponent<StandInBoxCollider>();
  Vec3 p = o.transform().Position();
  return {p.x, p.y, c->size.x, c->size.y};
}

}  // namespace

TEST_F(Level01, TerrainBecomesMergedStaticBoxes) {
  std::vector<GameObject*> terrain = world.FindGameObjectsWithTag("Terrain");
  ASSERT_EQ(terrain.size(), 4u);
  std::vector<std::tuple<float, float, float, float>> boxes;  // centre x, y and size w, h
  for (GameObject* o : terrain) {
    EXPECT_EQ(o->Layer(), world.Settings().LayerIndex("Terrain"));
    EXPECT_EQ(o->GetComponent<StandInBoxCollider>()->center, Vec3(0, 0, 0));
    EXPECT_EQ(o->GetComponent<StandInBoxCollider>()->size.z, 1);
    boxes.push_back(Box(*o));
  }
  std::vector<std::tuple<float, float, float, float>> want{
      {1, 1.5f, 2, 3}, {7, 1.5f, 2, 3}, {5, 1, 2, 2}, {3, 0.5f, 2, 1}};
  EXPECT_EQ(boxes, want);
}

TEST_F(Level01, TheGroundIsOneTerrainDrawingAndOtherTerrainTilesStayPictures) {
  GameObject& layer = Named("Terrain");
  auto* ground = layer.GetComponent<StandInTerrainRenderer>();
  ASSERT_NE(ground, nullptr);
  EXPECT_EQ(ground->width, 8);
  EXPECT_EQ(ground->height, 5);
  EXPECT_EQ(ground->cells, std::string(16, '.') + "##....##" "##..####" "########");
  EXPECT_EQ(ground->sortingLayer, "Background");  // the layer's own property
  ASSERT_EQ(layer.transform().ChildCount(), 1);  // the grass
  auto* grass = layer.transform().GetChild(0)->gameObject().GetComponent<StandInSpriteRenderer>();
  EXPECT_EQ(grass->sprite, "terrain/grass");
  EXPECT_EQ(layer.transform().GetChild(0)->Position(), Vec3(3.5f, 3.5f, 0));
}

TEST_F(Level01, TilesAreDrawnWithSpritesFlipsAndLayerFields) {
  GameObject& layer = Named("Back");
  ASSERT_EQ(layer.transform().ChildCount(), 19);  // 18 ground tiles and the grass decoration
  GameObject* flipped = nullptr;
  GameObject* turned = nullptr;
  GameObject* grass = nullptr;
  for (Transform* t : layer.transform().Children()) {
    auto* sprite = t->gameObject().GetComponent<StandInSpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->sortingLayer, "Background");  // the layer's own property
    EXPECT_EQ(sprite->size, Vec3(1, 1, 0));
    EXPECT_FALSE(sprite->flipY);
    if (sprite->flipX) flipped = &t->gameObject();
    if (t->LocalRotation() != Quat::Identity()) turned = &t->gameObject();
    if (sprite->sprite == "terrain/grass") grass = &t->gameObject();
  }
  ASSERT_NE(flipped, nullptr);
  EXPECT_EQ(flipped->transform().Position(), Vec3(0.5f, 0.5f, 0));
  EXPECT_EQ(flipped->GetComponent<StandInSpriteRenderer>()->sprite, "terrain/ground");
  // Tiled's diagonal-plus-horizontal flip is a quarter turn clockwise, without a mirror.
  ASSERT_NE(turned, nullptr);
  EXPECT_EQ(turned->transform().Position(), Vec3(1.5f, 0.5f, 0));
  EXPECT_NEAR(turned->transform().LocalRotation().ZDegrees(), -90, 1e-3);
  ASSERT_NE(grass, nullptr);
  EXPECT_EQ(grass->transform().Position(), Vec3(3.5f, 3.5f, 0));
}

TEST_F(Level01, ObjectsArePlacedPrefabsWithFieldsAndLinks) {
  // The base scene named by the map comes first.
  EXPECT_EQ(world.AllObjects().front(), world.FindWithTag("MainCamera"));

  GameObject& entry = Named("Entry");
  GameObject& exit = Named("Exit");
  EXPECT_EQ(entry.tag, "Teleport");
  EXPECT_EQ(entry.transform().Position(), Vec3(1.5f, 3.5f, 0));  // a rectangle's centre
  EXPECT_EQ(exit.transform().Position(), Vec3(6, 3, 0));         // a point
  EXPECT_EQ(entry.GetComponent<Linker>()->linkedTeleport, &exit);
  EXPECT_EQ(exit.GetComponent<Linker>()->linkedTeleport, &entry);

  // The tile object's class comes from its tile; it stands on its bottom-left corner.
  GameObject& saw = Named("Saw");
  EXPECT_EQ(saw.transform().Position(), Vec3(4.5f, 2.5f, 2));  // depth from the prefab
  Probe& probe = *saw.GetComponent<Probe>();
  EXPECT_EQ(probe.speed, 3.5f);                 // "Probe.speed"
  EXPECT_EQ(probe.label, "fast");               // plain "label": the first component that has it
  EXPECT_EQ(probe.offset, Vec3(2, 1, 0));       // a JSON text for a vector
  EXPECT_EQ(probe.target, &entry);              // an object property
  EXPECT_EQ(saw.transform().Find("Blade")->gameObject().GetComponent<StandInSpriteRenderer>()->sprite, "props/saw");

  // Rotated about its top-left corner, clockwise in Tiled, so -90 degrees about z here; hidden.
  GameObject& turned = Named("Turned");
  EXPECT_NEAR(turned.transform().Position().x, -0.5f, 1e-5);
  EXPECT_NEAR(turned.transform().Position().y, 4, 1e-5);
  EXPECT_NEAR(turned.transform().LocalRotation().ZDegrees(), -90, 1e-3);
  EXPECT_FALSE(turned.ActiveSelf());
  EXPECT_EQ(world.FindGameObjectsWithTag("Saw").size(), 1u);
}

TEST(TiledMapWithEngineComponents, TerrainAndTilesUseTheRegisteredEngineTypes) {
  testsupport::EngineStack stack(SceneOptions({FixtureRoot()}, [](ComponentRegistry& registry) {
    RegisterEngineComponents(registry);
    registry.Register<Probe>("Probe");
    registry.Register<Linker>("Linker");
  }));
  World& world = stack.world;
  world.LoadSceneNow("Level01");
  for (int i = 0; i < 3; ++i) world.Frame();

  std::vector<GameObject*> terrain = world.FindGameObjectsWithTag("Terrain");
  ASSERT_EQ(terrain.size(), 4u);
  for (GameObject* o : terrain) {
    ASSERT_EQ(o->Components().size(), 1u);
    nlohmann::json fields = JsonFieldWriter::Write(*o->Components()[0]);
    EXPECT_EQ(o->Components()[0]->TypeName(), "BoxCollider");
    EXPECT_EQ(fields["size"][2], 1.0);
  }
  GameObject* tiles = world.Find("Back");
  ASSERT_NE(tiles, nullptr);
  ASSERT_EQ(tiles->transform().ChildCount(), 19);
  nlohmann::json sprite = JsonFieldWriter::Write(*tiles->transform().GetChild(0)->gameObject().Components()[0]);
  EXPECT_EQ(sprite["sprite"], "terrain/grass");  // the first tile, row 1
  EXPECT_EQ(sprite["sortingLayer"], "Background");
}
