/*
 * Checks a sprite component from its size and transform to what reaches the renderer. Bounds are
 * read straight from the component, with no frame run, while the drawing test runs frames and
 * inspects the calls a recording backend kept, so no pixels are needed. The last test covers when
 * a wrong sprite name is reported.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/DataError.h"
#include "engine/core/GameObject.h"
#include "engine/core/VirtualClock.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RecordingRenderBackend.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"

using namespace engine;

namespace {

// The world is declared last because its services hold pointers to the members above it: they are
// built before it and destroyed after it.
struct RenderSpriteTest : ::testing::Test {
  VirtualClock clock;
  ComponentRegistry registry;
  Resources resources{{NUBBO_TEST_FIXTURES}};
  RecordingRenderBackend backend;
  World world{Services{.clock = &clock, .renderer = &backend, .resources = &resources}, ProjectSettings{}, registry};
};

struct BoundsCase {
  const char* what;
  Vec3 size, scale;
  float degrees;
  // Half the box's size on each axis; z stays 0 whatever the size and scale say, as the quad is
  // flat.
  Vec3 halfExtent;
};

}  // namespace

TEST_F(RenderSpriteTest, BoundsAreTheWorldBoxOfTheTurnedScaledQuad) {
  // Half the diagonal of a unit square, which is how far its corners reach at 45 degrees.
  const float r = 0.70710678f;
  // Scale applies before the turn: size 1 x 2 scaled by (2, 1) is 2 x 2, so a quarter turn leaves
  // half extents of 1 and 1. A negative scale must still give min below max.
  const BoundsCase cases[] = {
      {"plain", {1, 1, 1}, {1, 1, 1}, 0, {0.5f, 0.5f, 0}},
      {"wide, quarter turn", {2, 1, 1}, {1, 1, 1}, 90, {0.5f, 1, 0}},
      {"square, eighth turn", {1, 1, 1}, {1, 1, 1}, 45, {r, r, 0}},
      {"mirrored and stretched", {1, 0.5f, 1}, {-2, 3, 1}, 0, {1, 0.75f, 0}},
      {"scaled, turned backwards", {1, 2, 1}, {2, 1, 1}, -90, {1, 1, 0}},
      {"half turn", {3, 1, 1}, {1, 1, 1}, 180, {1.5f, 0.5f, 0}},
  };
  for (const BoundsCase& c : cases) {
    GameObject& o = world.CreateObject(c.what);
    o.transform().SetPosition({1, 2, 3});
    o.transform().SetLocalScale(c.scale);
    o.transform().SetRotation(Quat::FromZ(c.degrees));
    SpriteRenderer& s = o.AddComponent<SpriteRenderer>();
    s.size = c.size;
    Bounds b = s.Bounds();
    for (auto [got, want] : {std::pair{b.min, Vec3(1, 2, 3) - c.halfExtent}, std::pair{b.max, Vec3(1, 2, 3) + c.halfExtent}}) {
      EXPECT_NEAR(got.x, want.x, 1e-4f) << c.what;
      EXPECT_NEAR(got.y, want.y, 1e-4f) << c.what;
      EXPECT_NEAR(got.z, want.z, 1e-4f) << c.what;
    }
  }
}

TEST_F(RenderSpriteTest, ChildTakesItsParentsScaleAndTurn) {
  GameObject& parent = world.CreateObject("Parent");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetLocalScale({2, 2, 1});
  parent.transform().SetRotation(Quat::FromZ(90));
  GameObject& child = world.CreateObject("Child", &parent.transform());
  // Scaled to 2 and turned to (0, 2), this puts the child's centre at (10, 2).
  child.transform().SetLocalPosition({1, 0, 0});  // two units along the parent's turned x: up
  SpriteRenderer& s = child.AddComponent<SpriteRenderer>();
  s.size = {1, 0.5f, 1};  // 2 x 1 after scaling, upright after the turn
  Bounds b = s.Bounds();
  EXPECT_NEAR(b.min.x, 9.5f, 1e-4f);
  EXPECT_NEAR(b.max.x, 10.5f, 1e-4f);
  EXPECT_NEAR(b.min.y, 1.0f, 1e-4f);
  EXPECT_NEAR(b.max.y, 3.0f, 1e-4f);
}

TEST_F(RenderSpriteTest, DrawsWithTheObjectsPoseFlipsAndTint) {
  world.CreateObject("Cam").AddComponent<Camera>();
  GameObject& o = world.CreateObject("Hero");
  o.transform().SetPosition({2, 3, 1});
  o.transform().SetLocalScale({-1, 2, 1});  // turned to face left
  o.transform().SetRotation(Quat::FromZ(30));
  SpriteRenderer& s = o.AddComponent<SpriteRenderer>();
  s.SetSprite("test/Quadrants");
  s.size = {1.5f, 1, 1};
  s.flipY = true;
  s.SetColor({1, 0.5f, 0.25f, 0.75f});
  world.Frame();
  // The only sprite in the world, so the last recorded call is its own.
  const auto& d = backend.Calls().back();
  ASSERT_EQ(d.kind, RecordingRenderBackend::Kind::Sprite);
  EXPECT_EQ(d.name, "test/Quadrants");
  EXPECT_EQ(d.position, Vec3(2, 3, 1));
  // Mirroring travels as the sign of the size: 1.5 times scale -1 here, and 1 times scale 2,
  // negated by flipY, for the height.
  EXPECT_FLOAT_EQ(d.width, -1.5f);
  EXPECT_FLOAT_EQ(d.height, -2.0f);
  EXPECT_NEAR(d.rotationDegrees, 30, 1e-3f);
  EXPECT_EQ(d.color, (Color{1, 0.5f, 0.25f, 0.75f}));

  // Hidden by its enabled flag.
  s.SetEnabled(false);
  world.Frame();
  // The list must hold only the latest frame's sprites, or the first frame's draw would still show
  // up.
  EXPECT_TRUE(backend.SpritesThisFrame().empty());
}

// An awake object rejects a bad name inside SetSprite, and the message must carry the name, the
// file looked for and the object. A dormant one accepts it until WakeTree.
TEST_F(RenderSpriteTest, MissingSpriteIsADataErrorNamingIt) {
  GameObject& o = world.CreateObject("Hero");
  SpriteRenderer& s = o.AddComponent<SpriteRenderer>();
  try {
    s.SetSprite("nope/Missing");
    FAIL() << "no error";
  } catch (const DataError& e) {
    std::string what = e.what();
    EXPECT_NE(what.find("\"nope/Missing\""), std::string::npos) << what;
    EXPECT_NE(what.find("sprites/nope/Missing.svg"), std::string::npos) << what;
    EXPECT_NE(what.find("Hero"), std::string::npos) << what;
  }
  // A sprite set by data is checked when the object wakes.
  GameObject& loaded = world.CreateDormantObject("Loaded");
  SpriteRenderer& fromData = loaded.AddComponent<SpriteRenderer>();
  // Must not throw here: the call stands outside any expectation, so an early error would fail the
  // test.
  fromData.SetSprite("nope/Other");
  EXPECT_THROW(world.WakeTree(loaded), DataError);
  // The component whose earlier call threw still takes a valid name.
  EXPECT_NO_THROW(s.SetSprite("test/Quadrants"));
}
