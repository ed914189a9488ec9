// The four bosses: the shared death, pause and reset, and each boss's own rules.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/enemies/Boss01Manager.h"
#include "game/enemies/Boss02Manager.h"
#include "game/enemies/Boss03Manager.h"
#include "game/enemies/Boss04Manager.h"
#include "game/enemies/BossLife.h"
#include "game/enemies/EnemyManager.h"
#include "game/objects/BombManager.h"
#include "game/objects/ButtonManager.h"
#include "game/objects/SawCapManager.h"
#include "EnemyLevel.h"

using namespace enemytest;
using OnOff = game::Base::OnOff;
using PlayerState = game::Base::PlayerState;

namespace {

// The tests load a yard level, spawn a boss in it, start the level, then either run whole frames
// or call a single boss step by hand. Results are read from the boss's fields, its body and its
// animators, while a spawn watch records the time and place of objects that appear. The four boss
// classes are reached through a small wrapper where a test applies to more than one of them. An
// event can only fall on a frame, so upper limits on time gaps are widened by this one frame.
constexpr float kFrame = 1.0f / 60;

// A boss of any kind, as the shared life sees it.
struct AnyBoss {
  // Not owned here: it points at an object spawned in the level, so it is of use only while that
  // level lives.
  engine::GameObject* object = nullptr;
  // Tries each boss class in turn. An object with none of the first three is taken to be a Boss04
  // and dereferenced without a check, so the object must carry one of the four.
  bool Dying() const {
    if (auto* b = object->GetComponent<game::Boss01Manager>()) return b->dying;
    if (auto* b = object->GetComponent<game::Boss02Manager>()) return b->dying;
    if (auto* b = object->GetComponent<game::Boss03Manager>()) return b->dying;
    return object->GetComponent<game::Boss04Manager>()->dying;
  }
  // Hits count down, so this is the number still needed to beat the boss, found by the same lookup
  // as Dying.
  int Hits() const {
    if (auto* b = object->GetComponent<game::Boss01Manager>()) return b->hits;
    if (auto* b = object->GetComponent<game::Boss02Manager>()) return b->hits;
    if (auto* b = object->GetComponent<game::Boss03Manager>()) return b->hits;
    return object->GetComponent<game::Boss04Manager>()->hits;
  }
};

// A boss of the named template in the yard, with what its template leaves to the level.
AnyBoss AddBoss(EnemyLevel& level, const std::string& prefab, engine::Vec3 at) {
  engine::GameObject& boss = level.Spawn(prefab, at);
  // Only Boss02 needs a button from the level. It stands 8 units to the left, so a boss at x 40
  // gets one at x 32; callers add the boss before starting the level, so the link is there from
  // the first frame.
  if (auto* b = boss.GetComponent<game::Boss02Manager>())
    b->bombButton = &level.Spawn("Button", {at.x - 8, 2.25f});
  return {&boss};
}

// The boss must already have its button linked, and the button must carry a ButtonManager: neither
// pointer is checked.
game::ButtonManager& ButtonOf(const game::Boss02Manager& boss) {
  return *boss.bombButton->GetComponent<game::ButtonManager>();
}

}  // namespace

// ---------------------------------------------------------------- the shared life

class BossKiller : public ::testing::TestWithParam<const char*> {};

// Run for every boss because the killer belongs to the shared death, not to one boss's rules.
TEST_P(BossKiller, AKillerVolumeEndsTheBossAtOnceWithHitsLeft) {
  EnemyLevel level;
  level.LoadYard({2, 9});
  const AnyBoss boss = AddBoss(level, GetParam(), {40, 9});
  level.Start();
  level.Frames(5);
  const int hits = boss.Hits();
  ASSERT_FALSE(boss.Dying());
  // Placed where the boss is now rather than at {40, 9}: in five frames the patrolling and the
  // rising boss have moved away from there.
  level.Spawn("BossKiller", boss.object->transform().Position());
  level.Frames(2);
  EXPECT_TRUE(boss.Dying()) << GetParam();
  // An unchanged count shows that the killer starts the death directly instead of using up the
  // remaining hits one by one.
  EXPECT_EQ(boss.Hits(), hits) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Bosses, BossKiller, ::testing::Values("Boss01", "Boss02", "Boss03", "Boss04"));

