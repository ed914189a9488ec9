// Fading blocks and breakable walls.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/DestructBlockManager.h"
#include "game/objects/FadeBlockManager.h"
#include "ObjectLevel.h"

using namespace objecttest;

namespace {

bool ColliderOn(const engine::Component& c) { return c.gameObject().GetComponent<engine::Collider>()->IsEnabled(); }

struct Blocks : ObjectLevel, ::testing::Test {
  game::FadeBlockManager* fade = nullptr;
  game::DestructBlockManager* wall = nullptr;
  Blocks() {
    Load("ObjectsPark");
    Start();
    fade = &Named<game::FadeBlockManager>("Crumbly");
    wall = &Named<game::DestructBlockManager>("Wall");
    audio.ClearCalls();
  }
  engine::ParticleSystem& Dust() const { return *fade->gameObject().GetComponentInChildren<engine::ParticleSystem>(); }
  // Frames until the fading block stops carrying; the clock then.
  float GoneTime() {
    EXPECT_TRUE(RunUntil([&] { return !ColliderOn(*fade); }, 1200));
    return Now();
  }
  int HiddenPieces() const {
    int hidden = 0;
    for (engine::Transform* piece : wall->transform().Children())
      hidden += !piece->gameObject().GetComponent<engine::SpriteRenderer>()->IsEnabled();
    return hidden;
  }
};

}  // namespace

TEST_F(Blocks, FadingBlockCarriesUntilSixTenthsOfASecondAfterTheLatestTouch) {
  Frames(1);
  EXPECT_FALSE(Dust().EmissionEnabled());
  fade->Fade();
  const float firstTouch = Now();
  EXPECT_EQ(fade->gameObject().GetComponent<engine::Animator>()->CurrentState(), "FadeBlockFade");
  EXPECT_TRUE(Dust().EmissionEnabled());
  Frames(18);  // 0.3 s
  const float secondTouch = Now();
  fade->Fade();
  EXPECT_NEAR(GoneTime(), secondTouch + 0.6f, 1.5f / 60);
  EXPECT_GT(Now(), firstTouch + 0.85f);
  EXPECT_FALSE(Dust().EmissionEnabled());

  gameManager->Reset();
  EXPECT_TRUE(ColliderOn(*fade));
  EXPECT_EQ(fade->EndAnimTime(), 0);
  EXPECT_EQ(fade->gameObject().GetComponent<engine::Animator>()->CurrentState(), "FadeBlockStill");
}

TEST_F(Blocks, BreakingAWallHidesEveryPieceWithItsDebrisAndOneSoundEveryTime) {
  ASSERT_EQ(wall->transform().Children().size(), 4u);
  wall->Crush();
  EXPECT_FALSE(ColliderOn(*wall));
  EXPECT_EQ(HiddenPieces(), 4);
  EXPECT_EQ(ObjectsNamed("WallDebris").size(), 4u);
  EXPECT_EQ(audio.PlayCount("WallBreak"), 1);
  // A broken wall broken again: nothing left to hide, but the sound and the debris again.
  wall->Crush();
  EXPECT_EQ(ObjectsNamed("WallDebris").size(), 8u);
  EXPECT_EQ(audio.PlayCount("WallBreak"), 2);

  gameManager->Reset();
  EXPECT_TRUE(ColliderOn(*wall));
  EXPECT_EQ(HiddenPieces(), 0);
}

namespace {

// The bridge of fading blocks over a pit, and the breakable wall at x 32 (its face at 31.5).
struct BlockRunLevel : ObjectLevel {
  explicit BlockRunLevel(float heroX = 3) {
    Load("BlockRun");
    if (heroX != 3) hero->transform().SetPosition({heroX, 4, 0});
    Start();
  }
  game::DestructBlockManager& Wall() { return Named<game::DestructBlockManager>("Wall"); }
};

}  // namespace

TEST(BlockRunTest, BridgeCarriesTheRunningHeroThenFallsAway) {
  BlockRunLevel level;
  auto& first = level.Named<game::FadeBlockManager>("Bridge1");
  ASSERT_TRUE(level.RunUntil([&] { return first.EndAnimTime() != 0; }, 300)) << "the hero never touched the bridge";
  const float touched = level.Now();
  ASSERT_TRUE(level.RunUntil([&] { return level.HeroPosition().x > 20; }, 60));
  EXPECT_GT(level.HeroPosition().y, 3.2f);  // crossed on top, did not fall in
  EXPECT_TRUE(level.RunUntil([&] { return !ColliderOn(first); }, 60));
  EXPECT_NEAR(level.Now(), touched + 0.6f, 2.5f / 60);
}

// Each crumbly block is a box of its own. Over their seams (and the seams
// with the stone at both ends of the bridge) the hero keeps his feet and his
// pace, and a tap on any frame over the bridge takes off.
TEST(BlockRunTest, TheHeroRunsOverTheSeamsOfTheBridgeWithoutTripping) {
  BlockRunLevel level;
  ASSERT_TRUE(level.RunUntil([&] { return level.HeroPosition().x > 13; }, 300));
  ASSERT_EQ(level.hero->playerState, State::run);
  const int framesOver = 15;  // from x 13 to 18: the three blocks and a little stone either side
  for (int frame = 0; frame < framesOver; ++frame) {
    const float x = level.HeroPosition().x;
    level.Frames(1);
    EXPECT_EQ(level.hero->playerState, State::run) << "from x " << x;
    EXPECT_NEAR(level.HeroPosition().x - x, game::PlayerManager::runVelocity / 60, 0.01f) << "from x " << x;
  }
}

TEST(BlockRunTest, ATapOnAnyFrameOverTheBridgeJumps) {
  for (int wait = 0; wait < 10; ++wait) {
    BlockRunLevel level;
    ASSERT_TRUE(level.RunUntil([&] { return level.HeroPosition().x > 13.5f; }, 300));
    level.Frames(wait);
    const float x = level.HeroPosition().x;
    level.Tap();
    level.Frames(2);
    EXPECT_EQ(level.hero->playerState, State::jump) << "tap at x " << x;
  }
}

TEST(BlockRunTest, RunningIntoAWallDoesNotBreakIt) {
  BlockRunLevel level(24);
  level.Frames(120);
  EXPECT_TRUE(ColliderOn(level.Wall()));
  EXPECT_LT(level.HeroPosition().x, 31.5f);
  EXPECT_EQ(level.gameManager->score, 0);
  EXPECT_EQ(level.audio.PlayCount("WallBreak"), 0);
}

TEST(BlockRunTest, RollingIntoAWallBreaksItAndScores) {
  BlockRunLevel level(20);
  ASSERT_TRUE(level.RunUntil([&] { return level.hero->playerState == State::run; }, 120));
  level.RunUntil([&] { return level.HeroPosition().x > 24; }, 60);
  level.Tap();   // jump
  level.Tap(3);  // roll, in the air
  ASSERT_TRUE(level.RunUntil([&] { return level.hero->playerState == State::roll; }, 20));
  ASSERT_TRUE(level.RunUntil([&] { return !ColliderOn(level.Wall()); }, 30)) << "hero at " << level.HeroPosition().x;
  EXPECT_EQ(level.gameManager->score, 500);
  EXPECT_EQ(level.audio.PlayCount("WallBreak"), 1);
  level.Frames(30);
  EXPECT_GT(level.HeroPosition().x, 33);  // through where the wall stood
}
