// Contacts sorted by the other object's tag: launches, teleports, pickups, the
// door, blocks and hazards, each placed on the running path of the test level.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../enemies/EnemyLevel.h"
#include "HeroLevel.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/objects/BumperManager.h"
#include "game/objects/CandyBarManager.h"
#include "game/objects/DestructBlockManager.h"
#include "game/objects/DoorManager.h"
#include "game/objects/FadeBlockManager.h"
#include "game/objects/KeyManager.h"
#include "game/objects/MineManager.h"
#include "game/objects/TeleportManager.h"
#include "game/objects/ThrowerManager.h"
#include "game/player/PlayerPhysicsManager.h"

using namespace herotest;
using Direction = game::Base::Direction;

namespace {

// An object tagged `tag` at `at` with a box collider (a trigger unless `solid`).
engine::GameObject& Place(HeroLevel& level, const char* tag, engine::Vec3 at, engine::Vec3 size, bool solid = false,
                          const char* layer = "Default") {
  // The tag doubles as the object's name. The ground top is at y = 4, so a box one high centred at
  // y 4.5 stands on the ground, in the way of a running hero. Call this before the level starts,
  // and add the manager component to the returned object.
  engine::GameObject& o = level.world.CreateObject(tag);
  o.tag = tag;
  o.SetLayer(level.world.Settings().LayerIndex(layer));
  auto& box = o.AddComponent<engine::BoxCollider>();
  box.isTrigger = !solid;
  box.size = size;
  o.transform().SetPosition(at);
  return o;
}

// The default limit of 120 frames is 2 s at the usual frame rate. The run stops on the very frame
// the state is reached, which the checks of speeds and wait times rely on.
bool RunUntilState(HeroLevel& level, State state, int limit = 120) {
  return level.RunUntil([&] { return level.StateNow() == state; }, limit);
}

}  // namespace

TEST(PlayerContacts, AVerticalBumperLaunchesThreeTimesHigher) {
  HeroLevel level;
  auto& bumper = Place(level, "Bumper", {10, 4.5f}, {0.5f, 1}).AddComponent<game::BumperManager>();
  level.StartRunning();
  ASSERT_TRUE(RunUntilState(level, State::jump));
  EXPECT_TRUE(level.hero->justBumped);
  EXPECT_NEAR(level.Velocity().y, 3 * game::PlayerManager::jumpImpulseUp / 10, 0.1f);  // the prefab's mass is 10
  // A vertical bumper triples the upward impulse and leaves the horizontal one single; the
  // horizontal bumper further down triples the sideways one instead.
  EXPECT_NEAR(level.Velocity().x, game::PlayerManager::jumpImpulseHoriz / 10, 0.1f);
  EXPECT_GT(bumper.BumpEndTime(), 0.0f);
  // An exact comparison works here because the run stopped on the frame of the bump, so the hero's
  // time is still the time the wait was counted from.
  EXPECT_FLOAT_EQ(level.hero->bumpWaitEndTime.At(), level.hero->time + game::PlayerManager::bumpWaitDuration);
}

namespace {

// The hero's height each frame over `frames` frames from the level's start,
// with a bumper on his way and a pause of five frames begun at frame `pauseAt`
// (none when negative; the paused frames left out).
std::vector<float> BumpedRunWithPause(int pauseAt, int frames) {
  // A new level for each call gives all runs the same start, so their heights can be compared
  // frame by frame.
  HeroLevel level;
  Place(level, "Bumper", {10, 4.5f}, {0.5f, 1}).AddComponent<game::BumperManager>();
  level.Start();
  std::vector<float> heights;
  for (int frame = 0; frame < frames; ++frame) {
    // A pauseAt of -1 matches no frame and gives the undisturbed run. Otherwise five frames are
    // played under the pause without being recorded, so the result has the same length and entry i
    // stands for the same moment of play.
    if (frame == pauseAt) {
      level.gameManager->SetPause(true, true, false);
      level.Frames(5);
      level.gameManager->SetPause(false, true, false);
    }
    level.Frames(1);
    heights.push_back(level.Position().y);
  }
  return heights;
}

}  // namespace

