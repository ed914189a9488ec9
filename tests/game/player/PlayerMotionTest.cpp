// The hero's moves on the test level, driven by scripted touches.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "HeroLevel.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/AudioManager.h"
#include "game/enemies/EnemyManager.h"

using namespace herotest;

namespace {

// One frame at 60 fps, used as slack where a check can only be as exact as a frame: attackSpeed *
// kFrame is how far a dive travels in one frame, and 3 * kFrame is the allowed lateness of a
// deadline.
constexpr float kFrame = 1.0f / 60.0f;

}  // namespace

TEST(PlayerMotion, RunsAtTwentyUnitsPerSecondAndLandsWithAPuff) {
  HeroLevel level;
  level.StartRunning();
  EXPECT_GT(level.hero->SmokeParticles()->ParticleCount(), 0);  // the landing puff
  EXPECT_EQ(level.hero->activeCollider, 'C');
  EXPECT_TRUE(level.hero->GetSphereCollider().IsEnabled());
  EXPECT_FALSE(level.hero->GetBoxCollider().IsEnabled());
  EXPECT_FLOAT_EQ(level.world.Physics().Gravity().y, game::PlayerManager::gravityRun);
  // The distance is measured from two frames after the run begins, so the landing itself stays out
  // of it.
  level.Frames(2);
  const float x0 = level.Position().x;
  level.Frames(30);
  EXPECT_NEAR(level.Position().x - x0, 10.0f, 0.01f);  // 30 frames at 20 u/s
  EXPECT_FLOAT_EQ(level.Velocity().x, 20.0f);
  EXPECT_EQ(level.hero->SpriteAnimator()->CurrentState(), "NubboRun");
}

TEST(PlayerMotion, HoldingBoostsOnlyForHalfASecondFromTheTakeOff) {
  HeroLevel level;
  level.StartRunning();
  // The hold outlasts the 46 frames stepped below, so when the boost ends, the deadline has ended
  // it and not a release of the touch.
  level.Hold(120);
  level.Frames(1);
  const float takeOff = level.hero->time;
  // The deadline is an absolute point on the hero's own clock, set once at the take-off, and not a
  // countdown that each frame shortens.
  EXPECT_FLOAT_EQ(level.hero->jumpEndTime.At(), takeOff + game::PlayerManager::jumpDuration);
  // 21 frames after the tap are about 0.35 s, still inside the half second, so the force must
  // already have dropped below its starting value.
  level.Frames(20);
  const float boosting = level.hero->jumpForceDecreasing;
  EXPECT_LT(boosting, game::PlayerManager::jumpForce);
  level.Frames(20);  // past the half second
  const float after = level.hero->jumpForceDecreasing;
  level.Frames(5);
  // The force shrinks only while the boost acts, so an unchanged value over five more frames shows
  // that boosting has stopped even though the touch is still down.
  EXPECT_FLOAT_EQ(level.hero->jumpForceDecreasing, after);  // no more boosting
  EXPECT_EQ(level.hero->jumpIncreasedState, State::jump);
}

TEST(PlayerMotion, OneRollPerJumpThenAFall) {
  HeroLevel level;
  level.StartRunning();
  level.Tap();
  level.Frames(10);
  ASSERT_EQ(level.StateNow(), State::jump);
  EXPECT_TRUE(level.hero->canRoll);
  // A second tap in the air means a roll here because no enemy is in the level; with a target
  // picked, the same tap starts a dive.
  level.Tap();
  level.Frames(1);
  ASSERT_EQ(level.StateNow(), State::roll);
  EXPECT_FLOAT_EQ(level.Velocity().x, game::PlayerManager::rollForceHoriz);
  EXPECT_FLOAT_EQ(level.world.Physics().Gravity().y, 0.0f);
  // The roll is used up as soon as it starts, not when it ends, so a tap in the middle of it
  // cannot start another.
  EXPECT_FALSE(level.hero->canRoll);
  EXPECT_FALSE(level.hero->CanSetState(State::roll));
  level.Frames(12);  // the roll lasts 0.2 s; the first decision after it asks for a fall
  level.Frames(2);
  EXPECT_EQ(level.StateNow(), State::fall);
  EXPECT_LT(level.Velocity().x, game::PlayerManager::rollForceHoriz);
  level.Tap();  // a tap while falling does nothing
  level.Frames(2);
  EXPECT_EQ(level.StateNow(), State::fall);
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() == State::run; }, 120));
  level.Tap();  // a new jump grants a new roll
  level.Frames(2);
  EXPECT_EQ(level.StateNow(), State::jump);
  EXPECT_TRUE(level.hero->canRoll);
}