TEST(BossLife, TheFirstBossDrivesIntoAKillerAndItsCannonFallsSilentThatFrame) {
  EnemyLevel level;
  level.LoadYard({12, 2.5f});
  auto& boss = level.Spawn<game::Boss01Manager>("Boss01", {20, 5});
  level.Spawn("BossKiller", {110, 3});
  level.Start();
  SpawnWatch saws{"LaunchedSaw", {}};
  for (int i = 0; i < 900 && !boss.dying; ++i) {
    // Twelve ahead is in the band over 5 and up to 20, where this boss drives at 20 units a
    // second. The 90 units from x 20 to the killer at x 110 then take about 270 frames, well
    // inside the limit of 900.
    level.MoveHero(boss.transform().Position() + engine::Vec3{12, 0, 0});  // keep ahead, unhurt
    // Run advances the level as well as recording, so each pass of the loop is one frame.
    saws.Run(level, 1);
  }
  ASSERT_TRUE(boss.dying);
  EXPECT_EQ(boss.hits, 1);
  EXPECT_GT(saws.Count(), 0u);
  EXPECT_TRUE(boss.Body().IsKinematic());
  // Read in the frame in which the death was first seen, so a saw fired in any later frame would
  // raise the count above it.
  const size_t fired = saws.Count();
  saws.Run(level, 300);
  EXPECT_EQ(saws.Count(), fired);
}

TEST(BossLife, EightExplosionsHalfASecondApartTheLastAtTheCentreAsTheBossVanishes) {
  EnemyLevel level;
  level.LoadYard({2, 2.5f});  // below the golem: it does not rise
  auto& boss = level.Spawn<game::Boss03Manager>("Boss03", {30, 10});
  level.Start();
  level.Frames(3);
  // Kept before the death starts, since the last explosion moves the boss away and its position no
  // longer tells where it died.
  const engine::Vec3 centre = boss.transform().Position();
  boss.StartDie();
  EXPECT_TRUE(boss.Body().IsKinematic());
  EXPECT_EQ(boss.CharacterAnimator()->Speed(), 0);
  // No frame has run since StartDie, so the first explosion is due exactly one frame after this
  // time.
  const float dieStart = level.Now();
  SpawnWatch blasts{"BossExplosion", {}};
  // Five seconds. Seven gaps of half a second, each up to a frame over, end by about 3.6 s, and
  // the rest of the time shows that no ninth explosion appears.
  blasts.Run(level, 300);

  ASSERT_EQ(blasts.Count(), 8u);
  EXPECT_NEAR(blasts.seen[0].time, dieStart + kFrame, 1e-4f);  // the first dying frame
  for (size_t i = 0; i < 8; ++i) {
    const engine::Vec3 p = blasts.seen[i].position;
    EXPECT_EQ(p.z, game::Boss03Manager::explosionDepth);
    // The spread limits each axis on its own, so the explosions fall in a square around the
    // centre, not a circle.
    EXPECT_LE(std::abs(p.x - centre.x), game::BossLife::explosionSpread);
    EXPECT_LE(std::abs(p.y - centre.y), game::BossLife::explosionSpread);
    if (i == 0) continue;
    // The deadline is noticed on the first frame at or after it, so a gap may be up to a frame too
    // long but not too short; 1e-4 allows for float rounding.
    const float gap = blasts.seen[i].time - blasts.seen[i - 1].time;
    EXPECT_GE(gap, 0.5f - 1e-4f);
    EXPECT_LE(gap, 0.5f + kFrame + 1e-4f);
  }
  EXPECT_EQ(blasts.seen[7].position, (engine::Vec3{centre.x, centre.y, game::Boss03Manager::explosionDepth}));
  // The boss is moved out of sight and not destroyed, which is what lets a reset bring the same
  // object back.
  EXPECT_EQ(boss.transform().Position(), game::BossLife::farAway);
  EXPECT_TRUE(boss.dying);
  EXPECT_GT(boss.explosions, 8);  // counting on, with nothing more to show
}