// The physics goes on under a pause: a hero frozen at the bumper's edge meets
// it while frozen. The bump must still come as he moves again, as high as ever.
TEST(PlayerContacts, APauseAsTheHeroReachesABumperKeepsTheBump) {
  const int frames = 60;  // the bumper at about frame 35, the top of the bump after it
  const std::vector<float> plain = BumpedRunWithPause(-1, frames);
  // Guards the comparison below: if the hero missed the bumper in all runs, they would agree with
  // each other and prove nothing.
  ASSERT_GT(*std::max_element(plain.begin(), plain.end()), 8) << "no bump";
  // The twenty starts from 25 to 44 surround the contact near frame 35, so pauses begin before, at
  // and after it. The heights must be equal to the last bit, not just close, so a bump that is
  // late by one frame fails.
  for (int pauseAt = 25; pauseAt < 45; ++pauseAt)
    EXPECT_EQ(BumpedRunWithPause(pauseAt, frames), plain) << "paused at frame " << pauseAt;
}

TEST(PlayerContacts, AHorizontalBumperTurnsTheHeroAndThrowsItBack) {
  HeroLevel level;
  auto& bumper = Place(level, "Bumper", {10, 4.5f}, {0.5f, 1}).AddComponent<game::BumperManager>();
  // Set after the component is added but before the level plays. Left alone, the bumper launches
  // upward, as in the first test.
  bumper.orientation = game::Base::Orientation::horizontal;
  level.StartRunning();
  ASSERT_TRUE(RunUntilState(level, State::jump));
  EXPECT_EQ(level.hero->playerDirection, Direction::left);
  // Negative because the hero is thrown back to the left, at three times the usual sideways speed.
  EXPECT_NEAR(level.Velocity().x, -3 * game::PlayerManager::jumpImpulseHoriz / 10, 0.1f);
}

TEST(PlayerContacts, AThrowerTurnsTheHeroItsWayAndAHoldGivesNoBoost) {
  HeroLevel level;
  // Three units high, from y 4 to 7, so that a hero already in the air from the jump below still
  // hits it.
  auto& thrower = Place(level, "Thrower", {10, 5.5f}, {0.5f, 3}).AddComponent<game::ThrowerManager>();
  thrower.direction = Direction::left;
  level.StartRunning();
  ASSERT_TRUE(level.RunUntil([&] { return level.Position().x > 7; }, 60));
  // Pressed without a release, so the touch is still down at the contact and for the five frames
  // after it.
  level.Down();  // a held jump that reaches the thrower
  ASSERT_TRUE(level.RunUntil([&] { return level.hero->justThrown; }, 30));
  EXPECT_EQ(level.StateNow(), State::jump);
  EXPECT_EQ(level.hero->playerDirection, Direction::left);
  EXPECT_NEAR(level.Velocity().x, -3 * game::PlayerManager::jumpImpulseHoriz / 10, 0.1f);
  // The thrower gives a third of the upward impulse but three times the sideways one, so the throw
  // is flat and fast.
  EXPECT_NEAR(level.Velocity().y, game::PlayerManager::jumpImpulseUp / 3 / 10, 0.1f);
  EXPECT_FLOAT_EQ(level.hero->throwWaitEndTime.At(), level.hero->time + game::PlayerManager::throwWaitDuration);
  level.Frames(5);
  EXPECT_TRUE(level.controls->TouchDown());
  // The boost force still has its starting value after five held frames, which shows that none of
  // it was used up.
  EXPECT_FLOAT_EQ(level.hero->jumpForceDecreasing, game::PlayerManager::jumpForce);  // held, yet no boost
}

