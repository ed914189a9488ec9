// The level camera: tracking point, dead zone, smoothing, death catch-up,
// minimum height, zoom and the start size from the screen's width in inches.
#include <gtest/gtest.h>

#include "../player/HeroLevel.h"
#include "engine/render/Camera.h"
#include "game/camera/FollowPlayer.h"

using namespace herotest;

namespace {

constexpr float kStep = 1.0f / 60.0f;

// The level paused (so nothing moves by itself) with the hero put at (10, 4.5);
// the test then places the camera and steps the tracking by hand, with a dead
// zone 0.5 across and 2 up, smoothing 8 and 4 per second, look-ahead 2 and 1
// and lowest centre 6; the hero's look-ahead points sit at (±3, 1).
struct PausedCamera {
  HeroLevel level;
  game::FollowPlayer* follow = nullptr;

  explicit PausedCamera(State state) {
    level.StartRunning();
    level.gameManager->SetPause(true, true, false);
    level.hero->transform().SetPosition({10, 4.5f});
    level.hero->transform().SetRotation(engine::Quat::Identity());
    level.hero->playerState = state;
    follow = level.world.FindWithTag("MainCamera")->GetComponent<game::FollowPlayer>();
    follow->fixedX = follow->fixedY = false;
    follow->xAllowedOffset = 0.5f;
    follow->yAllowedOffset = 2;
    follow->xSmoothing = 8;
    follow->ySmoothing = 4;
    follow->fixedXMargin = 2;
    follow->fixedYMargin = 1;
    follow->minYPos = 6;
    follow->UpdatePlayerTrack();
  }
  engine::Vec3 Step(engine::Vec3 from) {
    follow->transform().SetPosition({from.x, from.y, -10});
    follow->TrackPlayer(kStep);
    return follow->transform().Position();
  }
};

}  // namespace

TEST(FollowPlayer, FollowsTheLookAheadPointWhileMovingAndTheCentreOtherwise) {
  PausedCamera running(State::run);
  EXPECT_EQ(running.follow->PlayerTrack()->Position(), (engine::Vec3{13, 5.5f, 0}));
  PausedCamera falling(State::fall);
  EXPECT_EQ(falling.follow->PlayerTrack()->Position(), (engine::Vec3{10, 4.5f, 0}));
}

TEST(FollowPlayer, ADifferenceEqualToTheDeadZoneDoesNotMoveTheCamera) {
  PausedCamera c(State::run);  // tracked point (13, 5.5)
  EXPECT_EQ(c.Step({13.5f, 7.5f}), (engine::Vec3{13.5f, 7.5f, -10}));  // 0.5 across, 2 up: both on the edge
  const engine::Vec3 moved = c.Step({13.75f, 7.75f});
  EXPECT_NEAR(moved.x, 13.75f + (15 - 13.75f) * 8 * kStep, 1e-4);  // towards the point plus the look-ahead
  EXPECT_NEAR(moved.y, 7.75f + (6.5f - 7.75f) * 4 * kStep, 1e-4);
}

TEST(FollowPlayer, CatchesUpOneAndAFifthAsFastWhileTheHeroDies) {
  PausedCamera stopped(State::stop);
  PausedCamera dying(State::die);
  const float normal = stopped.Step({20, 9}).x;
  const float dead = dying.Step({20, 9}).x;
  EXPECT_NEAR(20 - normal, (20 - 12) * 8 * kStep, 1e-4);
  EXPECT_NEAR(20 - dead, (20 - 12) * 8 * kStep * 1.2f, 1e-4);
}

TEST(FollowPlayer, NeverGoesBelowItsLowestCentreEvenWhenFixed) {
  PausedCamera c(State::fall);
  c.follow->fixedY = true;
  EXPECT_FLOAT_EQ(c.Step({10, 9}).y, 6.0f);  // the point plus 1 is 5.5, below 6
  c.level.hero->transform().SetPosition({10, 20});
  EXPECT_FLOAT_EQ(c.Step({10, 9}).y, 21.0f);
}

TEST(FollowPlayer, SnapsOntoTheHeroWhenItAppearsAndStandsStillWhileItIsPaused) {
  HeroLevel level;
  level.PlaceHero({40, 6});  // far enough from the map's edges for the view to centre on it
  level.Start();
  auto* camera = level.world.FindWithTag("MainCamera");
  EXPECT_FLOAT_EQ(camera->transform().Position().x, 40.0f);
  EXPECT_FLOAT_EQ(camera->transform().Position().z, -10.0f);
  level.StartRunning();
  level.Frames(30);
  level.gameManager->SetPause(true, true, false);
  const engine::Vec3 paused = camera->transform().Position();
  level.Frames(20);
  EXPECT_EQ(camera->transform().Position(), paused);
}