TEST(BossLife, APauseBetweenExplosionsDelaysTheNextByExactlyThePause) {
  EnemyLevel level;
  level.LoadYard({2, 9});
  auto& boss = level.Spawn<game::Boss02Manager>("Boss02", {30, 9});
  boss.bombButton = &level.Spawn("Button", {20, 2.25f});
  level.Start();
  level.Frames(2);
  boss.StartDie();
  SpawnWatch blasts{"BossExplosion", {}};
  // The condition has to call Look itself, so that the watch sees every frame that RunUntil
  // advances. The second explosion comes about half a second after the first, well within 60
  // frames.
  ASSERT_TRUE(level.RunUntil([&] { blasts.Look(level); return blasts.Count() == 2; }, 60));
  // The third explosion's deadline as it stood before the pause, to compare with the shifted one.
  const float due = boss.nextExplosionTime;
  level.Frames(5);
  level.Pause();
  const float pausedAt = level.Now();
  // Two seconds, much longer than the gap between explosions: a deadline left unshifted would be
  // past by the time of the resume, and the third explosion would come at once.
  blasts.Run(level, 120);
  EXPECT_EQ(blasts.Count(), 2u);  // nothing while paused
  level.Resume();
  const float pause = level.Now() - pausedAt;
  EXPECT_NEAR(boss.nextExplosionTime, due + pause, 1e-4f);
  ASSERT_TRUE(level.RunUntil([&] { blasts.Look(level); return blasts.Count() == 3; }, 60));
  const float gap = blasts.seen[2].time - blasts.seen[1].time;
  EXPECT_GE(gap, 0.5f + pause - 1e-4f);
  EXPECT_LE(gap, 0.5f + pause + kFrame + 1e-4f);
}

TEST(BossLife, AResetDuringTheDeathBringsTheBossBackWhole) {
  EnemyLevel level;
  level.LoadYard({2, 2.5f});
  auto& boss = level.Spawn<game::Boss03Manager>("Boss03", {30, 10});
  level.Start();
  level.Frames(2);
  const engine::Vec3 start = boss.InitPosition();
  // One hit left, so that the single Hit below goes through the normal path into the death.
  boss.hits = 1;
  boss.Hit();
  ASSERT_TRUE(boss.dying);
  SpawnWatch blasts{"BossExplosion", {}};
  // Stops in the middle of the death, with five explosions still to come, so the reset has a
  // running sequence to cancel.
  ASSERT_TRUE(level.RunUntil([&] { blasts.Look(level); return blasts.Count() == 3; }, 120));

  level.gameManager->Reset();
  EXPECT_FALSE(boss.dying);
  // The full count, not the 1 that this test wrote before the hit.
  EXPECT_EQ(boss.hits, 3);
  EXPECT_EQ(boss.explosions, 0);
  EXPECT_EQ(boss.transform().Position(), start);
  EXPECT_FALSE(boss.Body().IsKinematic());
  EXPECT_EQ(boss.CharacterAnimator()->Speed(), 1);
  // Two seconds would hold at least three more explosions if the death were still running.
  blasts.Run(level, 120);
  EXPECT_EQ(blasts.Count(), 3u);
  level.MoveHero({30, 12});  // above it: the golem rises again
  level.Frames(2);
  EXPECT_EQ(boss.Body().Velocity(), (engine::Vec3{0, game::Boss03Manager::bodyVelocity, 0}));
}

// ---------------------------------------------------------------- world 1

namespace {

// The hero's distance and state on entry, and the horizontal speed the boss must choose for them.
struct ChaseCase {
  const char* what;
  float heroAhead;  // hero x − boss x
  PlayerState heroState;
  float speed;
};

class Boss01Chase : public ::testing::TestWithParam<ChaseCase> {};

}  // namespace

TEST_P(Boss01Chase, RunsAtHalfSpeedCaughtUpBaseSpeedBehindAndFasterWhenTheHeroEscapesOrDies) {
  const ChaseCase c = GetParam();
  EnemyLevel level;
  level.LoadYard({30, 2.5f});
  auto& boss = level.Spawn<game::Boss01Manager>("Boss01", {20, 5});
  level.Start();
  level.Frames(30);
  level.hero->state = c.heroState;
  // Measured from where the boss is now, since it has been driving for thirty frames.
  level.MoveHero({boss.transform().Position().x + c.heroAhead, 2.5f});
  // Called by hand so that nothing moves between placing the hero and choosing the speed. At 20
  // units a second one frame covers a third of a unit, far more than the 0.01 that separates the
  // cases at each limit.
  boss.UpdatePhysics();
  EXPECT_FLOAT_EQ(boss.Body().Velocity().x, c.speed) << c.what;
  EXPECT_EQ(boss.Body().Velocity().y, game::Boss01Manager::gravity) << c.what;
}

