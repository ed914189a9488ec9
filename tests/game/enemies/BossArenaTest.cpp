// The boss arenas (assets/levels/Boss01 and Boss02), first drafts of levels
// 15 and 30, and levels 45 and 50, played headless with the real hero: each is
// beaten and completed. On the arenas the touches react to what the hero meets,
// as a player's would; levels 45 and 50 play their shipped solutions.
//
// The touches of each winning run are the map's shipped solution
// (assets/levels/BossNN.solution, which the level checker plays): with
// NUBBO_WRITE_SOLUTIONS=<folder> set, each passing run writes its touches there.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "game/enemies/Boss01Manager.h"
#include "game/enemies/Boss02Manager.h"
#include "game/enemies/Boss03Manager.h"
#include "game/enemies/Boss04Manager.h"
#include "game/enemies/EnemyManager.h"
#include "game/player/PlayerManager.h"
#include "EnemyLevel.h"

using namespace enemytest;
using State = game::Base::PlayerState;

namespace {

struct Arena : EnemyLevel {
  game::PlayerManager* player = nullptr;

  std::string map;

  // The level scene "LevelNN" (its map: `arenaMap`), on the easy difficulty a new player starts on.
  Arena(const std::string& arenaMap, int levelId, const char* difficulty = "milky") : map(arenaMap) {
    store.Set("DIFFICULTY", difficulty);  // milky: three lives; crunchy: one
    char scene[16];
    std::snprintf(scene, sizeof scene, "Level%02d", levelId);
    LoadMap(scene, levelId);
    player = Component<game::PlayerManager>("Player");
  }
  ~Arena() {
    const char* folder = std::getenv("NUBBO_WRITE_SOLUTIONS");
    if (!folder || ::testing::Test::HasFailure()) return;
    std::ofstream(std::string(folder) + "/" + map + ".solution")
        << "# " << map << ": the touches of a headless run that beats the boss and reaches the door.\n"
        << input.ToText();
  }
  engine::Vec3 HeroAt() const { return player->transform().Position(); }
  State HeroState() const { return player->playerState; }
  // Runs until `done`, calling `react` before every frame; false after `limit` frames.
  // A death is seen even though the reset that follows refills the lives.
  int fewestLifes = 99;
  bool died = false;
  template <class Done, class React>
  bool Play(Done done, React react, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      react();
      world.Frame();
      fewestLifes = std::min(fewestLifes, player->GetLifes());
      died = died || HeroState() == State::die;
    }
    return done();
  }
  // The hero lost no life on the way.
  void ExpectNoLifeLost(int lifes) const {
    EXPECT_EQ(fewestLifes, lifes) << "a life was lost";
    EXPECT_FALSE(died) << "the hero died and the level restarted";
  }
  // The door was reached: the level is paused on its final score (the door alone gives 10000).
  bool Completed() const { return gameManager->GetPause() && parameters->finalScore >= 10000; }
};

}  // namespace

class BossArenaOn : public ::testing::TestWithParam<const char*> {};

// Level 15 is played with its shipped solution: the crusher rolls after the hero the
// whole way and never reaches him, and it dies only where the crumbly bridge gives way
// under it, in the jaws below; the hero takes the candy bar and the key and keeps every life.
TEST_P(BossArenaOn, Level15TheCrusherChasesTheHeroUntilTheCrumblyBridgeDropsItIntoTheJaws) {
  Arena arena("Level15", 15, GetParam());
  arena.input = engine::ScriptedInputSource::Load(std::string(SOURCE_ASSETS_DIR) + "/levels/Level15.solution");
  arena.input.SetScreen(1280, 720, 96);
  auto& boss = *arena.Component<game::Boss01Manager>("Boss01");
  const engine::GameObject* jaws = arena.Tagged("BossKiller").front();
  arena.Start();
  const int lifes = arena.player->GetLifes();
  float diedAt = 0;
  auto watch = [&] {
    if (!boss.dying) EXPECT_LT(boss.transform().Position().x, arena.HeroAt().x) << "the crusher passed the hero";
    else if (diedAt == 0) diedAt = boss.transform().Position().x;
  };
  ASSERT_TRUE(arena.Play([&] { return arena.Completed(); }, watch, 60 * 40));
  EXPECT_TRUE(boss.dying);
  EXPECT_EQ(boss.hits, 1);  // nothing but the jaws ends it
  EXPECT_NEAR(diedAt, jaws->transform().Position().x, 9.0f);
  EXPECT_TRUE(arena.gameManager->hasKey);
  EXPECT_TRUE(arena.gameManager->hasCandy);
  arena.ExpectNoLifeLost(lifes);
}

