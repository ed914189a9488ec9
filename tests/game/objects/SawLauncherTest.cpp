// Saw launchers and the saws they fire: the rhythm, the range rule, aimed
// shots, the flying saw's idle window and its end in terrain, boss links,
// pause and reset.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "game/enemies/Boss01Manager.h"
#include "game/objects/LaunchedSawManager.h"
#include "game/objects/SawCapManager.h"
#include "HazardTestWorld.h"

using namespace hazardtest;
using game::Base;
using game::LaunchedSawManager;
using game::SawCapManager;

namespace {

struct SawLauncher : HazardTestWorld {
  SawCapManager* cap = nullptr;

  void StartWithCap(float waitDuration, float minDistance = 0, engine::Vec3 heroAt = {-100, 0, 0},
                    engine::Quat rotation = {}) {
    StartLevel(
        [&] {
          cap = Make("SawCap", {0, 0, 0}, rotation).GetComponent<SawCapManager>();
          cap->waitDuration = waitDuration;
          cap->minDistance = minDistance;
          cap->launchVelocity = 5;
          cap->direction = Base::Direction::right;
        },
        heroAt);
  }
  // Seconds of frames until the first saw appears (-1: none within `limit`).
  float UntilShot(float limit) {
    const int before = Count("LaunchedSaw");
    const float from = Now();
    while (Now() - from < limit + 1e-4f) {
      world.Frame();
      if (Count("LaunchedSaw") > before) return Now() - from;
    }
    return -1;
  }
  engine::GameObject* LastSaw() const {
    auto saws = world.FindGameObjectsWithTag("LaunchedSaw");
    return saws.empty() ? nullptr : saws.back();
  }
  static engine::Rigidbody& Body(engine::GameObject& o) { return *o.GetComponent<engine::Rigidbody>(); }
};

}  // namespace

TEST_F(SawLauncher, FiresOneFullWaitAfterTheStartThenEveryWait) {
  StartWithCap(1.5f);
  EXPECT_EQ(cap->WaitEndTime(), 1.5f);
  EXPECT_NEAR(UntilShot(3), 1.5f, kFrame);
  EXPECT_NEAR(UntilShot(3), 1.5f, kFrame);
  EXPECT_EQ(Count("LaunchedSaw"), 2);
  EXPECT_EQ(audio.PlayCount("SawThrow"), 2);
  // Made half a unit behind the cap, unturned, flying along `direction`.
  engine::GameObject* saw = LastSaw();
  ASSERT_NE(saw, nullptr);
  EXPECT_EQ(saw->transform().Rotation(), engine::Quat::Identity());
  EXPECT_NEAR(saw->transform().Position().z, 0.5f, 1e-6f);
  EXPECT_EQ(Body(*saw).Velocity(), (engine::Vec3{5, 0, 0}));
  EXPECT_EQ(Body(*saw).AngularVelocity(), (engine::Vec3{0, 0, LaunchedSawManager::angularVelocity}));
}

TEST_F(SawLauncher, NoWaitNeverFiresAndResetAndFixTimesLeaveItsDeadlines) {
  StartWithCap(0);
  cap->rotateWaitEndTime = 7;
  RunFor(3);
  EXPECT_EQ(Count("LaunchedSaw"), 0);
  cap->FixTimes(10);
  cap->Reset();
  EXPECT_EQ(cap->WaitEndTime(), 0.0f);
  EXPECT_EQ(cap->rotateWaitEndTime, 7.0f);
}

// Out of range the deadline stays passed, so the hero stepping into range is
// shot at in that very frame; then the cap waits a full wait again.
TEST_F(SawLauncher, RangeRuleFiresTheMomentTheHeroComesNear) {
  StartWithCap(1, 4, {10, 0, 0});
  RunFor(5);
  EXPECT_EQ(Count("LaunchedSaw"), 0);
  hero->transform().SetPosition({4, 0, 0});  // exactly at the range counts as near
  world.Frame();
  EXPECT_EQ(Count("LaunchedSaw"), 1);
  EXPECT_NEAR(UntilShot(2), 1.0f, kFrame);
}

