// The hazards fixture level (assets/levels/FixtureHazards.tmj over the game's
// level base scene) with the real hero: every hazard kind set up from the map's
// properties and links, at work together, through a pause and a restart.
// Layout, in world units (ground top at y = 4): the hero starts at (3, 6) and
// runs right into a tiny saw at x 12 and a mine at x 60; everything else sits
// above its path: a shuttling saw, a lifting saw, a big saw, a launcher firing
// at a pillar (x 30..32, y 10..14), a laser from x 36 to 44 at y 13, a bomb
// generator over a shelf (y 9..10), a rotor, a drill on a shelf, lava rising
// from y = -6, and an end wall at x 78.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/resources/Resources.h"
#include "game/core/GameManager.h"
#include "game/core/Parameters.h"
#include "game/objects/BombManager.h"
#include "game/objects/LaserCapManager.h"
#include "game/objects/LavaManager.h"
#include "game/objects/MineManager.h"
#include "game/objects/RotorBladeManager.h"
#include "game/objects/SawBladeManager.h"
#include "game/objects/SawCapManager.h"
#include "game/player/PlayerManager.h"
#include "../GameTestWorld.h"
#include "support/EngineStack.h"
#include "support/GameOptions.h"

namespace {

// The real assets and project settings, no touches; sounds are recorded.
struct FixtureHazards : ::testing::Test, testsupport::EngineStack {
  game::PlayerManager* hero = nullptr;
  game::GameManager* gameManager = nullptr;

  FixtureHazards() : EngineStack(Options()) {
    store.Set("DIFFICULTY", "milky");  // three lives
    world.LoadSceneNow("FixtureHazards");
    hero = world.FindWithTag("Player")->GetComponent<game::PlayerManager>();
    gameManager = world.FindWithTag("GameManager")->GetComponent<game::GameManager>();
    world.FindWithTag("Parameters")->GetComponent<game::Parameters>()->levelId = 1;
  }

  static testsupport::EngineOptions Options() {
    testsupport::EngineOptions options = testsupport::GameOptions(engine::Resources::Default(nullptr).Roots());
    options.touches = false;
    return options;
  }

  template <class T>
  T& Named(const char* name) {
    engine::GameObject* o = world.Find(name);
    if (!o) throw std::runtime_error(std::string("no object ") + name);
    return *o->GetComponent<T>();
  }
  void RunFor(float seconds) {
    for (int i = 0, n = int(seconds * 60 + 0.5f); i < n; ++i) world.Frame();
  }
  int Count(const char* tag) const { return int(world.FindGameObjectsWithTag(tag).size()); }
};

}  // namespace

TEST_F(FixtureHazards, MapPropertiesAndLinksReachTheHazards) {
  auto& shuttle = Named<game::SawBladeManager>("Shuttle");
  EXPECT_TRUE(shuttle.dynamic);
  EXPECT_EQ(shuttle.speed, 3.0f);
  EXPECT_EQ(shuttle.length, 6.0f);
  EXPECT_EQ(Named<game::SawBladeManager>("Lift").direction, game::Base::Direction::up);
  EXPECT_FALSE(Named<game::SawBladeManager>("GroundSaw").dynamic);
  auto& laser = Named<game::LaserCapManager>("LaserMain");
  EXPECT_TRUE(laser.isMain);
  EXPECT_EQ(laser.linkedCap.Get(), world.Find("LaserFar"));
  EXPECT_FALSE(Named<game::LaserCapManager>("LaserFar").isMain);
  EXPECT_EQ(Named<game::SawCapManager>("Launcher").waitDuration, 1.0f);
  EXPECT_EQ(Named<game::RotorBladeManager>("Rotor").bladeDistance, 3.0f);
  EXPECT_EQ(Named<game::LavaManager>("Lava").speed, 0.3f);
}

// The hero runs into the ground saw and then the mine, a life each; meanwhile
// the launcher's saws shatter on the pillar, the laser fires, bombs land and
// stay on their shelf, the rotor turns and the lava rises.
TEST_F(FixtureHazards, EveryHazardAtWorkWithTheHero) {
  world.Frame();
  ASSERT_EQ(hero->GetLifes(), 3);
  RunFor(1.5f);
  EXPECT_EQ(hero->GetLifes(), 2) << "the ground saw";
  RunFor(3);
  EXPECT_FALSE(Named<game::MineManager>("GroundMine").IsArmed());
  EXPECT_EQ(hero->GetLifes(), 1) << "the mine";

  RunFor(2.5f);  // 7 s in
  // Each bomb lands on the one before it: the pair explodes and falls through
  // the shelf, invisible; the next one lands on the shelf again.
  int resting = 0, exploded = 0;
  for (engine::GameObject* bomb : world.FindGameObjectsWithTag("Bomb")) {
    if (bomb->GetComponent<engine::Collider>()->IsEnabled()) {
      ++resting;
      EXPECT_NEAR(bomb->transform().Position().y, 10.34f, 0.05f) << "on the shelf";
    } else {
      ++exploded;
      EXPECT_LT(bomb->transform().Position().y, 9.0f);
    }
  }
  EXPECT_EQ(resting, 1);
  EXPECT_EQ(exploded, 2);
  for (engine::GameObject* saw : world.FindGameObjectsWithTag("LaunchedSaw"))
    EXPECT_LT(saw->transform().Position().x, 30.0f) << "every saw that reached the pillar shattered";
  EXPECT_NE(world.Find("SawShatter"), nullptr);
  EXPECT_NE(Named<game::LaserCapManager>("LaserMain").beamScale, (engine::Vec3{}));
  EXPECT_NEAR(Named<game::LaserCapManager>("LaserMain").beamScale.x, 8, 1e-3f);
  EXPECT_GT(std::abs(world.Find("Rotor")->transform().Find("Hub")->Rotation().ZDegrees()), 1.0f);
  EXPECT_NEAR(world.Find("Lava")->transform().Position().y, -6 + 0.3f * 7, 0.05f);
}

// Paused for 10 s the level stands still: nothing fires, falls or rises; on
// resume the rhythms take up where they stopped. A restart puts everything back.
TEST_F(FixtureHazards, PauseFreezesTheLevelAndARestartPutsItBack) {
  world.Frame();
  RunFor(2.2f);
  auto& launcher = Named<game::SawCapManager>("Launcher");
  const float nextShot = launcher.WaitEndTime();
  const float lavaY = world.Find("Lava")->transform().Position().y;
  const engine::Vec3 shuttleAt = world.Find("Shuttle")->transform().Position();
  const int bombs = Count("Bomb");
  gameManager->SetPause(true, true, false);
  RunFor(10);
  EXPECT_EQ(world.Find("Lava")->transform().Position().y, lavaY);
  EXPECT_EQ(world.Find("Shuttle")->transform().Position(), shuttleAt);
  EXPECT_EQ(Count("Bomb"), bombs);
  gameManager->SetPause(false, true, false);
  EXPECT_NEAR(launcher.WaitEndTime(), nextShot + 10, 1e-3f);

  RunFor(1);
  gameManager->Reset();
  EXPECT_EQ(Count("Bomb"), 0);
  EXPECT_EQ(Count("LaunchedSaw"), 0);
  EXPECT_EQ(Count("LaserBeam"), 0);
  EXPECT_EQ(world.Find("Lava")->transform().Position().y, -6.0f);
  EXPECT_EQ(world.Find("Shuttle")->transform().Position(), (engine::Vec3{8, 12, 0}));
  EXPECT_TRUE(Named<game::MineManager>("GroundMine").IsArmed());
}