TEST(PlayerMotion, ATapWhileFallingDoesNothing) {
  HeroLevel level;
  level.Start();
  level.Frames(1);
  ASSERT_EQ(level.StateNow(), State::fall);  // dropping onto the level
  // Gravity can only lower the vertical speed between the two readings, so a higher value
  // afterwards could only come from a take-off.
  const engine::Vec3 before = level.Velocity();
  level.Tap();
  level.Frames(1);
  EXPECT_EQ(level.StateNow(), State::fall);
  EXPECT_FALSE(level.hero->CanSetState(State::jump));
  EXPECT_FALSE(level.hero->CanSetState(State::roll));
  EXPECT_LE(level.Velocity().y, before.y);  // no take-off impulse
}

TEST(PlayerMotion, AWallJumpLeavesTheWall) {
  HeroLevel level;
  level.PlaceHero({74, 6});
  level.Start();
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() == State::stop; }, 120)) << "never reached the wall";
  EXPECT_TRUE(level.hero->cameraZoomed);  // stopped at the wall, the hero asks the camera to zoom in
  level.Tap();  // a tap jump is too low for this wall: the hero clings to it
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() == State::wall; }, 30));
  EXPECT_EQ(level.hero->activeCollider, 'B');
  EXPECT_FLOAT_EQ(level.world.Physics().Gravity().y, game::PlayerManager::gravityFall);
  // The wall position is read before the second tap, since the jump moves the hero away from it
  // within the same frame.
  const float wallX = level.Position().x;
  level.Tap();
  level.Frames(1);
  ASSERT_EQ(level.StateNow(), State::jump);
  EXPECT_EQ(level.hero->playerDirection, game::Base::Direction::left);
  EXPECT_LT(level.hero->sprite->transform().LocalScale().x, 0.0f);  // the picture is mirrored
  level.Frames(10);
  EXPECT_LT(level.Position().x, wallX - 1.5f);
  EXPECT_EQ(level.hero->SpriteAnimator()->CurrentState(), "NubboJumpLeft");
}

TEST(PlayerMotion, AHeldJumpTakenInTimeClearsTheWall) {
  HeroLevel level;
  level.PlaceHero({70, 6});
  level.Start();
  // From x 75 the wall's face at x 80 is 5 units away, a quarter of a second at 20 units per
  // second, so the boost has time to lift the hero before he reaches it.
  ASSERT_TRUE(level.RunUntil([&] { return level.Position().x > 75.0f; }, 120));
  level.Hold(40);
  ASSERT_TRUE(level.RunUntil([&] { return level.Position().x > 83.0f; }, 90)) << "stopped at x " << level.Position().x;
  // Still facing right means he went over the top: a jump off the wall would have turned him to
  // the left.
  EXPECT_EQ(level.hero->playerDirection, game::Base::Direction::right);
}