TEST(PlayerContacts, ATeleportCarriesTheHeroToItsExitAndDoesNotSendItBack) {
  HeroLevel level;
  // The two teleports point at each other, so the hero arrives inside a trigger that leads
  // straight back. The last checks of this test depend on that.
  engine::GameObject& entry = Place(level, "Teleport", {10, 4.5f}, {0.5f, 1});
  engine::GameObject& exit = Place(level, "Teleport", {22, 6}, {0.5f, 1});
  entry.AddComponent<game::TeleportManager>().linkedTeleport = &exit;
  exit.AddComponent<game::TeleportManager>().linkedTeleport = &entry;
  level.StartRunning();
  ASSERT_TRUE(RunUntilState(level, State::teleport));
  // In transit the hero's sprite gives way to the shine and his main collider is off; all three
  // are checked again in reverse after the arrival.
  EXPECT_FALSE(level.hero->SpriteRendererOfHero()->IsEnabled());
  EXPECT_TRUE(level.hero->ShineRenderer()->IsEnabled());
  EXPECT_FALSE(level.hero->MainCollider().IsEnabled());
  const engine::Vec3 from = level.Position();
  level.Frames(1);
  // One frame lasts 1/60 s, so the hero moves teleportSpeed / 60 units in it: he travels to the
  // exit rather than jumping there at once.
  EXPECT_NEAR(engine::Vec3::Distance(level.Position(), from), game::PlayerManager::teleportSpeed / 60, 1e-3);
  ASSERT_TRUE(level.RunUntil([&] { return level.StateNow() != State::teleport; }, 60));
  EXPECT_EQ(level.StateNow(), State::run);  // back to the state before it
  EXPECT_NEAR(level.Position().x, 22, 0.02f);
  EXPECT_TRUE(level.hero->SpriteRendererOfHero()->IsEnabled());
  EXPECT_FALSE(level.hero->ShineRenderer()->IsEnabled());
  EXPECT_TRUE(level.hero->MainCollider().IsEnabled());
  // Twenty more frames of running take him out of the exit's half-unit box, where a second
  // teleport would have shown.
  level.Frames(20);
  EXPECT_GT(level.Position().x, 23.0f);  // the exit's own trigger did not send it back
  EXPECT_NE(level.StateNow(), State::teleport);
}

TEST(PlayerContacts, TheCandyScoresAndTheKeyOpensTheDoorThatCompletesTheLevel) {
  HeroLevel level;
  // The stops lie in the order of the run: candy at x 8, key at 12 and door at 18. The key has to
  // come before the door, which has no effect while closed.
  engine::GameObject& candy = Place(level, "CandyBar", {8, 4.5f}, {0.5f, 1});
  auto& candyBar = candy.AddComponent<game::CandyBarManager>();
  Place(level, "Key", {12, 4.5f}, {0.5f, 1}).AddComponent<game::KeyManager>();
  engine::GameObject* door = level.world.FindWithTag("Door");
  door->transform().SetPosition({18, 5, 1});
  level.StartRunning();
  ASSERT_TRUE(level.RunUntil([&] { return level.Position().x > 9; }, 60));
  EXPECT_TRUE(level.gameManager->hasCandy);
  EXPECT_FLOAT_EQ(level.gameManager->score, 5000.0f);
  EXPECT_FALSE(candy.GetComponent<engine::BoxCollider>()->IsEnabled());
  ASSERT_TRUE(level.RunUntil([&] { return level.Position().x > 13; }, 60));
  EXPECT_TRUE(level.gameManager->hasKey);
  EXPECT_TRUE(door->GetComponent<game::DoorManager>()->IsOpen());
  // Completing the level pauses the game, so the pause serves as the sign of the finish. The door
  // adds 10000 to the candy's 5000.
  ASSERT_TRUE(level.RunUntil([&] { return level.gameManager->GetPause(); }, 60)) << "never completed";
  EXPECT_FLOAT_EQ(level.gameManager->score, 15000.0f);
  EXPECT_TRUE(level.hero->cameraZoomed);
  EXPECT_TRUE(level.hero->fixedPaused);
  // Picking up the candy turned its collider off; a reset makes it available again.
  candyBar.Reset();
  EXPECT_TRUE(candy.GetComponent<engine::BoxCollider>()->IsEnabled());
}

TEST(PlayerContacts, TheClosedDoorIsPassedWithoutEffect) {
  HeroLevel level;
  level.world.FindWithTag("Door")->transform().SetPosition({10, 5, 1});
  level.StartRunning();
  // At x 12 the hero is past the door at 10. Neither a pause nor a score means that the level was
  // not completed on the way.
  ASSERT_TRUE(level.RunUntil([&] { return level.Position().x > 12; }, 60));
  EXPECT_FALSE(level.gameManager->GetPause());
  EXPECT_FLOAT_EQ(level.gameManager->score, 0.0f);
}

