// Bumpers, throwers and teleports: the helpers that move the hero.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/objects/BumperManager.h"
#include "game/objects/TeleportManager.h"
#include "game/objects/ThrowerManager.h"
#include "ObjectLevel.h"

using namespace objecttest;

namespace {

struct Bumpers : ObjectLevel, ::testing::Test {
  game::BumperManager* bumper = nullptr;
  // Load has to come before Named, which throws when the map holds no object of that name.
  Bumpers() {
    Load("ObjectsPark");
    Start();
    bumper = &Named<game::BumperManager>("Bouncy");
  }
  const std::string& Shown() const { return bumper->gameObject().GetComponent<engine::Animator>()->CurrentState(); }
  // Frames until the bumper rests again; the clock then.
  float RestTime() {
    // An EXPECT rather than an ASSERT, because this helper returns a value: on a timeout the test
    // is marked failed and still gets the clock.
    EXPECT_TRUE(RunUntil([&] { return Shown() == "BumperStop"; }, 120));
    return Now();
  }
};

}  // namespace

TEST_F(Bumpers, BumpShowsForItsDurationAndATouchDuringItStartsItOver) {
  Frames(1);
  const float firstTouch = Now();
  bumper->StartBump();
  EXPECT_EQ(Shown(), "BumperBump");
  // Half of the 0.2 s bump, so the second touch lands while the first one still shows.
  Frames(6);  // 0.1 s
  const float secondTouch = Now();
  bumper->StartBump();
  EXPECT_FLOAT_EQ(bumper->BumpEndTime(), secondTouch + game::BumperManager::bumpDuration);
  // The end is only seen on a frame, hence a tolerance of one and a half frames.
  EXPECT_NEAR(RestTime(), secondTouch + 0.2f, 1.5f / 60);
  // Without the restart the bumper would rest about 0.2 s after the first touch, with it about 0.3
  // s; 0.25 s tells the two apart.
  EXPECT_GT(Now(), firstTouch + 0.25f);
  EXPECT_EQ(bumper->BumpEndTime(), 0);
}

TEST_F(Bumpers, PauseDuringABumpLeavesItsAnimationRunningAndTheBumpEndsAfterItsPlayTime) {
  Frames(1);
  const float touch = Now();
  bumper->StartBump();
  // 0.05 s into the bump, leaving about 0.15 s to play after the resume.
  Frames(3);
  gameManager->SetPause(true, true, false);
  EXPECT_EQ(bumper->gameObject().GetComponent<engine::Animator>()->Speed(), 1);  // not frozen
  Frames(600);                                                                 // 10 s
  EXPECT_EQ(Shown(), "BumperBump");  // nothing ends while paused
  gameManager->SetPause(false, true, false);
  // The resume moves the deadline by the 600 paused frames, 10 s at 60 frames a second.
  EXPECT_NEAR(bumper->BumpEndTime(), touch + 0.2f + 10.0f, 1.5f / 60);
  EXPECT_NEAR(RestTime(), touch + 0.2f + 10.0f, 1.5f / 60);
}

TEST(Throwers, LeftThrowerIsDrawnMirroredAndARightOneKeepsItsScale) {
  ObjectLevel level;
  level.Load("ObjectsPark");
  level.Start();
  level.Frames(60);  // its animation runs without undoing the mirror
  EXPECT_EQ(level.Named<game::ThrowerManager>("ThrowLeft").transform().LocalScale().x, -1);
  EXPECT_EQ(level.Named<game::ThrowerManager>("ThrowRight").transform().LocalScale().x, 1);
}

TEST(Teleports, PairsAreLinkedBothWaysAndFreezeWithTheLevel) {
  ObjectLevel level;
  level.Load("ObjectsPark");
  level.Start();
  auto& in = level.Named<game::TeleportManager>("In");
  auto& out = level.Named<game::TeleportManager>("Out");
  EXPECT_EQ(in.linkedTeleport.Get(), &out.gameObject());
  EXPECT_EQ(out.linkedTeleport.Get(), &in.gameObject());
  level.gameManager->SetPause(true, true, false);
  EXPECT_EQ(in.gameObject().GetComponent<engine::Animator>()->Speed(), 0);
  level.gameManager->SetPause(false, true, false);
  EXPECT_EQ(in.gameObject().GetComponent<engine::Animator>()->Speed(), 1);
}

TEST(LauncherRunTest, HeroIsBouncedByTheMushroomAndCarriedByTheTeleport) {
  ObjectLevel level;
  level.Load("LauncherRun");
  level.Start();
  auto& bumper = level.Named<game::BumperManager>("Bouncy");
  float highest = 0;
  bool bumped = false;
  ASSERT_TRUE(level.RunUntil(
      [&] {
        highest = std::max(highest, level.HeroPosition().y);
        // The end time goes back to 0 once the bump is over, so the flag has to remember that it
        // was ever set.
        bumped = bumped || bumper.BumpEndTime() != 0;
        // Stops short of the teleport at x 40, so the second run below sees the whole passage.
        return level.HeroPosition().x > 30;
      },
      300));
  EXPECT_TRUE(bumped);
  // The sum puts the bar at y = 6.5.
  EXPECT_GT(highest, 3 + 0.5f + 3.0f);  // higher than a held jump from the ground

  // Into the teleport at x 40 and out at x 60, travelling as a hidden shine, never on foot between.
  bool travelled = false, walkedBetween = false;
  ASSERT_TRUE(level.RunUntil(
      [&] {
        const float x = level.HeroPosition().x;
        const bool teleporting = level.hero->playerState == State::teleport;
        travelled = travelled || teleporting;
        // Two units are left out beside each teleport, so steps into the one at 40 or out of the
        // one at 60 don't count as walking between.
        walkedBetween = walkedBetween || (x > 42 && x < 58 && !teleporting);
        return x > 62;
      },
      300));
  EXPECT_TRUE(travelled);
  EXPECT_FALSE(walkedBetween);
}