// Both limits belong to the slower side: 5 still gives 10 and 20 still gives 20. A dead hero
// overrides the distance, so 2 ahead gives 24 where a living hero would give 10.
INSTANTIATE_TEST_SUITE_P(Cases, Boss01Chase,
                         ::testing::Values(ChaseCase{"behind the boss", -3, PlayerState::run, 10},
                                           ChaseCase{"exactly 5 ahead", 5, PlayerState::run, 10},
                                           ChaseCase{"just over 5 ahead", 5.01f, PlayerState::run, 20},
                                           ChaseCase{"exactly 20 ahead", 20, PlayerState::run, 20},
                                           ChaseCase{"just over 20 ahead", 20.01f, PlayerState::run, 24},
                                           ChaseCase{"dead, 10 ahead", 10, PlayerState::die, 24},
                                           ChaseCase{"dead, caught up", 2, PlayerState::die, 24}));

TEST(Boss01, TheCannonAimsAboveTheLivingHeroAndTheWheelStartsUnturnedAfterAPause) {
  EnemyLevel level;
  level.LoadYard({34, 2.5f});
  auto& boss = level.Spawn<game::Boss01Manager>("Boss01", {20, 5});
  level.Start();
  level.Frames(20);
  engine::Transform& cannon = boss.cannon->transform();
  engine::Transform& wheel = boss.wheel->transform();
  EXPECT_NE(wheel.LocalRotation(), engine::Quat::Identity());
  // Aiming down-right at a hero on the ground ahead.
  EXPECT_LT(cannon.Rotation().ZDegrees(), -1);

  level.hero->state = PlayerState::die;
  const engine::Quat held = cannon.Rotation();
  // High above the boss, so that aiming would clearly change the angle; the cannon must keep its
  // old one while the hero is dead.
  level.MoveHero({boss.transform().Position().x + 3, 20});
  boss.UpdateCannon();
  EXPECT_EQ(cannon.Rotation(), held);
  level.hero->state = PlayerState::run;
  // The hero has not moved since the last call. Only its state differs, so the turn comes from its
  // being alive again.
  boss.UpdateCannon();
  EXPECT_GT(cannon.Rotation().ZDegrees(), held.ZDegrees());  // turning up towards the hero

  level.Pause();
  // No frame has run since the pause, so it is the pause itself that puts the wheel back and stops
  // the body.
  EXPECT_EQ(wheel.LocalRotation(), engine::Quat::Identity());
  EXPECT_EQ(boss.Body().Velocity(), engine::Vec3{});
  level.Frames(30);
  EXPECT_EQ(wheel.LocalRotation(), engine::Quat::Identity());
  level.Resume();
  level.Frames(1);
  // One frame takes the wheel from no turn to this value, so the constant is in degrees per frame,
  // not per second.
  EXPECT_NEAR(wheel.LocalRotation().ZDegrees(), game::Boss01Manager::wheelAngularVelocity, 1e-3f);
}

// ---------------------------------------------------------------- world 2

namespace {

struct BandCase {
  const char* what;
  float heroAbove;  // hero y − boss y
  float velocityY;  // after the step; 7 = the velocity it had
};

class Boss02Band : public ::testing::TestWithParam<BandCase> {};

}  // namespace

TEST_P(Boss02Band, RisesOrSinksOnlyOnceTheHeroIsAUnitAwayInHeight) {
  const BandCase c = GetParam();
  EnemyLevel level;
  level.LoadYard({2, 9});
  auto& boss = level.Spawn<game::Boss02Manager>("Boss02", {30, 9});
  boss.bombButton = &level.Spawn("Button", {20, 2.25f});
  level.Start();
  level.Frames(5);
  ASSERT_EQ(boss.transform().Position().y, 9);  // the hero was level with it: it never moved
  // A marker that neither rising nor sinking would write (those are 2.5 and -2.5): if 7 is still
  // there afterwards, the step left the velocity alone.
  boss.Body().SetVelocity({0, 7, 0});
  level.MoveHero({2, 9 + c.heroAbove});
  boss.UpdateVelocity();
  EXPECT_EQ(boss.Body().Velocity(), (engine::Vec3{0, c.velocityY, 0})) << c.what;
}

