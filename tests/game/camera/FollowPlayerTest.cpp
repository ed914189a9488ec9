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
  level.input.SetScreen(c.widthPixels, std::min(c.widthPixels, 720), c.dpi);  // wide: an upright screen is sized by its shape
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

// A run through the test level (112 x 20 units) from near its left edge (the
// hero starts 3 from it) over the pit and the two-high wall: the view never
// shows past the map's left, right or top edge but to keep the hero its room
// from the screen's sides, and over the top no further than the interface's
// top bar covers (upright, where the view is taller than the map, not
// past its left or right edge, nor more than kTallBelowMap below the wide
// view's lowest bottom edge, the map's bottom on these screens), and the hero
// stays in it, on wide and tall screens alike.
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
    // Past a side only to keep the hero its room from the screen's side.
    const float room = shape.height > shape.width ? game::FollowPlayer::kTallHeroBehind : game::FollowPlayer::kHeroSideRoom;
    const engine::Vec3 hero = level.Position();
    ASSERT_GE(at.x - halfWidth, std::min(0.0f, hero.x - room) - 1e-3f) << "past the left edge at frame " << frame;
    ASSERT_LE(at.x + halfWidth, std::max(112.0f, hero.x + room) + 1e-3f) << "past the right edge at frame " << frame;
    ASSERT_LE(std::abs(hero.x - at.x), halfWidth - room + 1e-3f) << "the hero by the screen's side at frame " << frame;
    if (shape.height > shape.width)
      ASSERT_GE(at.y - halfHeight, -game::FollowPlayer::kTallBelowMap - 1e-3f) << "too far below the map at frame " << frame;
    else ASSERT_LE(at.y + halfHeight * (1 - 2 * game::FollowPlayer::kTopBarShare), 20 + 1e-3f) << "past the top edge at frame " << frame;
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

namespace {

constexpr float kAheadOnScreen = 20 - 1 / 3.0f - 1e-3f;

// The lowest an upright view's bottom edge may go: kTallBelowMap below the
// wide view's lowest (its lowest centre less its half height).
float LowestTallBottom(const game::FollowPlayer& follow) {
  return follow.minYPos - follow.InitSizeValue() - game::FollowPlayer::kTallBelowMap;
}

struct UprightCase {
  int width, height;
};

class FollowPlayerUpright : public ::testing::TestWithParam<UprightCase> {};

engine::Camera& MainCamera(HeroLevel& level) {
  return *level.world.FindWithTag("MainCamera")->GetComponent<engine::Camera>();
}

// Running right along the test level's first floor (x 14..28, before the pit):
// on a phone held upright the view is 24 units across, the hero 4 from its
// left edge and 20 ahead of it (a second at full run; the camera moves before
// the physics step, so the hero is drawn up to one step, 1/3 unit, further on),
// the route a little below the middle of the view (between a third and a half
// of its height above the bottom edge: not in the sky's top nor under the
// thumb), with the ground going on below it, but the view's bottom no further
// than kTallBelowMap below the wide view's lowest.
TEST_P(FollowPlayerUpright, TheHeroSeesASecondAheadFromNearTheLeftEdge) {
  const UprightCase shape = GetParam();
  HeroLevel level;
  level.input.SetScreen(shape.width, shape.height, 96);
  level.Start();
  engine::Camera& camera = MainCamera(level);
  auto* follow = camera.gameObject().GetComponent<game::FollowPlayer>();
  int checked = 0;
  for (int frame = 0; frame < 60 * 3 && level.Position().x < 28; ++frame) {
    level.Frames(1);
    const engine::Vec3 hero = level.Position(), at = camera.transform().Position();
    const float halfHeight = camera.orthographicSize;
    const float halfWidth = halfHeight * float(shape.width) / float(shape.height);
    ASSERT_GE(at.y - halfHeight, LowestTallBottom(*follow) - 1e-3f) << "too far below the map at frame " << frame;
    if (level.StateNow() != State::run || hero.x < 14) continue;
    ++checked;
    EXPECT_NEAR(2 * halfWidth, game::FollowPlayer::kTallViewWidth, 1e-3f);
    EXPECT_GE(at.x + halfWidth - hero.x, kAheadOnScreen) << "frame " << frame;
    EXPECT_GE(hero.x - (at.x - halfWidth), game::FollowPlayer::kTallHeroBehind - 1e-3f) << "frame " << frame;
    const float share = (hero.y - (at.y - halfHeight)) / (2 * halfHeight);
    EXPECT_GT(share, 0.33f) << "frame " << frame;
    EXPECT_LT(share, 0.5f) << "frame " << frame;
  }
  EXPECT_GT(checked, 20);
  EXPECT_TRUE(follow->Upright());
}

INSTANTIATE_TEST_SUITE_P(Phones, FollowPlayerUpright,
                         ::testing::Values(UprightCase{720, 1560}, UprightCase{1080, 1920}, UprightCase{1080, 2400}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

// Turning the phone during a run reframes at once, both ways; back on the wide
// screen the camera is the wide one exactly: its size, no backdrop offset, the
// dark frame as authored, and the tracking as before the turn.
TEST(FollowPlayer, TurnsBetweenWideAndUprightLiveAndComesBackToTheWideFraming) {
  HeroLevel level;
  level.Start();
  engine::Camera& camera = MainCamera(level);
  auto* follow = camera.gameObject().GetComponent<game::FollowPlayer>();
  const float wideSize = camera.orthographicSize;
  ASSERT_EQ(wideSize, follow->InitSizeValue());
  level.Frames(40);
  level.input.SetScreen(720, 1560, 96);
  level.Frames(1);
  EXPECT_TRUE(follow->Upright());
  EXPECT_NEAR(camera.orthographicSize * 2 * 720 / 1560, game::FollowPlayer::kTallViewWidth, 1e-3f);
  EXPECT_LT(camera.backdropOffsetY, 0);
  level.Frames(30);
  const engine::Vec3 hero = level.Position(), at = camera.transform().Position();
  EXPECT_GE(at.x + camera.orthographicSize * 720 / 1560 - hero.x, kAheadOnScreen);

  level.input.SetScreen(1280, 720, 96);
  level.Frames(1);
  EXPECT_FALSE(follow->Upright());
  EXPECT_EQ(camera.orthographicSize, wideSize);
  EXPECT_EQ(camera.backdropOffsetY, 0);
  EXPECT_EQ(follow->Lift(), 0);
  // The wide tracking: after a moment's catching up the camera leads the
  // running hero as on a screen that was never turned.
  HeroLevel wide;
  wide.Start();
  level.Frames(60);
  wide.Frames(40 + 1 + 30 + 1 + 60);
  ASSERT_NEAR(level.Position().x, wide.Position().x, 1e-3f);
  EXPECT_NEAR(camera.transform().Position().x - level.Position().x,
              MainCamera(wide).transform().Position().x - wide.Position().x, 0.05f);
  EXPECT_NEAR(camera.transform().Position().y, MainCamera(wide).transform().Position().y, 0.05f);
}

}  // namespace