TEST(PlayerMotion, SlidesOnceItHasGoneDownhillForTheSlideDelay) {
  HeroLevel level;
  level.PlaceHero({57, 12});  // on the plateau, before the downhill slope
  level.Start();
  float armedAt = 0;
  bool slid = level.RunUntil(
      [&] {
        // The condition also records when the slide countdown began: the deadline minus its length
        // gives the start. Only the first arming is kept, because armedAt stays at 0 until then
        // and is not written again.
        if (level.StateNow() == State::run && level.hero->slideStartTime.Armed() && armedAt == 0)
          armedAt = level.hero->slideStartTime.At() - game::PlayerManager::slideCheckTime;
        return level.StateNow() == State::slide;
      },
      240);
  ASSERT_TRUE(slid) << "never slid";
  EXPECT_GT(armedAt, 0.0f);
  // The slide may not come before the whole delay has passed; the small margin takes up float
  // rounding in the subtraction and addition of slideCheckTime.
  EXPECT_GE(level.hero->time + 1e-4f, armedAt + game::PlayerManager::slideCheckTime);
  EXPECT_FLOAT_EQ(level.world.Physics().Gravity().y, game::PlayerManager::gravitySlide);
  // Starting the slide clears its deadline, so an old one cannot fire again on the next run.
  EXPECT_FALSE(level.hero->slideStartTime.Armed());
  EXPECT_GT(level.Position().x, 60.0f);
  EXPECT_LT(level.Position().x, 72.0f);
}

TEST(PlayerMotion, RunningOnFlatGroundNeverArmsTheSlide) {
  HeroLevel level;
  level.StartRunning();
  // The deadline is checked after each frame, because one that was armed and cleared again in
  // between would not show in a single check at the end.
  for (int i = 0; i < 60; ++i) {
    level.Frames(1);
    ASSERT_FALSE(level.hero->slideStartTime.Armed());
  }
}

TEST(PlayerMotion, AJumpStuckAgainstAWallTurnsIntoAStop) {
  HeroLevel level;
  level.PlaceHero({98, 6});  // runs into the low roofed pocket
  level.Start();
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() == State::stop; }, 120));
  level.Tap();
  level.Frames(1);
  ASSERT_EQ(level.StateNow(), State::jump);
  // Read one frame after the tap, when the jump has just begun, so the wait is counted from the
  // take-off and not from the earlier stop at the wall.
  const float takeOff = level.hero->time;
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() != State::jump; }, 30));
  EXPECT_EQ(level.StateNow(), State::stop);
  EXPECT_EQ(level.hero->prevState, State::jump);
  // The change to a stop has a lower and an upper limit: not before jumpWaitDuration has passed,
  // less the tolerance that deadlines are given, and no later than three frames after it. Without
  // the lower limit, a jump that ended at once would pass too.
  EXPECT_GE(level.hero->time + game::PlayerManager::deadlineTolerance, takeOff + game::PlayerManager::jumpWaitDuration);
  EXPECT_LT(level.hero->time, takeOff + game::PlayerManager::jumpWaitDuration + 3 * kFrame);
}

TEST(PlayerMotion, TheTableDecidesWithoutForceAndForceOverrulesIt) {
  using game::PlayerManager;
  // The arguments are the current state and the wanted one, in that order. The table has a
  // direction: a state that may follow another need not lead back to it.
  EXPECT_TRUE(PlayerManager::TableAllows(State::appear, State::fall));
  EXPECT_FALSE(PlayerManager::TableAllows(State::jump, State::fall));  // a jump ends by landing, walls, rolls, dives
  EXPECT_FALSE(PlayerManager::TableAllows(State::fall, State::jump));
  EXPECT_FALSE(PlayerManager::TableAllows(State::teleport, State::run));
  EXPECT_TRUE(PlayerManager::TableAllows(State::die, State::appear));
  HeroLevel level;
  level.Start();
  level.Frames(1);
  ASSERT_EQ(level.StateNow(), State::fall);
  // From a fall the table refuses a jump, so the unforced call must leave the state as it was. The
  // forced one skips the table but still does the work of entering a jump, as the collider and
  // gravity checks show.
  level.hero->SetState(State::jump, false);
  EXPECT_EQ(level.StateNow(), State::fall);
  level.hero->SetState(State::jump, true);  // as a bumper does
  EXPECT_EQ(level.StateNow(), State::jump);
  EXPECT_EQ(level.hero->activeCollider, 'B');
  EXPECT_FLOAT_EQ(level.world.Physics().Gravity().y, PlayerManager::gravityJump);
}