// A difference of exactly one unit already moves the boss. Inside the band the velocity is kept
// and not set to zero.
INSTANTIATE_TEST_SUITE_P(Cases, Boss02Band,
                         ::testing::Values(BandCase{"one unit above", 1, 2.5f}, BandCase{"just under one above", 0.99f, 7},
                                           BandCase{"one unit below", -1, -2.5f},
                                           BandCase{"just under one below", -0.99f, 7},
                                           BandCase{"level", 0, 7}));

TEST(Boss02, ThreeBombsKillItForTwoThousandEachAndTheKeyComesWithTheLastExplosion) {
  EnemyLevel level;
  level.LoadYard({2, 9});
  auto& boss = level.Spawn<game::Boss02Manager>("Boss02", {30, 9});
  boss.bombButton = &level.Spawn("Button", {20, 2.25f});
  level.Start();
  level.Frames(2);
  game::ButtonManager& button = ButtonOf(boss);
  for (int bomb = 1; bomb <= 3; ++bomb) {
    // The button is switched on before every bomb, so that its return to off can only come from
    // the hit.
    button.Switch(false);
    ASSERT_EQ(button.state, OnOff::on);
    // Four units above the boss, so the bomb falls onto it and the hit arrives through a real
    // collision.
    level.Spawn("Bomb", boss.transform().Position() + engine::Vec3{0, 4, 0});
    ASSERT_TRUE(level.RunUntil([&] { return boss.hits == 3 - bomb; }, 120)) << bomb;
    EXPECT_EQ(button.state, OnOff::off) << bomb;  // back at rest
    EXPECT_FLOAT_EQ(level.gameManager->score, 2000.0f * float(bomb));
    EXPECT_EQ(boss.dying, bomb == 3);
    if (bomb < 3) {
      EXPECT_EQ(boss.CharacterAnimator()->CurrentState(), "Boss02Crash");
    }
  }
  EXPECT_EQ(boss.CharacterAnimator()->CurrentState(), "Boss02Die");
  // Taken while the dying boss is still in place; the key is expected here after the boss itself
  // has gone.
  const engine::Vec3 centre = boss.transform().Position();
  EXPECT_TRUE(level.Tagged("Key").empty());
  // Checked at seven and again at eight explosions, to pin the key to the last one and not merely
  // to some time after the death.
  ASSERT_TRUE(level.RunUntil([&] { return boss.explosions == 7; }, 300));
  EXPECT_TRUE(level.Tagged("Key").empty());
  ASSERT_TRUE(level.RunUntil([&] { return boss.explosions == 8; }, 60));
  ASSERT_EQ(level.Tagged("Key").size(), 1u);
  EXPECT_EQ(level.Tagged("Key")[0]->transform().Position(), centre);
}

TEST(Boss02, TheCannonsFallSilentWhenItDiesAndFireAtOnceAfterAReset) {
  EnemyLevel level;
  level.LoadYard({2, 9});
  auto& boss = level.Spawn<game::Boss02Manager>("Boss02", {30, 9});
  boss.bombButton = &level.Spawn("Button", {20, 2.25f});
  level.Start();
  SpawnWatch saws{"LaunchedSaw", {}};
  // 125 frames are just over 2 s: enough for each cannon's first shot and too short for its second
  // at about 4 s.
  saws.Run(level, 125);  // one shot each, 2 s after the start
  ASSERT_EQ(saws.Count(), 2u);
  boss.StartDie();
  auto& left = *boss.cannonLeft->GetComponent<game::SawCapManager>();
  auto& right = *boss.cannonRight->GetComponent<game::SawCapManager>();
  // A wait of zero switches a cannon off; it does not mean firing without a pause, as the next
  // five seconds show.
  EXPECT_EQ(left.waitDuration, 0);
  EXPECT_EQ(right.waitDuration, 0);
  saws.Run(level, 300);
  EXPECT_EQ(saws.Count(), 2u);

  level.gameManager->Reset();
  EXPECT_EQ(left.waitDuration, game::Boss02Manager::cannonWaitDuration);
  EXPECT_EQ(right.waitDuration, game::Boss02Manager::cannonWaitDuration);
  EXPECT_EQ(boss.CharacterAnimator()->CurrentState(), "Boss02");
  saws.Run(level, 1);
  EXPECT_EQ(saws.Count(), 4u);  // their old deadlines passed long ago
  // The shots after the reset fell on its first frame, so the next are due 2 s, or 120 frames,
  // later. After 119 more frames there is still nothing, and two frames on both cannons have
  // fired.
  saws.Run(level, 119);
  EXPECT_EQ(saws.Count(), 4u);
  saws.Run(level, 2);
  EXPECT_EQ(saws.Count(), 6u);
}

