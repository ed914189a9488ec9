// Bombs and bomb generators: the bomb's own pull, explosions between bombs,
// the generator's rhythm and animation, pause and reset.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/BombGenManager.h"
#include "game/objects/BombManager.h"
#include "HazardTestWorld.h"

using namespace hazardtest;
using game::BombGenManager;
using game::BombManager;

namespace {

struct Bombs : HazardTestWorld {
  static engine::Rigidbody& Body(engine::GameObject& o) { return *o.GetComponent<engine::Rigidbody>(); }
  static bool Intact(engine::GameObject& bomb) {
    auto* light = bomb.transform().Find("Light");
    return bomb.GetComponent<engine::Collider>()->IsEnabled() &&
           bomb.GetComponent<engine::SpriteRenderer>()->IsEnabled() &&
           light->gameObject().GetComponent<engine::SpriteRenderer>()->IsEnabled();
  }
  int Explosions() const { return CountNamed("HazardExplosion"); }
};

struct Generator : Bombs {
  BombGenManager* generator = nullptr;
  void StartWithGenerator(float waitDuration) {
    StartLevel([&] {
      generator = Make("BombGenerator", {0, 10, 0}).GetComponent<BombGenManager>();
      generator->waitDuration = waitDuration;
    });
  }
  const std::string& Animation() const { return generator->gameObject().GetComponent<engine::Animator>()->CurrentState(); }
  // Seconds until the next bomb appears (-1: none within `limit`).
  float UntilDrop(float limit) {
    const int before = Count("Bomb");
    const float from = Now();
    while (Now() - from < limit + 1e-4f) {
      world.Frame();
      if (Count("Bomb") > before) return Now() - from;
    }
    return -1;
  }
};

}  // namespace

// With its own force alone (the template ignores the world's gravity) a bomb
// of mass 1 gains 50 units per second of downward speed each second.
TEST_F(Bombs, FallsUnderItsOwnForce) {
  StartLevel();
  world.Physics().SetGravity({0, -200, 0});  // the hero's running gravity must not reach it
  engine::GameObject& bomb = Make("Bomb", {0, 20, 0});
  world.Frame();  // starts
  const float v0 = Body(bomb).Velocity().y;
  RunFor(1);
  EXPECT_NEAR(Body(bomb).Velocity().y - v0, BombManager::gravity, 1e-2f);
  EXPECT_NEAR(Body(bomb).Velocity().x, 0, 1e-5f);
}

TEST_F(Bombs, TwoBombsThatTouchBothExplode) {
  StartLevel();
  Terrain({0, -1, 0}, {20, 1, 1});
  engine::GameObject& still = Make("Bomb", {0, -0.15f, 0});
  engine::GameObject& falling = Make("Bomb", {0.1f, 3, 0});
  engine::GameObject& apart = Make("Bomb", {6, -0.15f, 0});
  RunFor(0.5f);  // the falling one lands on the other after about a third of a second
  EXPECT_FALSE(Intact(still));
  EXPECT_FALSE(Intact(falling));
  EXPECT_TRUE(Intact(apart));
  EXPECT_EQ(Explosions(), 2);
  // An exploded bomb stays, invisible and intangible, and goes on falling.
  const float y = falling.transform().Position().y;
  RunFor(0.5f);
  EXPECT_LT(falling.transform().Position().y, y - 1);
}

TEST_F(Bombs, ExplodingAgainOnlyMakesAnotherEffect) {
  StartLevel();
  engine::GameObject& bomb = Make("Bomb", {0, 5, 0});
  world.Frame();
  auto& manager = *bomb.GetComponent<BombManager>();
  manager.Explode();
  EXPECT_FALSE(Intact(bomb));
  EXPECT_EQ(world.Find("HazardExplosion")->transform().Position(), bomb.transform().Position());
  manager.Explode();
  EXPECT_EQ(Explosions(), 2);
  EXPECT_FALSE(bomb.IsDestroyed());
}

