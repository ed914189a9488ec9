// The bugs: patrol, kills, bombs and lava, the follower's chase and pause, resets.
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/EnemyManager.h"
#include "EnemyLevel.h"

using namespace enemytest;
using Direction = game::Base::Direction;

namespace {

constexpr float kGroundTop = 2;  // the yard's ground

// Stops at the first disabled collider, so true means that no collider is off, which also holds
// for an enemy without colliders. A false result shows that at least one is off, not that they all
// are.
bool CollidersOn(const game::EnemyManager& enemy) {
  for (engine::Collider* c : enemy.gameObject().GetComponents<engine::Collider>())
    if (!c->IsEnabled()) return false;
  return true;
}

// Reads the renderer of the separate body object, not of the enemy's own object. The result is
// used unchecked, so the enemy needs a body object that carries a SpriteRenderer.
bool BodyShown(const game::EnemyManager& enemy) {
  return enemy.BodyObject()->GetComponent<engine::SpriteRenderer>()->IsEnabled();
}

// One patrol: which way it starts, where its far end is, how it faces on the way there and back.
struct PatrolCase {
  const char* what;
  Direction direction;
  Direction lookDirection;
  // An offset, not a world position: the test adds it to the start, so {4, 0} means an end at (24,
  // 5).
  engine::Vec3 end;  // from the start (20, 5)
  // Expected local x scale, where -1 is the mirrored sprite.
  float scaleOut, scaleBack;
};

class EnemyPatrol : public ::testing::TestWithParam<PatrolCase> {};

}  // namespace

TEST_P(EnemyPatrol, ReachesEachEndExactlyAndTurnsInTheFrameItArrives) {
  const PatrolCase c = GetParam();
  EnemyLevel level;
  level.LoadYard({2, 2.5f});
  const engine::Vec3 start{20, 5, 0};
  auto& enemy = level.Spawn<game::EnemyManager>("EnemyFlyer", start);
  // The patrol fields are set between Spawn and Start because the components start on the next
  // frame; the end position checked after Start has to come from these values.
  enemy.direction = c.direction;
  enemy.lookDirection = c.lookDirection;
  enemy.speed = 3;  // 0.05 units a frame
  enemy.length = 4;
  level.Start();
  EXPECT_EQ(enemy.EndPosition(), start + c.end) << c.what;
  EXPECT_EQ(enemy.transform().LocalScale().x, c.scaleOut) << c.what;

  // 80 steps of 0.05: the 80th frame lands on the end (the last step clipped) and turns there.
  int frames = 0;
  // The turn itself ends the loop. The cap of 200 frames makes an enemy that never turns fail the
  // count below instead of hanging the test.
  while (enemy.direction == c.direction && frames < 200) {
    level.Frames(1);
    ++frames;
  }
  // One frame of slack, because 80 float steps of 0.05 may add up to slightly less than 4 and need
  // one more short step. The position below is still compared exactly, since the last step is
  // clipped to the end.
  EXPECT_NEAR(frames, 80, 1) << c.what;
  EXPECT_EQ(enemy.transform().Position(), start + c.end) << c.what;
  EXPECT_EQ(enemy.transform().LocalScale().x, c.scaleBack) << c.what;

  const Direction back = enemy.direction;
  frames = 0;
  while (enemy.direction == back && frames < 200) {
    level.Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 80, 1) << c.what;
  EXPECT_EQ(enemy.transform().Position(), start) << c.what;
  EXPECT_EQ(enemy.direction, c.direction) << c.what;
}

// In the horizontal cases the scale follows the movement: "left" starts at -1 although its
// lookDirection is right. In the vertical cases it follows lookDirection and stays the same both
// ways.
INSTANTIATE_TEST_SUITE_P(
    Directions, EnemyPatrol,
    ::testing::Values(PatrolCase{"right", Direction::right, Direction::right, {4, 0}, 1, -1},
                      PatrolCase{"left", Direction::left, Direction::right, {-4, 0}, -1, 1},
                      PatrolCase{"up, looking left", Direction::up, Direction::left, {0, 4}, -1, -1},
                      PatrolCase{"down, looking right", Direction::down, Direction::right, {0, -4}, 1, 1}));