TEST_P(BossArenaOn, Level30TheRobotRisesAndSinksAfterTheHeroOverThePressAndThreeBombsBeatIt) {
  Arena arena("Boss02", 30, GetParam());
  auto& boss = *arena.Component<game::Boss02Manager>("Boss02");
  arena.Start();
  const int lifes = arena.player->GetLifes();
  std::uint64_t nextTouch = 0;
  float lowest = boss.transform().Position().y, highest = lowest;
  auto react = [&] {
    if (!boss.dying) {
      lowest = std::min(lowest, boss.transform().Position().y);
      highest = std::max(highest, boss.transform().Position().y);
    }
    const engine::Vec3 at = arena.HeroAt();
    if (arena.Frame() < nextTouch || arena.HeroState() != State::run) return;
    auto touch = [&](int frames) {
      arena.Hold(frames);
      nextTouch = arena.Frame() + std::uint64_t(frames) + 6;
    };
    const std::vector<engine::GameObject*> keys = arena.Tagged("Key");
    if (!keys.empty()) {  // the robot left its key: over the loop, onto its pedestal, up to the key
      const float keyHeight = keys.front()->transform().Position().y;
      if (at.x > 105.5f && at.x < 106.5f && at.y < 4) return touch(30);
      if (at.x > 120.5f && at.x < 121.5f && at.y < 4) return touch(18);
      if (keyHeight < 7.8f && at.x > 131.5f && at.x < 132.5f && at.y > 5) return touch(8);
      if (keyHeight >= 7.8f && at.x > 130.5f && at.x < 131.5f && at.y > 5) return touch(20);
    }
    if (at.x > 11.5f && at.x < 12.5f && at.y < 4) return touch(10);  // the drill pit
    // the three steps up to the press
    if (at.x > 37.4f && at.x < 38.4f && at.y < 4) return touch(24);
    if (at.x > 53.2f && at.x < 54.2f && at.y > 4.5f && at.y < 6) return touch(24);
    if (at.x > 69 && at.x < 70 && at.y > 6.5f && at.y < 8) return touch(24);
    for (engine::GameObject* saw : arena.Tagged("LaunchedSaw")) {  // hop the saws fired at the hero's height
      const engine::Vec3 s = saw->transform().Position();
      const float ahead = s.x - at.x, below = at.y - s.y;
      if (at.x > 111) break;
      if (ahead > 1.5f && ahead < 7.5f && std::abs(below) < 1.2f) return touch(20);
      if (ahead > 2 && ahead < 8 && below > 1.2f && below < 2.6f && at.y > 5) return touch(16);
    }
  };
  ASSERT_TRUE(arena.Play([&] { return arena.Completed(); }, react, 60 * 60))
      << "hero at " << arena.HeroAt().x << "," << arena.HeroAt().y << " hits left " << boss.hits << " lives " << arena.player->GetLifes();
  EXPECT_TRUE(boss.dying);
  EXPECT_EQ(boss.hits, 0);
  EXPECT_GT(highest - lowest, 1.2f);  // it followed the hero up the press and down again
  arena.ExpectNoLifeLost(lifes);
  EXPECT_TRUE(arena.gameManager->hasKey);
}