// Paused in mid-fall for 10 s: frozen in place (kinematic, no pull), then on
// with exactly the velocity it had; the light's blink stands still meanwhile.
TEST_F(Bombs, PausedInMidFallGoesOnWithItsVelocity) {
  StartLevel();
  engine::GameObject& bomb = Make("Bomb", {0, 30, 0});
  RunFor(0.5f);
  Body(bomb).SetVelocity({2, Body(bomb).Velocity().y, 0});
  const engine::Vec3 velocity = Body(bomb).Velocity();
  Pause();
  EXPECT_TRUE(Body(bomb).IsKinematic());
  auto* light = bomb.transform().Find("Light")->gameObject().GetComponent<engine::Animator>();
  EXPECT_EQ(light->Speed(), 0.0f);
  const engine::Vec3 at = bomb.transform().Position();
  RunFor(10);
  EXPECT_EQ(bomb.transform().Position(), at);
  Resume();
  EXPECT_FALSE(Body(bomb).IsKinematic());
  EXPECT_EQ(Body(bomb).Velocity(), velocity);
  EXPECT_EQ(light->Speed(), 1.0f);
}

TEST_F(Bombs, NoBombSurvivesAResetExplodedOrNot) {
  StartLevel();
  Make("Bomb", {0, 5, 0});
  engine::GameObject& exploded = Make("Bomb", {3, 5, 0});
  world.Frame();
  exploded.GetComponent<BombManager>()->Explode();
  gameManager->Reset();
  EXPECT_EQ(Count("Bomb"), 0);
}

TEST_F(Generator, DropsOneFullWaitAfterTheStartThenEveryWaitJustInFront) {
  StartWithGenerator(1.5f);
  EXPECT_EQ(Animation(), "BombGenIdle");
  EXPECT_NEAR(UntilDrop(3), 1.5f, kFrame);
  EXPECT_EQ(Animation(), "BombGenActive");
  engine::GameObject& bomb = *world.FindWithTag("Bomb");
  EXPECT_NEAR(bomb.transform().Position().z, -BombGenManager::dropDepth, 1e-6f);
  EXPECT_EQ(bomb.transform().Rotation(), engine::Quat::Identity());
  RunFor(0.95f);
  EXPECT_EQ(Animation(), "BombGenActive");
  RunFor(0.1f);
  EXPECT_EQ(Animation(), "BombGenIdle") << "open for one second";
  EXPECT_EQ(generator->OpenEndTime(), 0.0f);
  EXPECT_NEAR(UntilDrop(2), 0.45f, kFrame);
}

TEST_F(Generator, WithoutAWaitDropsOnlyWhenShootIsCalled) {
  StartWithGenerator(0);
  RunFor(3);
  EXPECT_EQ(Count("Bomb"), 0);
  generator->Shoot();
  EXPECT_EQ(Count("Bomb"), 1);
  EXPECT_EQ(Animation(), "BombGenActive");
  RunFor(1.05f);
  EXPECT_EQ(Animation(), "BombGenIdle");
  EXPECT_EQ(Count("Bomb"), 1);
  EXPECT_EQ(generator->WaitEndTime(), 0.0f);
}

// Paused for 10 s just after a drop: no drop and no return to idle during the
// pause; both come 10 s later than they would have.
TEST_F(Generator, TenSecondPauseShiftsTheDropAndTheOpenAnimation) {
  StartWithGenerator(2);
  ASSERT_GT(UntilDrop(3), 0);
  RunFor(0.5f);
  const float waitEnd = generator->WaitEndTime();
  const float openEnd = generator->OpenEndTime();
  auto* animator = generator->gameObject().GetComponent<engine::Animator>();
  Pause();
  EXPECT_EQ(animator->Speed(), 0.0f);
  RunFor(10);
  EXPECT_EQ(Count("Bomb"), 1);
  EXPECT_EQ(Animation(), "BombGenActive");
  Resume();
  EXPECT_EQ(animator->Speed(), 1.0f);
  EXPECT_NEAR(generator->WaitEndTime(), waitEnd + 10, 1e-3f);
  EXPECT_NEAR(generator->OpenEndTime(), openEnd + 10, 1e-3f);
  RunFor(0.45f);
  EXPECT_EQ(Animation(), "BombGenActive");
  RunFor(0.1f);
  EXPECT_EQ(Animation(), "BombGenIdle");
  EXPECT_NEAR(UntilDrop(2), 0.95f, kFrame);
}

TEST_F(Generator, ResetStartsTheWaitAgainFromTheReset) {
  StartWithGenerator(2);
  RunFor(1.5f);
  gameManager->Reset();
  EXPECT_NEAR(generator->WaitEndTime(), Now() + 2, 1e-3f);
  EXPECT_NEAR(UntilDrop(3), 2.0f, kFrame);
}