TEST(Enemies, AKilledPatrollerKeepsMovingUnseenAndAResetBringsItBackAtItsStart) {
  EnemyLevel level;
  level.LoadYard();
  auto& walker = level.Spawn<game::EnemyManager>("EnemyStandard", {30, 2.5f});
  level.Start();
  level.Frames(10);
  ASSERT_TRUE(walker.isAlive);
  ASSERT_TRUE(BodyShown(walker));
  // Turned on first so that the check after the kill has a marker to find hidden.
  walker.ShowBullseye();

  walker.Kill(true);
  EXPECT_FALSE(walker.isAlive);
  EXPECT_FALSE(CollidersOn(walker));
  EXPECT_FALSE(BodyShown(walker));
  EXPECT_FALSE(walker.BullseyeShown());
  const float deadAt = walker.transform().Position().x;
  level.Frames(30);
  // At 60 frames a second, 30 frames at 2 units a second cover 1.0 unit; 0.9 leaves room for
  // rounding.
  EXPECT_GT(walker.transform().Position().x, deadAt + 0.9f);  // 2 units a second, on along its path

  level.gameManager->Reset();
  // No frame runs between the reset and these checks, so Reset must restore the enemy before it
  // returns.
  EXPECT_TRUE(walker.isAlive);
  EXPECT_TRUE(CollidersOn(walker));
  EXPECT_TRUE(BodyShown(walker));
  EXPECT_EQ(walker.transform().Position(), (engine::Vec3{30, 2.5f, 0}));
  EXPECT_EQ(walker.direction, Direction::right);
}

namespace {

struct KillCase {
  const char* what;
  const char* prefab;
  bool byTheHero;
  const char* effect;  // the one effect that appears
  // Number of Hit calls, not of lives; the test checks separately that the first call asks for one
  // life.
  size_t heroHits;
};

class EnemyKill : public ::testing::TestWithParam<KillCase> {};

}  // namespace