// ---------------------------------------------------------------- world 3

TEST(Boss03, RisesWhileTheHeroIsAtItsHeightOrAboveAndDiesOnTheThirdBomb) {
  EnemyLevel level;
  level.LoadYard({2, 2.5f});
  auto& boss = level.Spawn<game::Boss03Manager>("Boss03", {30, 10});
  level.Start();
  level.Frames(3);
  ASSERT_EQ(boss.transform().Position().y, 10);
  // A velocity the boss would not choose itself, so an untouched value can be told from a written
  // one.
  boss.Body().SetVelocity({0, -1, 0});
  boss.UpdateVelocity();  // hero below: nothing written
  EXPECT_EQ(boss.Body().Velocity(), (engine::Vec3{0, -1, 0}));
  // Exactly the boss's height, which already counts as reason to rise.
  level.MoveHero({2, 10});
  boss.UpdateVelocity();
  EXPECT_EQ(boss.Body().Velocity(), (engine::Vec3{0, 4, 0}));

  std::vector<engine::GameObject*> bombs;
  // Parked far from the boss at x 30, so that no bomb touches it by itself and each hit is the one
  // handed over below.
  for (int i = 0; i < 4; ++i) bombs.push_back(&level.Spawn("Bomb", {100 + 3.0f * float(i), 20}));
  level.Frames(1);
  for (int i = 0; i < 3; ++i) boss.HandleBombCollision(game::Base::CollisionType::enter, *bombs[size_t(i)]);
  EXPECT_TRUE(boss.dying);
  // Unlike Boss02, which pays 2000 for each bomb.
  EXPECT_EQ(level.gameManager->score, 0);  // no points for this boss
  boss.HandleBombCollision(game::Base::CollisionType::enter, *bombs[3]);
  EXPECT_FALSE(bombs[3]->GetComponent<engine::Collider>()->IsEnabled());  // it still explodes
  EXPECT_TRUE(boss.dying);
  // Resuming must not set the animator running again while the boss is dying, although a reset
  // does bring it back to speed 1.
  boss.SetPause(true);
  boss.SetPause(false);
  EXPECT_EQ(boss.CharacterAnimator()->Speed(), 0);  // frozen while it explodes, pause or not
}

// ---------------------------------------------------------------- world 4

namespace {

struct DropCase {
  const char* what;
  // Added to the boss's place at {60, 9}: an offset of {0.5, -6.5} puts the hero at {60.5, 2.5}.
  engine::Vec3 heroFromBoss;
  bool drops;
};

class Boss04Drop : public ::testing::TestWithParam<DropCase> {};

// A hovering fourth boss (patrol speed 0) over the yard.
game::Boss04Manager& HoveringBoss04(EnemyLevel& level, engine::Vec3 at = {60, 9}) {
  auto& boss = level.Spawn<game::Boss04Manager>("Boss04", at);
  // Set before the level starts, so the boss stays at its x and the hero's sideways offset does
  // not drift.
  boss.speed = 0;
  return boss;
}

}  // namespace

TEST_P(Boss04Drop, DropsAnEnemyWhenTheHeroIsWithinHalfAUnitRightBelow) {
  const DropCase c = GetParam();
  EnemyLevel level;
  // The same {60, 9} as HoveringBoss04 uses by default; the two must change together or the
  // offsets no longer hold.
  level.LoadYard(engine::Vec3{60, 9} + c.heroFromBoss);
  HoveringBoss04(level);
  level.Start();
  // One frame is enough because the first drop has no wait before it.
  level.Frames(1);
  EXPECT_EQ(level.Named("EnemyDrop").size(), c.drops ? 1u : 0u) << c.what;
}

// Half a unit to either side is still inside, 0.51 is not, and being in line does not count unless
// the hero is lower than the boss.
INSTANTIATE_TEST_SUITE_P(Cases, Boss04Drop,
                         ::testing::Values(DropCase{"half a unit right, below", {0.5f, -6.5f}, true},
                                           DropCase{"half a unit left, below", {-0.5f, -6.5f}, true},
                                           DropCase{"just beyond, right", {0.51f, -6.5f}, false},
                                           DropCase{"just beyond, left", {-0.51f, -6.5f}, false},
                                           DropCase{"level with it", {0, 0}, false},
                                           DropCase{"above it", {0, 2}, false}));

