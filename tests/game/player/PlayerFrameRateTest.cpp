// The hero's jumps and rolls are the same at every frame rate: the held-jump boost acts
// per second of holding, not per drawn frame, and an ended roll slows down once,
// while physics steps stay 1/60 s.
#include <gtest/gtest.h>

#include <cstdio>

#include "HeroReach.h"
#include "engine/core/PrefabRef.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/EnemyManager.h"

using namespace herotest;

namespace {

struct FrameRateCase {
  int fps;
  float tolerance;  // share of the expected height
};

class PlayerFrameRate : public ::testing::TestWithParam<FrameRateCase> {};

TEST_P(PlayerFrameRate, ATapLiftsAboutOneAndAThirdAHalfSecondHoldAboutThreeAndARollCarriesAsFar) {
  const FrameRateCase c = GetParam();
  const double frame = 1.0 / c.fps;
  const JumpFigures tap = MeasureJump({}, frame);
  const JumpFigures held = MeasureJump({.holdSeconds = 0.5}, frame);
  std::printf("%d fps: tap %.3f high, %.3f long, %.3f s; held %.3f high, %.3f long, %.3f s\n", c.fps, tap.height,
              tap.distance, tap.airTime, held.height, held.distance, held.airTime);
  ASSERT_TRUE(tap.landed && held.landed);
  EXPECT_NEAR(tap.height, 1.3f, 1.3f * c.tolerance);
  EXPECT_NEAR(held.height, 3.0f, 3.0f * c.tolerance);
  EXPECT_GT(held.distance, 1.8f * tap.distance);
  // A roll at the top of a tap carries as far as at 60 fps (its slow-down once, not once a frame).
  const JumpFigures rolled = MeasureJump({.rollAtTop = true}, frame);
  const JumpFigures rolled60 = MeasureJump({.rollAtTop = true}, 1.0 / 60);
  ASSERT_TRUE(rolled.landed && rolled60.landed);
  EXPECT_NEAR(rolled.distance, rolled60.distance, rolled60.distance * c.tolerance);
}

// At 30 fps a release is seen up to 33 ms late, so the boost may last a frame longer.
INSTANTIATE_TEST_SUITE_P(Rates, PlayerFrameRate,
                         ::testing::Values(FrameRateCase{30, 0.10f}, FrameRateCase{60, 0.05f},
                                           FrameRateCase{120, 0.05f}, FrameRateCase{144, 0.05f}),
                         [](const auto& info) { return std::to_string(info.param.fps) + "fps"; });

}  // namespace

namespace {

// Where a follower that chases the hero is after `seconds` of game time.
engine::Vec3 FollowerAfter(double seconds, int fps) {
  HeroLevel level("crunchy", 1, 1.0 / fps);
  level.PlaceHero({14, 6});
  engine::GameObject& follower =
      level.world.Instantiate(engine::PrefabRef("EnemyFollower"), {4, 6, 0}, engine::Quat::Identity());
  level.Start();
  level.Frames(int(seconds * fps + 0.5));
  std::printf("%d fps: follower at x %.4f, %.4f u/s\n", fps, follower.transform().Position().x,
              follower.GetComponent<engine::Rigidbody>()->Velocity().x);
  return follower.transform().Position();
}

TEST(PlayerFrameRate, AFollowerChasesAtTheSamePaceAtEveryFrameRate) {
  const engine::Vec3 at60 = FollowerAfter(0.8, 60);
  EXPECT_GT(at60.x, 5.0f);  // it has chased
  for (int fps : {30, 120, 144}) {
    const engine::Vec3 at = FollowerAfter(0.8, fps);
    // Within two physics steps' travel at the chase speed: a slower frame sees
    // the landing that starts the chase a little later.
    EXPECT_NEAR(at.x, at60.x, 2 * game::EnemyManager::followForceHoriz / 60.0f + 0.01f) << fps << " fps";
  }
}

}  // namespace