TEST_F(SawLauncher, RangeZeroFiresWhereverTheHeroIs) {
  StartWithCap(1, 0, {1000, 0, 0});
  EXPECT_NEAR(UntilShot(2), 1.0f, kFrame);
}

TEST_F(SawLauncher, AimedShotsFlyAlongTheCapsRotationOtherwiseItIsIgnored) {
  StartWithCap(1, 0, {-100, 0, 0}, engine::Quat::FromZ(90));
  cap->direction = Base::Direction::left;
  RunFor(1.1f);
  ASSERT_EQ(Count("LaunchedSaw"), 1);
  EXPECT_EQ(Body(*LastSaw()).Velocity(), (engine::Vec3{-5, 0, 0}));  // rotation ignored

  cap->vectorShooting = true;
  cap->rotateWaitDuration = 0.4f;
  ASSERT_GT(UntilShot(2), 0);
  const float shotAt = Now();
  EXPECT_NEAR(cap->rotateWaitEndTime, shotAt + 0.4f, 1e-4f);
  engine::GameObject& saw = *LastSaw();
  const engine::Vec3 v = Body(saw).Velocity();
  EXPECT_NEAR(v.x, 0, 1e-4f);
  EXPECT_NEAR(v.y, 5, 1e-4f);
  auto& flying = *saw.GetComponent<LaunchedSawManager>();
  EXPECT_TRUE(flying.vectorDirection);
  EXPECT_NEAR(flying.vectorDirectionRotation.ZDegrees(), 90, 1e-3f);
}

TEST_F(SawLauncher, CapLinkedOnlyToALaterBossNeverFires) {
  StartWithCap(0.5f);
  cap->boss02 = &world.CreateObject("Boss02");
  RunFor(2);
  EXPECT_EQ(Count("LaunchedSaw"), 0);
}

// The first boss's cannon fires while the boss lives and stops the moment it is
// dying; once a reset has cleared the flag it fires a full wait after the reset.
TEST_F(SawLauncher, FirstBossCannonFiresOnlyWhileTheBossLives) {
  // The boss itself stays dormant: only its flag matters here.
  engine::GameObject& bossObject = world.CreateDormantObject("Boss01");
  auto& boss = bossObject.AddComponent<game::Boss01Manager>();
  StartLevel([&] {
    cap = Make("SawCap").GetComponent<SawCapManager>();
    cap->waitDuration = 0.5f;
    cap->boss01 = &bossObject;
  });
  EXPECT_NEAR(UntilShot(1), 0.5f, kFrame);
  boss.dying = true;
  RunFor(2);
  EXPECT_EQ(Count("LaunchedSaw"), 1);
  gameManager->Reset();
  boss.dying = false;  // what the boss's own reset does
  EXPECT_NEAR(UntilShot(1), 0.5f, kFrame);
}

TEST_F(SawLauncher, FirstBossLinkWithoutTheBossIsBadData) {
  const std::string error = gametest::DataErrorOf([&] {
    StartLevel([&] {
      cap = Make("SawCap").GetComponent<SawCapManager>();
      cap->boss01 = &world.CreateObject("NotABoss");
    });
  });
  EXPECT_THAT(error, ::testing::HasSubstr("boss01 \"NotABoss\" has no Boss01Manager"));
}

// The second boss resets after the caps: a cap with no wait during the level
// reset keeps its old, passed deadline and fires on its first unpaused frame
// once the boss gives it a wait again.
TEST_F(SawLauncher, ResetRearmsOnlyACapThatHasAWaitAtThatMoment) {
  StartWithCap(1);
  RunFor(3.2f);
  const int fired = Count("LaunchedSaw");
  gameManager->Reset();  // also destroys every flying saw
  EXPECT_EQ(Count("LaunchedSaw"), 0);
  EXPECT_NEAR(UntilShot(2), 1.0f, kFrame);
  EXPECT_GT(fired, 0);

  cap->waitDuration = 0;
  RunFor(2);
  gameManager->Reset();
  cap->waitDuration = 2;
  world.Frame();
  EXPECT_EQ(Count("LaunchedSaw"), 1);
}