TEST(Boss04, DropsAtMostOncePerSecondAPauseDoesNotShortenTheWaitAndAResetAllowsOneAtOnce) {
  EnemyLevel level;
  level.LoadYard({60, 2.5f});
  auto& boss = HoveringBoss04(level);
  level.Start();
  SpawnWatch drops{"EnemyDrop", {}};
  drops.Look(level);
  // A gap of just over a second is 61 frames, so drops on frames 1, 62, 123 and 184 make four
  // within 185.
  drops.Run(level, 185);
  ASSERT_EQ(drops.Count(), 4u);
  // rfind with position 0 tests for a prefix, so any of the door's states is accepted, whichever
  // it is in at this moment.
  EXPECT_EQ(boss.spawnDoor->GetComponent<engine::Animator>()->CurrentState().rfind("Boss04Door", 0), 0u);
  for (size_t i = 1; i < drops.Count(); ++i) {
    const float gap = drops.seen[i].time - drops.seen[i - 1].time;
    EXPECT_GT(gap, 1.0f) << i;
    EXPECT_LE(gap, 1.0f + kFrame + 1e-4f) << i;
  }

  // Stops on the frame of the fifth drop, so the pause begins with practically the whole wait
  // still to run.
  ASSERT_TRUE(level.RunUntil([&] { drops.Look(level); return drops.Count() == 5; }, 70));
  level.Pause();
  const float pausedAt = level.Now();
  drops.Run(level, 120);
  level.Resume();
  const float pause = level.Now() - pausedAt;
  ASSERT_TRUE(level.RunUntil([&] { drops.Look(level); return drops.Count() == 6; }, 70));
  EXPECT_GT(drops.seen[5].time - drops.seen[4].time, 1.0f + pause);

  level.gameManager->Reset();
  // Zero is a deadline already past, which is why the next frame may drop an enemy without
  // waiting.
  EXPECT_EQ(boss.nextSpawnTime, 0);
  EXPECT_TRUE(level.Named("EnemyDrop").empty());  // made during play: gone
  level.Frames(1);
  EXPECT_EQ(level.Named("EnemyDrop").size(), 1u);
}

TEST(Boss04, TheButtonOpensTheCabinEveryHitClosesItAndTheFifthHitOfAnyMixKillsIt) {
  EnemyLevel level;
  level.LoadYard({10, 2.5f});
  auto& boss = HoveringBoss04(level);
  auto& button = level.Spawn<game::ButtonManager>("Button", {20, 2.25f});
  // The link goes both ways: the button opens the cabin of its linked boss, and the boss knows the
  // button in turn. Both are set before the level starts.
  button.linkedBoss = &boss.gameObject();
  boss.button = &button.gameObject();
  std::vector<engine::GameObject*> bombs;
  for (int i = 0; i < 2; ++i) bombs.push_back(&level.Spawn("Bomb", {100 + 3.0f * float(i), 20}));
  level.Start();
  level.Frames(2);
  game::EnemyManager& cabin = boss.Cabin();
  engine::Animator& cabinAnimator = *cabin.gameObject().GetComponent<engine::Animator>();
  ASSERT_EQ(cabin.harm, OnOff::off);

  auto press = [&] {
    button.Switch(false);
    EXPECT_EQ(cabin.harm, OnOff::on);
    EXPECT_EQ(cabinAnimator.CurrentState(), "Boss04CabinCrash");
  };
  auto cabinAttack = [&] {
    // The attack is made on the cabin, which passes the hit on to the boss it belongs to.
    cabin.HitBoss();
    EXPECT_EQ(cabinAnimator.CurrentState(), "Boss04Cabin");
  };
  int bomb = 0;
  // Each call uses up the next bomb, so the list of hits may hold no more bomb hits than the two
  // bombs spawned above.
  auto bombHit = [&] { boss.HandleBombCollision(game::Base::CollisionType::enter, *bombs[size_t(bomb++)]); };

  const std::vector<std::function<void()>> hits{cabinAttack, bombHit, cabinAttack, bombHit, cabinAttack};
  for (size_t i = 0; i < hits.size(); ++i) {
    // Even steps are the cabin attacks, which need the cabin open. Bomb hits come with it closed
    // and must count all the same.
    if (i % 2 == 0) press();
    hits[i]();
    // From five hits the count goes 4, 3, 2, 1, 0, and only the last of these starts the death.
    EXPECT_EQ(boss.hits, 4 - int(i)) << i;
    EXPECT_EQ(cabin.harm, OnOff::off) << i;  // closed after every hit
    EXPECT_EQ(boss.dying, i == 4) << i;
  }
  EXPECT_EQ(level.Named("EnemySmoke").size(), 3u);  // one puff per cabin attack
  EXPECT_EQ(boss.body->GetComponent<engine::Animator>()->Speed(), 0);

  const engine::Vec3 centre = boss.transform().Position();
  ASSERT_TRUE(level.RunUntil([&] { return boss.explosions == 8; }, 300));
  ASSERT_EQ(level.Tagged("Key").size(), 1u);
  EXPECT_EQ(level.Tagged("Key")[0]->transform().Position(), (engine::Vec3{centre.x, centre.y - 5, 0}));

  // A reset closes the cabin and puts the boss back on its patrol's start.
  press();
  // The cabin has just been opened again on the beaten boss, so the reset has something to close.
  level.gameManager->Reset();
  EXPECT_EQ(cabin.harm, OnOff::off);
  EXPECT_EQ(boss.hits, 5);
  EXPECT_EQ(boss.transform().Position(), boss.StartPosition());
  EXPECT_EQ(boss.spawnDoor->GetComponent<engine::Animator>()->CurrentState(), "Boss04DoorClosed");
}

