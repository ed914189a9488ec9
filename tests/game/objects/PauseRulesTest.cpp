// Pausing and resuming the level: what each object of this family freezes, and
// that every armed deadline moves by the paused time, so nothing fires early.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "game/objects/BumperManager.h"
#include "game/objects/ButtonManager.h"
#include "game/objects/DestructBlockManager.h"
#include "game/objects/FadeBlockManager.h"
#include "ObjectLevel.h"

using namespace objecttest;
using OnOff = game::Base::OnOff;

namespace {

// Checks what a pause freezes and how much later each deadline falls once play resumes. The
// fixture loads and starts the level and runs one frame; each test then arms something, pauses
// through the game manager, lets frames pass and resumes. Time read with Now() keeps running
// during a pause, so an expected finish is the moment of arming plus play time plus paused time.
constexpr int kTenSeconds = 600;  // frames
constexpr float kFrame = 1.0f / 60;

struct Paused : ObjectLevel, ::testing::Test {
  Paused() {
    Load("ObjectsPark");
    Start();
    Frames(1);
  }
  float AnimatorSpeed(const std::string& name) const { return world.Find(name)->GetComponent<engine::Animator>()->Speed(); }
  void Pause() { gameManager->SetPause(true, true, false); }
  void Resume() { gameManager->SetPause(false, true, false); }
};

}  // namespace

TEST_F(Paused, EveryAnimatedObjectFreezesExceptTheBumperAndThawsAgain) {
  // Names looked up in the loaded level; the bumper is left out because its animator must keep
  // speed 1.
  const char* frozen[] = {"Door", "Frame", "Light1", "Light2", "Light3", "TheKey", "Sweet",
                          "In",   "Out",   "ThrowRight", "Crumbly", "Piece1", "Piece4", "Sign"};
  auto& dust = *world.Find("Crumbly")->GetComponentInChildren<engine::ParticleSystem>();
  Pause();
  for (const char* name : frozen) EXPECT_EQ(AnimatorSpeed(name), 0) << name;
  EXPECT_TRUE(dust.IsPaused());
  EXPECT_EQ(AnimatorSpeed("Bouncy"), 1);
  Resume();
  for (const char* name : frozen) EXPECT_EQ(AnimatorSpeed(name), 1) << name;
  EXPECT_TRUE(dust.IsPlaying());
}

TEST_F(Paused, TimedSwitchSpringsBackAfterItsPlayTimeNotDuringAPause) {
  auto& timed = Named<game::ButtonManager>("Timed");
  const float pressed = Now();
  timed.Switch(false);  // springs back 2 s of play later
  // Half a second of play uses up part of the 2 s, leaving 1.5 s, or 90 frames, for after the
  // pause.
  Frames(30);
  Pause();
  Frames(kTenSeconds);
  EXPECT_EQ(timed.state, OnOff::on);  // its deadline passed on the wall clock, but it is paused
  Resume();
  EXPECT_NEAR(timed.ResetTime(), pressed + 2 + 10, kFrame);
  ASSERT_TRUE(RunUntil([&] { return timed.state == OnOff::off; }, 200));
  EXPECT_NEAR(Now(), pressed + 12, 1.5f * kFrame);
}

TEST_F(Paused, FadingBlockTouchedJustBeforeAPauseGoesAfterItsPlayTime) {
  auto& block = Named<game::FadeBlockManager>("Crumbly");
  auto& collider = *block.gameObject().GetComponent<engine::Collider>();
  const float touched = Now();
  block.Fade();
  Pause();
  Frames(300);  // 5 s
  EXPECT_TRUE(collider.IsEnabled());
  Resume();
  // The pause took 5 s and the fade needs 0.6 s of play, so about 36 frames remain of the 120
  // allowed.
  ASSERT_TRUE(RunUntil([&] { return !collider.IsEnabled(); }, 120));
  EXPECT_NEAR(Now(), touched + 5.6f, 1.5f * kFrame);
}

TEST_F(Paused, TenSecondPauseShiftsEveryArmedDeadlineByTenSeconds) {
  auto& timed = Named<game::ButtonManager>("Timed");
  auto& block = Named<game::FadeBlockManager>("Crumbly");
  auto& bumper = Named<game::BumperManager>("Bouncy");
  auto& toggle = Named<game::ButtonManager>("Toggle");
  timed.Switch(false);
  block.Fade();
  bumper.StartBump();
  toggle.Switch(false);  // keeps no deadline
  // Read after arming but before the pause, so each object is compared with its own deadline.
  const float timedEnd = timed.ResetTime(), blockEnd = block.EndAnimTime(), bumpEnd = bumper.BumpEndTime();
  Pause();
  Frames(kTenSeconds);
  Resume();
  EXPECT_NEAR(timed.ResetTime(), timedEnd + 10, kFrame);
  EXPECT_NEAR(block.EndAnimTime(), blockEnd + 10, kFrame);
  EXPECT_NEAR(bumper.BumpEndTime(), bumpEnd + 10, kFrame);
  // An unarmed deadline must stay 0; shifting it too would give 10 and make the switch look timed.
  EXPECT_EQ(toggle.ResetTime(), 0);
  EXPECT_EQ(toggle.state, OnOff::on);
}