// A cap paused for 10 s fires 10 s later than it would have; nothing during the pause.
TEST_F(SawLauncher, TenSecondPauseShiftsTheNextShotByTenSeconds) {
  StartWithCap(2);
  RunFor(0.5f);
  const float due = cap->WaitEndTime();
  Pause();
  RunFor(10);
  EXPECT_EQ(Count("LaunchedSaw"), 0);
  Resume();
  EXPECT_NEAR(cap->WaitEndTime(), due + 10, 1e-3f);
  RunFor(1.45f);
  EXPECT_EQ(Count("LaunchedSaw"), 0);
  EXPECT_NEAR(UntilShot(0.2f), 0.05f, kFrame);
}

// A saw paused and resumed flies on with the very velocity and spin it had;
// its idle window moves with the pause.
TEST_F(SawLauncher, PausedSawKeepsItsMotionAsideAndGetsItBack) {
  StartWithCap(0.1f);
  ASSERT_GT(UntilShot(1), 0);
  cap->waitDuration = 0;
  engine::GameObject& saw = *LastSaw();
  auto& flying = *saw.GetComponent<LaunchedSawManager>();
  world.Frame();  // its first frame
  Body(saw).SetAngularVelocity({0, 0, 7});
  const engine::Vec3 velocity = Body(saw).Velocity();
  const float idleEnd = flying.IdleEndTime();
  Pause();
  EXPECT_EQ(Body(saw).Velocity(), (engine::Vec3{}));
  const engine::Vec3 at = saw.transform().Position();
  RunFor(10);
  EXPECT_EQ(saw.transform().Position(), at);
  EXPECT_TRUE(flying.IsIdle()) << "the idle window does not run out during a pause";
  Resume();
  EXPECT_EQ(Body(saw).Velocity(), velocity);
  EXPECT_EQ(Body(saw).AngularVelocity(), (engine::Vec3{0, 0, 7}));
  EXPECT_NEAR(flying.IdleEndTime(), idleEnd + 10, 1e-3f);
  world.Frame();
  EXPECT_GT(saw.transform().Position().x, at.x);
}

// The first 0.05 s a saw ignores terrain, so it leaves a cap set in a wall;
// terrain it enters after that shatters it into its metal effect.
TEST_F(SawLauncher, SawPassesTerrainWithinItsIdleWindowAndShattersOnTerrainAfter) {
  StartWithCap(0.5f);
  cap->launchVelocity = 30;  // half a unit per frame
  Terrain({0.9f, 0, 0}, {0.4f, 4, 1});  // entered in the saw's first frames
  Terrain({6, 0, 0}, {1, 4, 1});        // entered long after
  ASSERT_GT(UntilShot(1), 0);
  cap->waitDuration = 0;
  engine::GameObject* saw = LastSaw();
  engine::ObjectRef sawRef(saw);
  Frames(5);
  ASSERT_TRUE(sawRef) << "the wall it started in did not stop it";
  EXPECT_FALSE(saw->GetComponent<LaunchedSawManager>()->IsIdle());
  EXPECT_EQ(CountNamed("SawShatter"), 0);
  Frames(12);
  EXPECT_FALSE(sawRef);
  EXPECT_EQ(Count("LaunchedSaw"), 0);
  EXPECT_EQ(CountNamed("SawShatter"), 1);
}

TEST_F(SawLauncher, OtherContactsLeaveTheSawFlying) {
  StartWithCap(0.5f);
  engine::GameObject& wall = Terrain({3, 0, 0}, {1, 4, 1});
  wall.tag = "Untagged";
  ASSERT_GT(UntilShot(1), 0);
  cap->waitDuration = 0;
  engine::ObjectRef saw(LastSaw());
  RunFor(2);
  EXPECT_TRUE(saw);
  EXPECT_GT(saw->transform().Position().x, 5.0f);
}