TEST_P(EnemyKill, OnlyAnExploderKilledByTheHeroBlastsAndHurtsIt) {
  const KillCase c = GetParam();
  EnemyLevel level;
  // The hero stands at x 2 and the enemy at x 40, so the expected hit comes from the kill and not
  // from touching the enemy.
  level.LoadYard();
  auto& enemy = level.Spawn<game::EnemyManager>(c.prefab, {40, 2.5f});
  level.Start();
  level.Frames(2);
  enemy.Kill(c.byTheHero);
  level.Frames(1);
  EXPECT_EQ(level.Named(c.effect).size(), 1u) << c.what;
  // Wrapped in std::string to compare the text; two bare char pointers would compare addresses.
  EXPECT_EQ(level.Named(std::string(c.effect) == "EnemyBlast" ? "EnemySmoke" : "EnemyBlast").size(), 0u) << c.what;
  EXPECT_EQ(level.hero->hits.size(), c.heroHits) << c.what;
  // Guards the index below, as hits is empty in the cases that expect no hit.
  if (c.heroHits) {
    EXPECT_EQ(level.hero->hits[0], 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, EnemyKill,
                         ::testing::Values(KillCase{"exploder, hero", "EnemyExploder", true, "EnemyBlast", 1},
                                           KillCase{"exploder, bomb or lava", "EnemyExploder", false, "EnemySmoke", 0},
                                           KillCase{"walker, hero", "EnemyStandard", true, "EnemySmoke", 0},
                                           KillCase{"jumper, hero", "EnemyJumper", true, "EnemySmoke", 0}));

TEST(Enemies, ABombThatFallsOnAnEnemyExplodesAndKillsItAndRisingLavaKillsToo) {
  EnemyLevel level;
  level.LoadYard();
  auto& bombed = level.Spawn<game::EnemyManager>("EnemyJumper", {50, 2.5f});
  auto& burnt = level.Spawn<game::EnemyManager>("EnemyExploder", {70, 2.5f});
  burnt.dynamic = false;
  // Same x as the jumper and 4.5 units above its starting point, so the bomb comes down on it.
  level.Spawn("Bomb", {50, 7});
  level.Spawn("Lava", {70, -5});  // its deadly surface rises from below the ground
  level.Start();
  ASSERT_TRUE(level.RunUntil([&] { return !bombed.isAlive; }, 120));
  level.Frames(1);
  EXPECT_EQ(level.Named("HazardExplosion").size(), 1u);  // the bomb's own blast
  EXPECT_EQ(level.Named("EnemySmoke").size(), 1u);
  EXPECT_FALSE(level.world.FindWithTag("Bomb")->GetComponent<engine::Collider>()->IsEnabled());
  ASSERT_TRUE(level.RunUntil([&] { return !burnt.isAlive; }, 600));
  level.Frames(1);
  // This one is the exploder's; the jumper's smoke, counted earlier, must have gone by now or
  // there would be two.
  EXPECT_EQ(level.Named("EnemySmoke").size(), 1u);  // an exploder burnt by lava only smokes
  EXPECT_TRUE(level.Named("EnemyBlast").empty());
  EXPECT_TRUE(level.hero->hits.empty());
}

TEST(Enemies, AFollowerChasesOnlyAfterTouchingTerrainAndOnlyWithinTwentyUnits) {
  // The limit is inclusive: 20 must chase and 20.01 must not. Each distance gets a fresh level, so
  // no chase state carries over.
  for (float distance : {20.0f, 20.01f}) {
    EnemyLevel level;
    level.LoadYard({55, 9});
    auto& follower = level.Spawn<game::EnemyManager>("EnemyFollower", {50, 6});
    level.Start();
    // Falling near the hero: no chase before the first touch of terrain.
    level.Frames(5);
    // The hero is about 5.8 units away, offset by (5, 3), well inside the range, so distance
    // cannot be what holds the follower back.
    EXPECT_FALSE(follower.FollowEnabled());
    EXPECT_EQ(follower.Body()->Velocity().x, 0);
    // With the hero 200 units off, landing enables following without starting a chase, which is
    // why x can be expected to be exactly 50 below.
    level.MoveHero({250, 2.5f});  // far away while it lands and settles
    ASSERT_TRUE(level.RunUntil([&] { return follower.FollowEnabled(); }, 120));
    level.Frames(30);
    const engine::Vec3 rest = follower.transform().Position();
    ASSERT_NEAR(rest.y, kGroundTop + 0.45f, 0.05f);
    ASSERT_EQ(rest.x, 50);

    // Measured from the resting place and at the same height, so the distance is purely
    // horizontal.
    level.MoveHero(rest + engine::Vec3{distance, 0, 0});
    level.Frames(3);
    const bool chases = distance <= game::EnemyManager::followDistance;
    EXPECT_EQ(follower.Body()->Velocity().x > 0, chases) << distance;
    EXPECT_EQ(follower.BodyAnimator()->CurrentState(), chases ? "EnemyFollowerFollow" : "EnemyFollower") << distance;
    // Without a chase the follower keeps facing left, so a turn to the right shows that it reacted
    // to the hero.
    EXPECT_EQ(follower.direction, chases ? Direction::right : Direction::left) << distance;
    EXPECT_EQ(follower.transform().LocalScale().x, chases ? 1 : -1) << distance;
    if (!chases) {
      EXPECT_EQ(follower.transform().Position().x, rest.x);
    }
  }
}

TEST(Enemies, AFollowerHoldsStillWhilePausedAndGetsItsMotionBackOnResume) {
  EnemyLevel level;
  level.LoadYard({60, 2.5f});
  auto& follower = level.Spawn<game::EnemyManager>("EnemyFollower", {50, 3});
  level.Start();
  // Waits for real speed, so that the velocity saved by the pause and given back on resume is
  // clearly not zero.
  ASSERT_TRUE(level.RunUntil([&] { return follower.Body()->Velocity().x > 3; }, 240));
  const engine::Vec3 velocity = follower.Body()->Velocity();
  const engine::Vec3 at = follower.transform().Position();

  level.Pause();
  // Checked before another frame runs: the pause must take hold at once, storing the old velocity
  // and kinematic flag before clearing the motion.
  EXPECT_TRUE(follower.Body()->IsKinematic());
  EXPECT_EQ(follower.Body()->Velocity(), engine::Vec3{});
  EXPECT_EQ(follower.PrePauseVelocity(), velocity);
  EXPECT_FALSE(follower.PrePauseKinematic());
  EXPECT_EQ(follower.BodyAnimator()->Speed(), 0);
  level.Frames(120);
  EXPECT_EQ(follower.transform().Position(), at);

  level.Resume();
  EXPECT_FALSE(follower.Body()->IsKinematic());
  // Compared before the next frame, since a physics step could already change the velocity.
  EXPECT_EQ(follower.Body()->Velocity(), velocity);
  EXPECT_EQ(follower.BodyAnimator()->Speed(), 1);
  level.Frames(1);
  EXPECT_GT(follower.transform().Position().x, at.x);
}

TEST(Enemies, AResetRemovesEnemiesMadeDuringPlayAndRestoresThePlacedOnes) {
  EnemyLevel level;
  // 15 units from the placed follower, inside its range of 20, so it leaves its start and the
  // reset has something to undo.
  level.LoadYard({55, 2.5f});
  auto& placed = level.Spawn<game::EnemyManager>("EnemyFollower", {40, 3});
  level.Start();
  level.Frames(60);
  auto& dropped = level.Spawn<game::EnemyManager>("EnemyDrop", {80, 6});
  // Taken while the enemy lives, because the reset destroys it and the plain reference must not be
  // used afterwards. The ObjectRef tests false once its object is gone.
  engine::ObjectRef droppedObject(&dropped.gameObject());
  level.Frames(60);
  placed.Kill(false);
  ASSERT_GT(std::abs(placed.transform().Position().x - 40), 1.0f);  // it chased, then fell when killed
  level.Frames(10);

  level.gameManager->Reset();
  EXPECT_FALSE(droppedObject);
  EXPECT_EQ(level.Named("EnemyDrop").size(), 0u);
  EXPECT_TRUE(placed.isAlive);
  EXPECT_EQ(placed.transform().Position(), (engine::Vec3{40, 3, 0}));
  EXPECT_EQ(placed.Body()->Velocity(), engine::Vec3{});
  // Called by hand without permission to destroy, a dropped enemy is only restored.
  auto& again = level.Spawn<game::EnemyManager>("EnemyDrop", {90, 6});
  level.Frames(1);
  again.Reset(false);
  EXPECT_EQ(level.Named("EnemyDrop").size(), 1u);
}

TEST(Enemies, APauseFreezesAJumpersLeapAndItsMarker) {
  EnemyLevel level;
  level.LoadYard();
  auto& jumper = level.Spawn<game::EnemyManager>("EnemyJumper", {30, 2.5f});
  level.Start();
  level.Frames(27);  // mid-leap
  const float height = jumper.transform().Position().y;
  // The jumper was placed at y 2.5, so a height above 2.6 proves it is off its starting level when
  // the pause comes.
  ASSERT_GT(height, 2.6f);
  level.Pause();
  level.Frames(30);
  EXPECT_EQ(jumper.transform().Position().y, height);
  // Two animators are involved: the one on the enemy's own object is disabled, while the body's
  // stays in place with speed 0.
  EXPECT_FALSE(jumper.gameObject().GetComponent<engine::Animator>()->IsEnabled());
  EXPECT_EQ(jumper.BodyAnimator()->Speed(), 0);
  level.Resume();
  level.Frames(30);
  // Only a change is required, as the jumper may be higher or lower after 30 more frames.
  EXPECT_NE(jumper.transform().Position().y, height);
}