TEST(PlayerContacts, ARollCrushesABreakableBlockThatStopsARunningHero) {
  for (bool rolling : {false, true}) {
    HeroLevel level;
    // Solid and on the Block layer, unlike the triggers of the other tests, so it can really stop
    // the hero. It spans x 11.5 to 12.5.
    engine::GameObject& wall = Place(level, "DestructBlock", {12, 5}, {1, 2}, true, "Block");
    wall.AddComponent<game::DestructBlockManager>();
    level.StartRunning();
    if (rolling) {
      ASSERT_TRUE(level.RunUntil([&] { return level.Position().x > 5; }, 60));
      // The first tap jumps and the second, in the air, starts the roll. The six frames between
      // them let the first touch end, as a tap lasts one frame; two touches that overlapped would
      // not count as two presses.
      level.Tap();
      level.Frames(6);
      level.Tap();
      ASSERT_TRUE(RunUntilState(level, State::roll, 5));
      level.Frames(20);
      EXPECT_FALSE(wall.GetComponent<engine::BoxCollider>()->IsEnabled()) << "rolling";
      EXPECT_FLOAT_EQ(level.gameManager->score, 500.0f);
      // Beyond x 13 he is clear of the block's far side at 12.5, so he went through it and was not
      // just slowed down.
      EXPECT_GT(level.Position().x, 13.0f);
    } else {
      ASSERT_TRUE(RunUntilState(level, State::stop)) << "running";
      // The block's near face is at 11.5 and the hero stops with his centre at 11, half a unit
      // away from it.
      EXPECT_NEAR(level.Position().x, 11, 0.05f);
      EXPECT_TRUE(wall.GetComponent<engine::BoxCollider>()->IsEnabled());
      EXPECT_FLOAT_EQ(level.gameManager->score, 0.0f);
    }
  }
}

TEST(PlayerContacts, AFadingBlockStopsTheHeroUntilItIsGone) {
  HeroLevel level;
  engine::GameObject& wall = Place(level, "FadeBlock", {12, 5}, {1, 2}, true, "Block");
  auto& block = wall.AddComponent<game::FadeBlockManager>();
  level.StartRunning();
  ASSERT_TRUE(RunUntilState(level, State::stop));
  EXPECT_GT(block.EndAnimTime(), 0.0f);
  // Read while the hero stands at the block: the contact has set the time at which the fading
  // ends, and the restart is measured against it.
  const float gone = block.EndAnimTime();
  ASSERT_TRUE(RunUntilState(level, State::run, 60));  // the sensors let go of the vanished block at once
  EXPECT_GE(level.hero->time, gone);
  // The hero may start again no earlier than the block is gone and less than 0.1 s, or six frames,
  // after that.
  EXPECT_LT(level.hero->time, gone + 0.1f);
  level.Frames(10);
  EXPECT_GT(level.Position().x, 12.0f);
}

TEST(PlayerContacts, AMineExplodesAndHurts) {
  // The easy difficulty gives three lives. With the single life of the hard one the mine would
  // kill the hero and he would not get past x 11.
  HeroLevel level("milky");
  auto& mine = Place(level, "Mine", {10, 4.5f}, {0.5f, 1}).AddComponent<game::MineManager>();
  level.StartRunning();
  ASSERT_TRUE(level.RunUntil([&] { return level.Position().x > 11; }, 60));
  EXPECT_EQ(level.hero->GetLifes(), 2);
  EXPECT_FALSE(mine.gameObject().GetComponent<engine::BoxCollider>()->IsEnabled());
}

struct HazardCase {
  const char* tag;
  bool bossLevel;
  int lifesLeft;  // of three
};

class PlayerHazards : public ::testing::TestWithParam<HazardCase> {};

