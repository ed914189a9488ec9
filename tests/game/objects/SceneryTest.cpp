// Scenery helpers: sprite grids, effect placement and the two self-removing helpers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/DestroyAfterTime.h"
#include "game/camera/ParticleAutoDestroy.h"
#include "game/camera/ParticleManager.h"
#include "game/camera/RepeatSprite.h"
#include "HazardTestWorld.h"

using namespace hazardtest;
using game::RepeatSprite;

namespace {

// Exercises scenery components that copy a sprite into a grid, place effects, or remove their own
// object. Grid tests build a block with Repeated() and measure its children through GridOf(). The
// removal tests hold object references that turn false once the object is gone, and check them
// shortly before and after the expected moment.
struct Scenery : HazardTestWorld {
  // An object showing a 1 x 1 sprite stretched by `scale`, with a RepeatSprite,
  // made as a scene load makes it (fields first, then awake).
  engine::GameObject& Repeated(engine::Vec3 scale, float gridX, float gridY, float margin) {
    // Created dormant so that adding components does not yet start them; RepeatSprite must see its
    // grid and margin when it wakes.
    engine::GameObject& o = world.CreateDormantObject("Block");
    o.transform().SetPosition({20, 10, 1});
    o.transform().SetLocalScale(scale);
    auto& renderer = o.AddComponent<engine::SpriteRenderer>();
    renderer.SetSprite("hazards/SawCap");
    renderer.SetSortingLayer("Terrain");
    auto& repeat = o.AddComponent<RepeatSprite>();
    repeat.gridX = gridX;
    repeat.gridY = gridY;
    repeat.margin = margin;
    // Waking builds the copies at once, so callers can inspect the children without running a
    // frame.
    world.WakeTree(o);
    return o;
  }
  struct Grid {
    std::vector<float> xs, ys;  // distinct offsets from the object, in order
    engine::Vec3 scale;         // world scale of the copies
    int count = 0;
  };
  static Grid GridOf(engine::GameObject& o) {
    Grid g;
    for (engine::Transform* child : o.transform().Children()) {
      const engine::Vec3 offset = child->Position() - o.transform().Position();
      // Copies in the same column share an x offset, so it is kept once; the small tolerance
      // absorbs float rounding.
      if (std::none_of(g.xs.begin(), g.xs.end(), [&](float x) { return std::abs(x - offset.x) < 1e-4f; }))
        g.xs.push_back(offset.x);
      if (std::none_of(g.ys.begin(), g.ys.end(), [&](float y) { return std::abs(y - offset.y) < 1e-4f; }))
        g.ys.push_back(offset.y);
      // Overwritten by each child, so the last copy's scale is the one reported.
      g.scale = child->LossyScale();
      // Counts every child, duplicates included, so two copies on one cell show up as a count
      // above columns times rows.
      ++g.count;
    }
    return g;
  }
};

}  // namespace

TEST_F(Scenery, RepeatSpriteGrids) {
  struct Case {
    engine::Vec3 scale;
    float gridX, gridY, margin;
    int columns, rows;
    float stepX, stepY;
    engine::Vec3 copyScale;
  };
  // A grid number above 0 fixes how many copies share that side: width 10 with gridX 4 gives 10 /
  // 4 = 2.5 units each. With 0 the side is divided by the margin and rounded, so 10 with margin 2
  // gives 5 unscaled copies.
  const Case cases[] = {
      {{10, 1, 1}, 4, 0, 1, 4, 1, 2.5f, 1, {2.5f, 1, 1}},  // four columns of 2.5-unit copies
      {{10, 1, 1}, 0, 0, 1, 10, 1, 1, 1, {1, 1, 1}},       // the natural width: ten unscaled copies
      {{10, 1, 1}, 0, 0, 2, 5, 1, 2, 2, {1, 1, 1}},        // margin 2: a cell's gap, half as many
      {{3, 2, 1}, 0, 4, 1, 3, 4, 1, 0.5f, {1, 0.5f, 1}},   // rows of half height
      {{2.5f, 1, 1}, 0, 0, 1, 2, 1, 1, 1, {1, 1, 1}},      // 2.5 rounds to 2
      {{3.5f, 1, 1}, 0, 0, 1, 4, 1, 1, 1, {1, 1, 1}},      // 3.5 rounds to 4
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale.x << "x" << c.scale.y << " grid " << c.gridX << ","
                                    << c.gridY << " margin " << c.margin);
    engine::GameObject& o = Repeated(c.scale, c.gridX, c.gridY, c.margin);
    const Grid g = GridOf(o);
    EXPECT_EQ(g.count, c.columns * c.rows);
    ASSERT_EQ(int(g.xs.size()), c.columns);
    ASSERT_EQ(int(g.ys.size()), c.rows);
    // The first copy sits on the object and the rest run towards negative x, so the first case
    // gives 0, -2.5, -5 and -7.5. Rows run downwards in the same way.
    for (int i = 0; i < c.columns; ++i) EXPECT_NEAR(g.xs[size_t(i)], -float(i) * c.stepX, 1e-4f);
    for (int i = 0; i < c.rows; ++i) EXPECT_NEAR(g.ys[size_t(i)], -float(i) * c.stepY, 1e-4f);
    EXPECT_NEAR(g.scale.x, c.copyScale.x, 1e-5f);
    EXPECT_NEAR(g.scale.y, c.copyScale.y, 1e-5f);
    EXPECT_FALSE(o.GetComponent<engine::SpriteRenderer>()->IsEnabled());
    auto* copy = o.transform().GetChild(0)->gameObject().GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(copy->Sprite(), "hazards/SawCap");
    EXPECT_EQ(copy->SortingLayer(), "Terrain");
  }
}