// An enemy placed near the hero in the air; whether it becomes the dive target.
struct TargetCase {
  // Printed when a check fails, to tell which case it was.
  const char* what;
  engine::Vec3 hero, enemy;
  bool targeted;
};

// The cases sit on the edges of the rule. From x 20, an enemy at 26 is exactly 6 away and counts,
// while 26.01 does not. From (77, 5) to (83, 5) is also 6, but the line runs through the wall at y
// 5. From (77, 6.5) to (82.5, 7.5) is about 5.6 and passes over the wall's top at y 6.
class PlayerTargeting : public ::testing::TestWithParam<TargetCase> {};

TEST_P(PlayerTargeting, PicksTheNearestVisibleLivingEnemyAheadWithinSix) {
  const TargetCase c = GetParam();
  HeroLevel level;
  engine::GameObject& enemy = level.world.CreateObject("Bug");
  enemy.tag = "Enemy";
  auto& manager = enemy.AddComponent<game::EnemyManager>();
  // The mark is a child of the enemy and has to be handed to its manager, which shows and hides it
  // as the target is picked and dropped.
  engine::GameObject& mark = level.world.CreateObject("Bullseye", &enemy.transform());
  mark.AddComponent<engine::SpriteRenderer>();
  manager.bullseye = &mark;
  enemy.transform().SetPosition(c.enemy);
  level.Start();
  level.Frames(1);
  // The hero is moved only after the level has started and run a frame, and the search is then
  // called directly. Another frame would let him fall or run away from the exact distance the case
  // needs. Clearing first drops a target that the started level may have picked.
  level.hero->transform().SetPosition(c.hero);
  level.hero->ClearEnemyTarget();
  level.hero->UpdateEnemyTarget();
  EXPECT_EQ(level.hero->HasEnemyTarget(), c.targeted) << c.what;
  EXPECT_EQ(manager.BullseyeShown(), c.targeted) << c.what;
  // The rest drops and searches again for a target that this case never had.
  if (!c.targeted) return;
  EXPECT_EQ(level.hero->enemyTargetPosition, c.enemy);
  // Dropping the target also hides its mark, and it leaves none behind that the searches below
  // could mistake for a new find.
  level.hero->ClearEnemyTarget();
  EXPECT_FALSE(manager.BullseyeShown());
  manager.isAlive = false;  // dead enemies are skipped
  level.hero->UpdateEnemyTarget();
  EXPECT_FALSE(level.hero->HasEnemyTarget());
  manager.isAlive = true;
  manager.harm = game::Base::OnOff::off;  // and so are those that cannot be harmed now
  level.hero->UpdateEnemyTarget();
  EXPECT_FALSE(level.hero->HasEnemyTarget());
}

// The wall two high stands at x 80..82, y 4..6.
INSTANTIATE_TEST_SUITE_P(Cases, PlayerTargeting,
                         ::testing::Values(TargetCase{"six ahead", {20, 5.5f}, {26, 5.5f}, true},
                                           TargetCase{"just over six ahead", {20, 5.5f}, {26.01f, 5.5f}, false},
                                           TargetCase{"level with the hero in x", {20, 5.5f}, {20, 8}, false},
                                           TargetCase{"behind", {20, 5.5f}, {18, 5.5f}, false},
                                           TargetCase{"behind the wall", {77, 5}, {83, 5}, false},
                                           TargetCase{"above the wall", {77, 6.5f}, {82.5f, 7.5f}, true}));