TEST(Boss04, PatrolsFiftyTwoUnitsLeftOfItsStartAndBack) {
  EnemyLevel level;
  // The hero stands beyond the whole patrol, which runs from x 80 to 28, so the boss never passes
  // over it and drops nothing.
  level.LoadYard({150, 2.5f});
  auto& boss = level.Spawn<game::Boss04Manager>("Boss04", {80, 9});
  level.Start();
  EXPECT_EQ(boss.EndPosition(), (engine::Vec3{28, 9, 0}));
  ASSERT_TRUE(level.RunUntil([&] { return boss.direction == game::Base::Direction::right; }, 60 * 12));
  // Exact equality: the boss turns on the end point itself and does not overshoot it by part of a
  // frame's travel.
  EXPECT_EQ(boss.transform().Position(), boss.EndPosition());
  ASSERT_TRUE(level.RunUntil([&] { return boss.direction == game::Base::Direction::left; }, 60 * 12));
  EXPECT_EQ(boss.transform().Position(), boss.StartPosition());
}

// ---------------------------------------------------------------- keys dropped by bosses

namespace {

struct KeyLevelCase {
  int levelId;
  const char* boss;
};

class BossKey : public ::testing::TestWithParam<KeyLevelCase> {};

}  // namespace

TEST_P(BossKey, ARestartTakesAwayTheKeyTheBossDropped) {
  const KeyLevelCase c = GetParam();
  EnemyLevel level;
  level.LoadYard({2, 9}, c.levelId);
  const AnyBoss boss = AddBoss(level, c.boss, {40, 9});
  level.Start();
  level.Frames(2);
  // Only Boss02 and Boss04 appear in the cases, so what is not the one must be the other.
  if (auto* b = boss.object->GetComponent<game::Boss02Manager>()) b->StartDie();
  else boss.object->GetComponent<game::Boss04Manager>()->StartDie();
  ASSERT_TRUE(level.RunUntil([&] { return !level.Tagged("Key").empty(); }, 300));
  level.gameManager->Reset();
  EXPECT_TRUE(level.Tagged("Key").empty()) << c.levelId;
  // Longer than a whole death of about 3.6 s, so an explosion sequence that outlived the reset
  // would have dropped a second key by now.
  level.Frames(300);
  EXPECT_TRUE(level.Tagged("Key").empty()) << c.levelId;  // won again only by beating the boss again
  EXPECT_FALSE(boss.Dying());
}

INSTANTIATE_TEST_SUITE_P(Levels, BossKey, ::testing::Values(KeyLevelCase{30, "Boss02"}, KeyLevelCase{50, "Boss04"}));