TEST_P(PlayerHazards, CostOneLifeOrAll) {
  const HazardCase c = GetParam();
  HeroLevel level("milky");
  Place(level, c.tag, {10, 4.5f}, {0.5f, 1});
  level.StartRunning();
  // Set after the landing but before the hero reaches the hazard at x 10. The boss row therefore
  // needs the flag to be looked up at the contact, not when the level starts.
  level.parameters->boss = c.bossLevel;
  // Two ways to end: a hero who loses one life or none runs on past x 11, while one who loses all
  // three dies on the spot and would otherwise run out the limit.
  ASSERT_TRUE(level.RunUntil([&] { return level.Position().x > 11 || level.StateNow() == State::die; }, 60));
  EXPECT_EQ(level.hero->GetLifes(), c.lifesLeft) << c.tag << (c.bossLevel ? " on a boss level" : "");
}

// LaserBeam appears twice because its cost depends on the level: one life normally, all three on a
// boss level. The Terrain row is the counter-check that touching a trigger costs nothing by
// itself.
INSTANTIATE_TEST_SUITE_P(Tags, PlayerHazards,
                         ::testing::Values(HazardCase{"Saw", false, 2}, HazardCase{"Blade", false, 2},
                                           HazardCase{"Drill", false, 2}, HazardCase{"LaunchedSaw", false, 2},
                                           HazardCase{"LaserBeam", false, 2}, HazardCase{"LaserBeam", true, 0},
                                           HazardCase{"LavaBody", false, 0}, HazardCase{"Terrain", false, 3},
                                           HazardCase{"", false, 3}));

TEST(PlayerSensors, TheBottomSensorReArmsAfterAnExitAndSensorsClearInDeath) {
  HeroLevel level;
  level.StartRunning();
  game::PlayerPhysicsManager* bottom = level.hero->Sensor("Bottom");
  game::PlayerPhysicsManager* top = level.hero->Sensor("Top");
  EXPECT_TRUE(bottom->IsHitting());
  EXPECT_FALSE(top->IsHitting());  // a top sensor never reports
  level.Tap();
  // Waits for the raw reading to drop, which marks the take-off; the three frames after it give
  // the exit handling time to finish.
  ASSERT_TRUE(level.RunUntil([&] { return !bottom->RawHitting(); }, 30));
  level.Frames(3);
  EXPECT_EQ(bottom->TriggerExitControl(), 2);  // off one step, on the next, then it rests
  EXPECT_TRUE(bottom->gameObject().GetComponent<engine::BoxCollider>()->IsEnabled());
  ASSERT_TRUE(RunUntilState(level, State::run, 60));
  EXPECT_TRUE(bottom->IsHitting());
  // The hard difficulty's hero has one life, so a single hit is enough for the death that clears
  // the sensors.
  level.hero->Hit(1, true);
  level.Frames(1);
  EXPECT_FALSE(bottom->RawHitting());
  EXPECT_FALSE(bottom->IsHitting());
}

// The crusher's pit on the first boss level is three deep and three wide: a hero
// that falls in could never climb out, so its spikes are as deadly as lava.
TEST(PlayerContacts, AHeroThatFallsIntoTheCrushersPitDies) {
  enemytest::EnemyLevel level;
  // Three lives make the final check meaningful: reaching 0 shows that the spikes take all of
  // them, not one. The difficulty is stored before the map is loaded.
  level.store.Set("DIFFICULTY", "milky");
  level.LoadMap("Level15", 15);
  auto* hero = level.Component<game::PlayerManager>("Player");
  ASSERT_NE(hero, nullptr);
  engine::GameObject* killer = level.world.FindWithTag("BossKiller");
  ASSERT_NE(killer, nullptr);
  const engine::Vec3 pit = killer->transform().Position();
  // The start is taken from the spikes' own position, four units above them, so the test follows
  // the pit if the map moves it. The hero must be placed before Start.
  hero->transform().SetPosition({pit.x, pit.y + 4, 0});
  level.Start();
  ASSERT_TRUE(level.RunUntil([&] { return hero->playerState == State::die; }, 180))
      << "alive in the pit at " << hero->transform().Position().x << ", " << hero->transform().Position().y;
  EXPECT_EQ(hero->GetLifes(), 0);
}
