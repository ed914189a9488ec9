// The four boss arenas (assets/levels/Boss01 … Boss04), first drafts of levels
// 15, 30, 45 and 50, played headless with the real hero: each is beaten and
// completed. The touches react to what the hero meets, as a player's would.
//
// The touches of each winning run are the map's shipped solution
// (assets/levels/BossNN.solution, which the level checker plays): with
// NUBBO_WRITE_SOLUTIONS=<folder> set, each passing run writes its touches there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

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
  Arena(const std::string& arenaMap, int levelId) : map(arenaMap) {
    store.Set("DIFFICULTY", "milky");  // three lives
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
  template <class Done, class React>
  bool Play(Done done, React react, int limit) {
    for (int i = 0; i < limit; ++i) {
      if (done()) return true;
      react();
      world.Frame();
    }
    return done();
  }
  // The door was reached: the level is paused on its final score (the door alone gives 10000).
  bool Completed() const { return gameManager->GetPause() && parameters->finalScore >= 10000; }
};

}  // namespace

TEST(BossArenas, Level15TheCrusherChasesTheHeroIntoItsPitAndTheHeroTakesTheKeyToTheDoor) {
  Arena arena("Boss01", 15);
  auto& boss = *arena.Component<game::Boss01Manager>("Boss01");
  arena.Start();
  std::uint64_t nextTouch = 0;
  const int lifes = arena.player->GetLifes();
  auto react = [&] {
    const engine::Vec3 at = arena.HeroAt();
    if (arena.Frame() < nextTouch || arena.HeroState() != State::run) return;
    for (float wall : {45.0f, 75.0f})
      if (at.x > wall - 4 && at.x < wall - 2.5f) {
        arena.Tap();                 // jump...
        nextTouch = arena.Frame() + 30;
        arena.input.Add({arena.Frame() + 8, engine::ScriptedInputSource::Kind::Down, true, {}});  // ...and roll through
        arena.input.Add({arena.Frame() + 9, engine::ScriptedInputSource::Kind::Up, true, {}});
      }
    if (at.x > 97.2f && at.x < 99) {
      arena.Hold(12);  // a long jump over the pit
      nextTouch = arena.Frame() + 40;
    }
  };
  ASSERT_TRUE(arena.Play([&] { return arena.Completed(); }, react, 60 * 20));
  EXPECT_TRUE(boss.dying);  // it drove into the jaws in its pit
  EXPECT_EQ(boss.hits, 1);   // nothing else hurts it
  EXPECT_TRUE(arena.gameManager->hasKey);
  EXPECT_EQ(arena.player->GetLifes(), lifes);
}

TEST(BossArenas, Level30ThreeLapsOverTheBombSwitchBeatTheRobotThenALeapOverTheLoopReachesKeyAndDoor) {
  Arena arena("Boss02", 30);
  auto& boss = *arena.Component<game::Boss02Manager>("Boss02");
  arena.Start();
  std::uint64_t nextTouch = 0;
  auto react = [&] {
    const engine::Vec3 at = arena.HeroAt();
    if (arena.Frame() < nextTouch || arena.HeroState() != State::run) return;
    if (boss.dying && at.x > 43 && at.x < 45) {  // the robot is beaten: leap over the loop
      arena.Hold(30);
      nextTouch = arena.Frame() + 31;
      return;
    }
    for (engine::GameObject* key : arena.Tagged("Key")) {
      const float ahead = key->transform().Position().x - at.x;
      if (ahead > 2 && ahead < 3.5f) {  // hop for the key the robot left
        arena.Tap();
        nextTouch = arena.Frame() + 30;
        return;
      }
    }
    for (engine::GameObject* saw : arena.Tagged("LaunchedSaw")) {
      const engine::Vec3 s = saw->transform().Position();
      if (s.x > at.x + 1 && s.x < at.x + 5.5f && s.y < 6) {
        arena.Hold(6);  // hop the saw
        nextTouch = arena.Frame() + 25;
        return;
      }
    }
  };
  ASSERT_TRUE(arena.Play([&] { return arena.Completed(); }, react, 60 * 40));
  EXPECT_TRUE(boss.dying);
  EXPECT_TRUE(arena.gameManager->hasKey);
}

TEST(BossArenas, Level45TheHeroClimbsAheadOfTheGolemBombsItOnTheWayAndReachesTheDoorAtTheTop) {
  Arena arena("Boss03", 45);
  auto& boss = *arena.Component<game::Boss03Manager>("Boss03");
  arena.Start();
  const float golemStart = boss.transform().Position().y;
  const int lifes = arena.player->GetLifes();
  std::uint64_t nextTouch = 0;
  float golemTop = golemStart;
  auto react = [&] {
    if (!boss.dying) golemTop = boss.transform().Position().y;
    if (arena.Frame() < nextTouch) return;
    // At each wall: jump up against it, then jump off it to the ledge above.
    if (arena.HeroState() == State::stop || arena.HeroState() == State::wall) {
      arena.Hold(20);
      nextTouch = arena.Frame() + 22;
    }
  };
  ASSERT_TRUE(arena.Play([&] { return arena.Completed(); }, react, 60 * 40));
  EXPECT_TRUE(boss.dying);
  EXPECT_GT(golemTop, golemStart + 10);  // it rose after the hero all the way
  EXPECT_EQ(arena.player->GetLifes(), lifes);
  EXPECT_TRUE(arena.gameManager->hasKey);
}

TEST(BossArenas, Level50TheHeroOpensTheCabinDivesIntoItFiveTimesAndTakesTheKeyTheMachineLeaves) {
  Arena arena("Boss04", 50);
  auto& boss = *arena.Component<game::Boss04Manager>("Boss04");
  arena.Start();
  game::EnemyManager& cabin = boss.Cabin();
  std::uint64_t nextTouch = 0, diveFrom = 0;
  bool diving = false;
  auto react = [&] {
    const engine::Vec3 at = arena.HeroAt();
    const engine::Vec3 c = cabin.transform().Position();
    const State s = arena.HeroState();
    if (s == State::jump && diving && arena.Frame() >= diveFrom && arena.player->HasEnemyTarget()) {
      arena.Tap();  // dive into the target
      diving = false;
      nextTouch = arena.Frame() + 10;
      return;
    }
    if (arena.Frame() < nextTouch) return;
    if (s == State::stop || s == State::wall) {  // carried past the loop: jump off the end wall, back into it
      arena.Tap();
      nextTouch = arena.Frame() + 6;
      return;
    }
    if (s != State::run) return;
    if (arena.gameManager->hasKey && at.x > 63 && at.x < 65) {  // over the loop to the door
      arena.Hold(30);
      nextTouch = arena.Frame() + 31;
      return;
    }
    auto jumpAt = [&](float targetX) {
      const float ahead = targetX - at.x;
      if (ahead < 1 || ahead > 4.5f) return false;
      arena.Hold(10);  // up towards it, then dive once it is marked
      diving = true;
      diveFrom = arena.Frame() + 12;
      nextTouch = arena.Frame() + 12;
      return true;
    };
    if (cabin.harm == game::Base::OnOff::on && jumpAt(c.x)) return;
    for (engine::GameObject* drop : arena.Named("EnemyDrop")) {
      auto* bug = drop->GetComponent<game::EnemyManager>();
      if (bug->isAlive && jumpAt(drop->transform().Position().x)) return;
    }
  };
  ASSERT_TRUE(arena.Play([&] { return arena.Completed(); }, react, 60 * 90));
  EXPECT_TRUE(boss.dying);
  EXPECT_TRUE(arena.gameManager->hasKey);
}