namespace {

// A bug with a trigger the hero can dive onto.
game::EnemyManager& AddBug(HeroLevel& level, engine::Vec3 at) {
  engine::GameObject& enemy = level.world.CreateObject("Bug");
  enemy.tag = "Enemy";
  enemy.SetLayer(level.world.Settings().LayerIndex("Enemy"));
  auto& manager = enemy.AddComponent<game::EnemyManager>();
  auto& trigger = enemy.AddComponent<engine::SphereCollider>();
  // A trigger reports the hero's contact without blocking him, so the dive reaches the bug instead
  // of bumping into it.
  trigger.isTrigger = true;
  trigger.radius = 0.4f;
  enemy.transform().SetPosition(at);
  // The manager belongs to the level's world, so the reference may be used only while that level
  // exists. The tests read isAlive through it after the kill.
  return manager;
}

}  // namespace

TEST(PlayerMotion, ATapDuringADiveDoesNotTurnItIntoABounce) {
  HeroLevel level;
  game::EnemyManager& manager = AddBug(level, {16, 7});  // nearly six away when the dive starts
  level.StartRunning();
  ASSERT_TRUE(level.RunUntil([&] { return level.Position().x > 8.5f; }, 120));
  level.Tap();
  level.Frames(8);
  ASSERT_TRUE(level.hero->HasEnemyTarget());
  level.Tap();
  level.Frames(1);
  ASSERT_EQ(level.StateNow(), State::attack);
  level.Frames(1);
  // This guards the test itself: if the dive could reach the bug in the next frame, leaving the
  // attack state would be the normal bounce and would say nothing about the tap.
  ASSERT_GT(engine::Vec3::Distance(level.Position(), level.hero->enemyTargetPosition),
            game::PlayerManager::attackSpeed * kFrame);  // still more than a frame's dive away
  level.Tap();  // two frames into the dive
  level.Frames(1);
  EXPECT_EQ(level.StateNow(), State::attack);
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() != State::attack; }, 30));
  // The bounce shows in the state first; two more frames give the kill and the score time to
  // arrive.
  level.Frames(2);
  EXPECT_FALSE(manager.isAlive);
  EXPECT_FLOAT_EQ(level.gameManager->score, 2000.0f);
}

TEST(PlayerMotion, ADiveKillsTheTargetScoresAndBouncesHigher) {
  HeroLevel level;
  game::EnemyManager& manager = AddBug(level, {14, 7});
  level.StartRunning();
  ASSERT_TRUE(level.RunUntil([&] { return level.Position().x > 8.5f; }, 120));
  level.Tap();
  level.Frames(8);
  ASSERT_EQ(level.StateNow(), State::jump);
  ASSERT_TRUE(level.hero->HasEnemyTarget());
  level.Tap();
  level.Frames(1);
  ASSERT_EQ(level.StateNow(), State::attack);
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() != State::attack; }, 30));
  EXPECT_EQ(level.StateNow(), State::jump);
  // The bounce is an ordinary jump state, and only the state before it tells it from a jump made
  // by a tap.
  EXPECT_EQ(level.hero->prevState, State::attack);
  level.Frames(2);
  EXPECT_FALSE(manager.isAlive);
  EXPECT_FLOAT_EQ(level.gameManager->score, 2000.0f);
  EXPECT_FALSE(level.hero->canAttack);  // until the touch is released
  EXPECT_FALSE(level.hero->canRoll);    // a bounce grants no roll
  EXPECT_EQ(level.store.Get("BUGSKILLED"), "1");
}