TEST_P(BossArenaOn, Level45TheGolemRisesAfterTheClimbingHeroAndThreeBombsDestroyItBeforeTheDoor) {
  Arena arena("Level45", 45, GetParam());
  arena.input = engine::ScriptedInputSource::Load(std::string(SOURCE_ASSETS_DIR) + "/levels/Level45.solution");
  arena.input.SetScreen(1280, 720, 96);
  auto& boss = *arena.Component<game::Boss03Manager>("Boss03");
  arena.Start();
  const float golemStart = boss.transform().Position().y;
  const int lifes = arena.player->GetLifes();
  float golemTop = golemStart;
  auto watch = [&] {
    if (!boss.dying) golemTop = boss.transform().Position().y;
  };
  ASSERT_TRUE(arena.Play([&] { return arena.Completed(); }, watch, 60 * 60));
  EXPECT_TRUE(boss.dying);
  EXPECT_EQ(boss.hits, 0);
  EXPECT_GT(golemTop, golemStart + 60);  // it came after the hero most of the way up
  arena.ExpectNoLifeLost(lifes);
  EXPECT_TRUE(arena.gameManager->hasKey);
  EXPECT_TRUE(arena.gameManager->hasCandy);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, BossArenaOn, ::testing::Values("milky", "crunchy"));

// Waiting is no refuge: a hero that stops at a wall and touches no more is
// reached by the golem's caramel flood, wherever it stands in the cave.
TEST(BossArenas, Level45AHeroWhoWaitsAtAWallIsCaughtByTheGolem) {
  Arena arena("Level45", 45);
  const engine::ScriptedInputSource solution =
      engine::ScriptedInputSource::Load(std::string(SOURCE_ASSETS_DIR) + "/levels/Level45.solution");
  arena.input = solution;
  arena.input.SetScreen(1280, 720, 96);
  auto& boss = *arena.Component<game::Boss03Manager>("Boss03");
  arena.Start();
  const int lifes = arena.player->GetLifes();
  // The solution's touches until the hero first stands at a wall, then none.
  ASSERT_TRUE(arena.Play([&] { return arena.HeroState() == State::stop; }, [] {}, 60 * 20));
  arena.input = engine::ScriptedInputSource();
  arena.input.SetScreen(1280, 720, 96);
  const engine::Vec3 waitingAt = arena.HeroAt();
  EXPECT_TRUE(arena.Play([&] { return arena.player->GetLifes() < lifes || arena.HeroState() == State::die; }, [] {},
                         60 * 30))
      << "the hero waited at " << waitingAt.x << ", " << waitingAt.y << " and the golem stopped at "
      << boss.transform().Position().y;
  EXPECT_FALSE(boss.dying);
}

// Level 50 is played with its shipped solution, as a player's touches: the machine
// takes all five hits, from dives into the opened cabin and from bombs dropped as
// it turns under the dropper, and the hero keeps every life on both difficulties.
class Level50Fight : public ::testing::TestWithParam<const char*> {};

TEST_P(Level50Fight, TheSolutionBeatsTheMachineWithCabinDivesAndBombsAndLosesNoLife) {
  EnemyLevel level;
  level.store.Set("DIFFICULTY", GetParam());
  level.input = engine::ScriptedInputSource::Load(std::string(SOURCE_ASSETS_DIR) + "/levels/Level50.solution");
  level.input.SetScreen(1280, 720, 96);
  level.LoadMap("Level50", 50);
  auto& boss = *level.Component<game::Boss04Manager>("Boss04");
  auto& hero = *level.Component<game::PlayerManager>("Player");
  level.Start();
  const int lifes = hero.GetLifes();
  int cabinHits = 0, bombHits = 0, fewestLifes = lifes;
  int hitsBefore = boss.hits;
  bool cabinWasOpen = false;
  const bool completed = level.RunUntil(
      [&] {
        if (boss.hits < hitsBefore) ++(cabinWasOpen ? cabinHits : bombHits);
        hitsBefore = boss.hits;
        cabinWasOpen = boss.Cabin().harm == game::Base::OnOff::on;
        fewestLifes = std::min(fewestLifes, hero.GetLifes());
        return level.gameManager->GetPause() && level.parameters->finalScore >= 10000;
      },
      60 * 90);
  ASSERT_TRUE(completed);
  EXPECT_TRUE(boss.dying);
  EXPECT_EQ(cabinHits + bombHits, game::Boss04Manager::startHits);
  EXPECT_GE(cabinHits, 1);
  EXPECT_GE(bombHits, 1);
  EXPECT_TRUE(level.gameManager->hasKey);
  EXPECT_TRUE(level.gameManager->hasCandy);
  EXPECT_EQ(fewestLifes, lifes);
}

INSTANTIATE_TEST_SUITE_P(Difficulties, Level50Fight, ::testing::Values("milky", "crunchy"));
