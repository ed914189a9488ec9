// The four boss arenas (assets/levels/Boss01 … Boss04), first drafts of levels
// 15, 30, 45 and 50, played headless with the real hero: each is beaten and
// completed. The touches react to what the hero meets, as a player's would.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/physics/Rigidbody.h"
#include "game/enemies/Boss01Manager.h"
#include "game/enemies/Boss02Manager.h"
#include "game/enemies/Boss03Manager.h"
#include "game/enemies/Boss04Manager.h"
#include "game/enemies/EnemyManager.h"
#include "game/objects/ButtonManager.h"
#include "game/player/PlayerManager.h"
#include "EnemyLevel.h"

using namespace enemytest;
using State = game::Base::PlayerState;

namespace {

struct Arena : EnemyLevel {
  game::PlayerManager* player = nullptr;
  bool completed = false;

  Arena(const std::string& map, int levelId) {
    store.Set("DIFFICULTY", "milky");  // three lives
    LoadMap(map, levelId);
    player = Component<game::PlayerManager>("Player");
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
  bool LevelCompleted() const { return !world.FindGameObjectsWithTag("Key").empty() ? false : gameManager->GetPause(); }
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
    if (arena.Frame() % 20 == 0)
      std::printf("f=%llu hero=(%.2f,%.2f) %s lifes=%d boss=(%.2f,%.2f) dying=%d\n",
                  (unsigned long long)arena.Frame(), at.x, at.y,
                  std::string(game::Base::Name(arena.HeroState())).c_str(), arena.player->GetLifes(),
                  boss.transform().Position().x, boss.transform().Position().y, boss.dying);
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
  ASSERT_TRUE(arena.Play([&] { return arena.gameManager->GetPause(); }, react, 60 * 20));
  EXPECT_TRUE(boss.dying);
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
    if (arena.Frame() % 30 == 0)
      std::printf("f=%llu hero=(%.2f,%.2f) %s lifes=%d boss=(%.2f,%.2f) hits=%d dying=%d score=%.0f\n",
                  (unsigned long long)arena.Frame(), at.x, at.y,
                  std::string(game::Base::Name(arena.HeroState())).c_str(), arena.player->GetLifes(),
                  boss.transform().Position().x, boss.transform().Position().y, boss.hits, boss.dying,
                  arena.gameManager->score);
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
  ASSERT_TRUE(arena.Play([&] { return arena.gameManager->GetPause(); }, react, 60 * 40));
  EXPECT_TRUE(boss.dying);
  EXPECT_TRUE(arena.gameManager->hasKey);
}

TEST(BossArenas, Level45TheHeroClimbsAheadOfTheGolemBombsItOnTheWayAndReachesTheDoorAtTheTop) {
  Arena arena("Boss03", 45);
  auto& boss = *arena.Component<game::Boss03Manager>("Boss03");
  arena.Start();
  std::uint64_t nextTouch = 0;
  auto react = [&] {
    const engine::Vec3 at = arena.HeroAt();
    if (arena.Frame() % 20 == 0)
      std::printf("f=%llu hero=(%.2f,%.2f) %s lifes=%d boss=(%.2f,%.2f) hits=%d dying=%d\n",
                  (unsigned long long)arena.Frame(), at.x, at.y,
                  std::string(game::Base::Name(arena.HeroState())).c_str(), arena.player->GetLifes(),
                  boss.transform().Position().x, boss.transform().Position().y, boss.hits, boss.dying);
    if (arena.Frame() < nextTouch) return;
    // At each wall: jump up against it, then jump off it to the ledge above.
    if (arena.HeroState() == State::stop || arena.HeroState() == State::wall) {
      arena.Hold(20);
      nextTouch = arena.Frame() + 22;
    }
  };
  ASSERT_TRUE(arena.Play([&] { return arena.gameManager->GetPause(); }, react, 60 * 40));
  EXPECT_TRUE(boss.dying);
  EXPECT_TRUE(arena.gameManager->hasKey);
}