TEST(PlayerMotion, ARollSlowsDownBeforeItFallsAndCannotCrossFifteenUnits) {
  HeroLevel level;
  level.StartRunning();
  ASSERT_TRUE(level.RunUntil([&] { return level.Position().x > 8.0f; }, 120));
  // The lava is placed relative to the real take-off, since the hero passes x 8 by up to a frame's
  // travel before the tap.
  const float takeOff = level.Position().x;
  level.Tap();
  level.Frames(1);
  ASSERT_EQ(level.StateNow(), State::jump);
  // Lava just over the ground, from one unit to fifteen units past the take-off.
  engine::GameObject& lava = level.world.CreateObject("LavaBody");
  lava.tag = "LavaBody";
  lava.SetLayer(level.world.Settings().LayerIndex("Hazard"));
  auto& box = lava.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.size = {14, 0.2f, 1};
  // The box is 14 wide and centred 8 past the take-off, so it covers 8 - 7 = 1 to 8 + 7 = 15. It
  // is 0.2 high around y 4, so its top is at 4.1 and a hero who lands inside that stretch touches
  // it.
  lava.transform().SetPosition({takeOff + 8, 4.0f, 0});
  // The vertical speed falls to zero at the top of the jump, which is where a roll carries
  // furthest.
  ASSERT_TRUE(level.RunUntil([&] { return level.Velocity().y <= 0; }, 60));
  level.Tap();  // a roll at the top of the jump
  level.Frames(1);
  ASSERT_EQ(level.StateNow(), State::roll);
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() != State::roll; }, 30));
  EXPECT_EQ(level.StateNow(), State::fall);
  const float slowed = game::PlayerManager::rollForceHoriz * game::PlayerManager::rollSlowDown;
  // Two factors act one after the other: the roll's own slow-down when it ends, then the share of
  // speed that a fall keeps. Skipping one or applying one twice gives a different speed here.
  EXPECT_FLOAT_EQ(level.Velocity().x, slowed * game::PlayerManager::fallVelocityKeep);
  // Running again would mean that he landed beyond the lava, so both outcomes end the wait and the
  // next check tells them apart.
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() == State::run || level.StateNow() == State::die; }, 120));
  EXPECT_EQ(level.StateNow(), State::die) << "landed " << level.Position().x - takeOff << " past the take-off";
}

TEST(PlayerMotion, TheLandingSoundIsHeardBeforeTheFootsteps) {
  HeroLevel level;
  auto* audioManager = level.world.FindWithTag("AudioManager")->GetComponent<game::AudioManager>();
  const std::string land = audioManager->GetAudioClipFromId("NubboLand").value();
  const std::string steps = audioManager->GetAudioClipFromId("NubboSteps").value();
  level.StartRunning();
  const double landedAt = level.world.time.time;
  const float landLength = level.audio.ClipLength(land);
  ASSERT_GT(landLength, 0.0f);
  // Long enough for the whole clip and ten frames more, in which the footsteps must start: a clip
  // of 0.5 s would give 30 + 10 = 40 frames.
  level.Frames(int(landLength * 60) + 10);
  double landPlayed = -1, landStopped = -1, stepsPlayed = -1;
  for (const auto& call : level.audio.Calls()) {
    // Calls from before the landing do not count; the tiny margin keeps those made at the very
    // moment of landing.
    if (call.time < landedAt - 1e-6) continue;
    using Op = engine::RecordingAudioBackend::Op;
    // Only the first call of each kind is kept, and -1 means that none was seen, so later repeats
    // of the footsteps do not move the start.
    if (call.op == Op::Play && call.clip == land && landPlayed < 0) landPlayed = call.time;
    if (call.op == Op::Stop && call.clip == land && landStopped < 0) landStopped = call.time;
    if (call.op == Op::Play && call.clip == steps && stepsPlayed < 0) stepsPlayed = call.time;
  }
  ASSERT_GE(landPlayed, 0) << "no landing sound";
  ASSERT_GE(stepsPlayed, 0) << "no footsteps";
  EXPECT_GE(stepsPlayed + 1e-4, landPlayed + landLength) << "the footsteps cut the landing short";
  // A clip that plays to its end need not be stopped, so a stop is checked only if there was one.
  if (landStopped >= 0) {
    EXPECT_GE(landStopped + 1e-4, landPlayed + landLength);
  }
}
