// The one-touch controls on the test level: taps, holds, the ignored top
// quarter of the screen and the two modes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../player/HeroLevel.h"
#include "engine/core/Log.h"

using namespace herotest;

namespace {
constexpr float kTopQuarter = 0.75f * HeroLevel::kScreenHeight;  // 540 px from the bottom
}

// One tap height and whether a tap there must make the running hero jump; the name is used in the
// failure message.
struct TouchCase {
  const char* where;
  float y;  // pixels from the bottom
  bool jumps;
};

class ControlTouches : public ::testing::TestWithParam<TouchCase> {};

TEST_P(ControlTouches, ATapJumpsUnlessItIsInTheTopQuarter) {
  const TouchCase c = GetParam();
  HeroLevel level;
  level.StartRunning();
  const engine::Vec3 at{640, c.y};
  level.Down(0, at);
  // The argument is a frame offset: the finger lifts one frame after it lands, and the two frames
  // run next cover both events.
  level.Up(1, at);
  level.Frames(2);
  EXPECT_EQ(level.StateNow() == State::jump, c.jumps) << c.where;
}

// On a screen 720 px high the cases lie at 0, 539, 540 and 719. The limit itself belongs to the
// ignored part, so 539 jumps and 540 does not.
INSTANTIATE_TEST_SUITE_P(Heights, ControlTouches,
                         ::testing::Values(TouchCase{"bottom edge", 0, true}, TouchCase{"just below", kTopQuarter - 1, true},
                                           TouchCase{"its lower edge", kTopQuarter, false},
                                           TouchCase{"top edge", HeroLevel::kScreenHeight - 1.0f, false}));

TEST(ControlManager, AHoldThatSlidesIntoTheTopQuarterStopsBoosting) {
  HeroLevel level;
  level.StartRunning();
  level.Down(0, {640, 100});
  level.Frames(6);
  ASSERT_EQ(level.StateNow(), State::jump);
  EXPECT_TRUE(level.controls->TouchDown());
  // Boosting uses up this value, so finding it below jumpForce shows the hold at work before the
  // finger slides away.
  const float boosting = level.hero->jumpForceDecreasing;
  EXPECT_LT(boosting, game::PlayerManager::jumpForce);
  level.input.Add({level.Frame(), engine::ScriptedInputSource::Kind::Move, false, {640, kTopQuarter + 10}});
  level.Frames(1);
  // Read after the frame that handles the move; the same value five frames later means no more
  // boost was spent.
  const float stopped = level.hero->jumpForceDecreasing;
  level.Frames(5);
  EXPECT_FLOAT_EQ(level.hero->jumpForceDecreasing, stopped);
  EXPECT_TRUE(level.controls->TouchDown());  // still held: only its effect is ignored
}

TEST(ControlManager, ReleasingAllowsDivesAgainAndATapIsSeenInOneFrameOnly) {
  HeroLevel level;
  level.StartRunning();
  // Dives start switched off so that the release has something to restore: on the second frame,
  // with the finger still down, canAttack must remain false.
  level.hero->SetCanAttack(false);
  level.Hold(3);
  level.Frames(1);
  EXPECT_TRUE(level.controls->TouchDownStart());
  level.Frames(1);
  EXPECT_FALSE(level.controls->TouchDownStart());
  EXPECT_TRUE(level.controls->TouchDown());
  EXPECT_FALSE(level.hero->canAttack);
  level.Frames(2);
  EXPECT_FALSE(level.controls->TouchDown());
  EXPECT_TRUE(level.hero->canAttack);
}

TEST(ControlManager, InMenuModeNothingReachesTheHeroAndModeChangesAreLogged) {
  HeroLevel level;
  level.parameters->debug = true;
  std::vector<std::string> lines;
  // Installed before StartRunning so that the switch to game is caught too. The sink writes into a
  // local vector, so the previous sink goes back as soon as both switches are made.
  auto previous = engine::Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
  level.StartRunning();
  level.controls->SetControlState(game::Base::ControlState::menu, "UIManager");
  engine::Log::SetSink(previous);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "=> Control state switched to game"), lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(), "=> Control state switched to menu - Called from UIManager"),
            lines.end());
  level.Tap();
  level.Frames(3);
  EXPECT_EQ(level.StateNow(), State::run);
  EXPECT_FALSE(level.controls->TouchDownStart());
}

TEST(ControlManager, ATapInTheAirRollsAndATapWhilePausedIsNotSeen) {
  HeroLevel level;
  level.StartRunning();
  level.Tap();
  level.Frames(5);
  level.Tap();
  level.Frames(1);
  EXPECT_EQ(level.StateNow(), State::roll);
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() == State::run; }, 120));
  level.gameManager->SetPause(true, true, false);
  level.Tap();
  // These frames use up the tap under the pause; had it been remembered, the hero would jump in
  // the frame after resuming.
  level.Frames(3);
  level.gameManager->SetPause(false, true, false);
  level.Frames(1);
  EXPECT_EQ(level.StateNow(), State::run);
}

namespace {

// The highest point of the jump that follows, above where it took off.
float JumpHeight(HeroLevel& level) {
  // Taken before any frame runs, so call this with the tap already queued and the hero still on
  // the ground.
  const float start = level.Position().y;
  float top = start;
  level.Frames(1);
  // An ASSERT cannot be used in a function that returns a value. Without a jump the loop below is
  // skipped and the height comes out as 0.
  EXPECT_EQ(level.StateNow(), State::jump);
  for (int i = 0; i < 120 && level.StateNow() == State::jump; ++i) {
    level.Frames(1);
    top = std::max(top, level.Position().y);
  }
  return top - start;
}

}  // namespace

TEST(ControlManager, APressAndAReleaseInOneFrameAreATap) {
  HeroLevel level;
  level.StartRunning();
  level.Tap();
  const float tap = JumpHeight(level);
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() == State::run; }, 120));
  level.Frames(5);
  // Lets the check after the jump prove that the release was noticed, although it shares a frame
  // with the press.
  level.hero->SetCanAttack(false);
  level.Down(0);
  level.Up(0);  // the same frame
  const float click = JumpHeight(level);
  EXPECT_FALSE(level.controls->TouchDown());
  EXPECT_TRUE(level.hero->canAttack);
  // A click whose release was lost would count as a hold, keep boosting and rise higher than the
  // tap.
  EXPECT_NEAR(click, tap, 0.01f);
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() == State::run; }, 120));
  level.Frames(5);
  level.Tap();  // and the next jump is a tap too, not a held jump
  EXPECT_NEAR(JumpHeight(level), tap, 0.01f);
}

TEST(ControlManager, AReleaseAndANewPressInOneFrameAllowDivesAgain) {
  HeroLevel level;
  level.StartRunning();
  level.Down(0);
  level.Frames(5);
  ASSERT_EQ(level.StateNow(), State::jump);
  level.hero->SetCanAttack(false);  // as touching an enemy does
  level.Up(0);
  level.Down(0);  // released and pressed again before the next frame
  level.Frames(1);
  // The finger is down both before and after this frame, so comparing only those two states would
  // miss the release that restores dives and the press that starts the roll.
  EXPECT_TRUE(level.hero->canAttack);
  EXPECT_TRUE(level.controls->TouchDown());
  EXPECT_EQ(level.StateNow(), State::roll);  // the new press is a tap in the air
}