TEST(FollowPlayer, ZoomsInOneUnitWhileTheHeroAsksAndBackAfter) {
  HeroLevel level;
  level.StartRunning();
  auto* camera = level.world.FindWithTag("MainCamera")->GetComponent<engine::Camera>();
  const float size = level.world.FindWithTag("MainCamera")->GetComponent<game::FollowPlayer>()->InitSizeValue();
  EXPECT_FLOAT_EQ(camera->orthographicSize, size);
  level.hero->Hit(1, true);  // the hard difficulty: death asks for the zoom
  level.Frames(60);
  EXPECT_NEAR(camera->orthographicSize, size - 1, 0.01f);
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() == State::run; }, 240));
  level.Frames(60);
  EXPECT_NEAR(camera->orthographicSize, size, 0.01f);
}

struct ScreenCase {
  int widthPixels;
  float dpi;
  float size;
};

class FollowPlayerSize : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(FollowPlayerSize, StartsWiderOnScreensWiderThanSixInches) {
  const ScreenCase c = GetParam();
  HeroLevel level;
  level.input.SetScreen(c.widthPixels, 720, c.dpi);
  level.Start();
  auto* follow = level.world.FindWithTag("MainCamera")->GetComponent<game::FollowPlayer>();
  EXPECT_FLOAT_EQ(follow->InitSizeValue(), c.size);
  EXPECT_FLOAT_EQ(level.world.FindWithTag("MainCamera")->GetComponent<engine::Camera>()->orthographicSize, c.size);
}

INSTANTIATE_TEST_SUITE_P(Screens, FollowPlayerSize,
                         ::testing::Values(ScreenCase{600, 100, 8}, ScreenCase{610, 100, 10}, ScreenCase{1280, 96, 10},
                                           ScreenCase{1080, 400, 8}));

namespace {

struct ScreenShape {
  int width, height;
};

class FollowPlayerEdges : public ::testing::TestWithParam<ScreenShape> {};

// A run through the test level (112 x 20 units) from its left edge over the
// pit and the two-high wall: the view never shows past the map's left, right or top edge,
// and the hero stays in it, on wide and tall screens alike.
TEST_P(FollowPlayerEdges, TheViewStaysInsideTheMapAndKeepsTheHeroInIt) {
  const ScreenShape shape = GetParam();
  HeroLevel level;
  level.input.SetScreen(shape.width, shape.height, 96);
  level.Start();
  auto* camera = level.world.FindWithTag("MainCamera")->GetComponent<engine::Camera>();
  bool overPit = false, overWall = false;
  for (int frame = 0; frame < 60 * 8; ++frame) {
    if (!overPit && level.Position().x > 27.5f) {
      level.Hold(10);  // over the pit at 30..34
      overPit = true;
    }
    if (!overWall && level.Position().x > 75) {
      level.Hold(40);  // over the wall at 80..82
      overWall = true;
    }
    level.Frames(1);
    const engine::Vec3 at = camera->transform().Position();
    const float halfHeight = camera->orthographicSize;
    const float halfWidth = halfHeight * float(shape.width) / float(shape.height);
    ASSERT_GE(at.x - halfWidth, -1e-3f) << "past the left edge at frame " << frame;
    ASSERT_LE(at.x + halfWidth, 112 + 1e-3f) << "past the right edge at frame " << frame;
    ASSERT_LE(at.y + halfHeight, 20 + 1e-3f) << "past the top edge at frame " << frame;
    const engine::Vec3 hero = level.Position();
    ASSERT_LT(std::abs(hero.x - at.x), halfWidth - 1) << "the hero out of view at frame " << frame;
    ASSERT_LT(std::abs(hero.y - at.y), halfHeight - 1) << "the hero out of view at frame " << frame;
  }
  EXPECT_GT(level.Position().x, 90.0f);  // the run got past the wall
}

INSTANTIATE_TEST_SUITE_P(Shapes, FollowPlayerEdges,
                         ::testing::Values(ScreenShape{1280, 720}, ScreenShape{1024, 768}, ScreenShape{720, 1560}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