TEST_F(Scenery, RepeatSpriteWithNothingToFillHidesTheSpriteAndMakesNoCopies) {
  // A side of 0.5 rounds to 0 copies, and 0 times the 3 along the other side is still none,
  // whichever side is short.
  for (engine::Vec3 scale : {engine::Vec3{0.5f, 3, 1}, engine::Vec3{3, 0.5f, 1}}) {
    engine::GameObject& o = Repeated(scale, 0, 0, 1);
    EXPECT_EQ(o.transform().ChildCount(), 0);
    EXPECT_FALSE(o.GetComponent<engine::SpriteRenderer>()->IsEnabled());
  }
}

TEST_F(Scenery, RepeatSpriteNeedsAPositiveMargin) {
  // The error comes while the object wakes inside Repeated(), so that call itself has to be
  // wrapped.
  EXPECT_THAT(gametest::DataErrorOf([&] { Repeated({4, 1, 1}, 0, 0, 0); }), ::testing::HasSubstr("margin"));
}

TEST_F(Scenery, RoundsHalvesToTheEvenNeighbour) {
  EXPECT_EQ(RepeatSprite::RoundHalfEven(0.5f), 0);
  // 1.5 and 2.5 both give 2, unlike the usual rounding of halves away from zero.
  EXPECT_EQ(RepeatSprite::RoundHalfEven(1.5f), 2);
  EXPECT_EQ(RepeatSprite::RoundHalfEven(2.5f), 2);
  EXPECT_EQ(RepeatSprite::RoundHalfEven(2.51f), 3);
  EXPECT_EQ(RepeatSprite::RoundHalfEven(7.49f), 7);
}

TEST_F(Scenery, ParticleManagerPlacesItsEffectsInOrderUnparented) {
  engine::GameObject& o = world.CreateObject("Effects");
  o.transform().SetPosition({3, 4, 0});
  // Turned by 30 degrees so that the unrotated effects below prove the object's rotation is not
  // passed on.
  o.transform().SetRotation(engine::Quat::FromZ(30));
  o.AddComponent<game::ParticleManager>().particleItem = {"SawShatter", "HazardExplosion"};
  world.Frame();
  engine::GameObject* shatter = world.Find("SawShatter");
  engine::GameObject* blast = world.Find("HazardExplosion");
  ASSERT_TRUE(shatter && blast);
  auto all = world.AllObjects();
  // The effects must appear in the world's list in the order they were named.
  EXPECT_LT(std::find(all.begin(), all.end(), shatter), std::find(all.begin(), all.end(), blast));
  for (engine::GameObject* e : {shatter, blast}) {
    EXPECT_EQ(e->transform().Position(), (engine::Vec3{3, 4, 0}));
    EXPECT_EQ(e->transform().Rotation(), engine::Quat::Identity());
    EXPECT_EQ(e->transform().Parent(), nullptr);
  }
}

TEST_F(Scenery, ParticleAutoDestroyRemovesAPlayedOutEffectOnly) {
  // Varies one condition at a time: the flag switched off, or no particle system to wait for, must
  // each keep the object.
  auto make = [&](bool autoDestroy, bool particles) {
    engine::GameObject& o = world.CreateDormantObject("Effect");
    if (particles) {
      auto& p = o.AddComponent<engine::ParticleSystem>();
      p.duration = 0.5f;
      p.startLifetime = 0.25f;
    }
    o.AddComponent<game::ParticleAutoDestroy>().autoDestroy = autoDestroy;
    world.WakeTree(o);
    return engine::ObjectRef(&o);
  };
  engine::ObjectRef played = make(true, true), kept = make(false, true), bare = make(true, false);
  world.Frame();  // they start
  // Duration 0.5 plus lifetime 0.25 ends at 0.75 s, so the effect is still there at 0.7 and gone
  // by 0.8.
  RunFor(0.7f);
  EXPECT_TRUE(played);
  RunFor(0.1f);
  EXPECT_FALSE(played) << "gone after duration + start lifetime";
  EXPECT_TRUE(kept);
  EXPECT_TRUE(bare);
}

TEST_F(Scenery, DestroyAfterTimeRemovesItsObjectOnceItsTimeIsUp) {
  auto make = [&](float seconds) {
    engine::GameObject& o = world.CreateObject("Timed");
    o.AddComponent<game::DestroyAfterTime>().destroyTime = seconds;
    return engine::ObjectRef(&o);
  };
  engine::ObjectRef now = make(0), later = make(1);
  world.Frame();
  EXPECT_FALSE(now) << "no time: gone in its first frame";
  // The 1 s object is checked at about 0.95 s and again at about 1.05 s, on either side of its
  // time.
  RunFor(0.95f);
  EXPECT_TRUE(later);
  RunFor(0.1f);
  EXPECT_FALSE(later);
}
