// The bosses' cannons are saw launchers like any other: the level controller
// finds them by their tag, so a pause shifts their next shot and a reset
// starts their rhythm again.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "../enemies/EnemyLevel.h"
#include "game/objects/SawCapManager.h"

using namespace enemytest;

namespace {

struct CannonCase {
  int levelId;
  size_t cannons;
};

class BossCannons : public ::testing::TestWithParam<CannonCase> {};

TEST_P(BossCannons, ArePausedAndResetLikeEverySawLauncher) {
  const CannonCase c = GetParam();
  EnemyLevel level;
  char scene[16];
  std::snprintf(scene, sizeof scene, "Level%02d", c.levelId);
  level.LoadMap(scene, c.levelId);
  std::vector<game::SawCapManager*> cannons;
  // Objects that carry the tag without a SawCapManager are passed over.
  for (engine::GameObject* cap : level.world.FindGameObjectsWithTag("SawCap"))
    if (auto* manager = cap->GetComponent<game::SawCapManager>()) cannons.push_back(manager);
  // Stops the test here on a wrong count; with an empty list the loops below would pass without
  // checking anything.
  ASSERT_EQ(cannons.size(), c.cannons) << "the cannons carry the saw launchers' tag";
  level.Start();
  level.Frames(30);
  std::vector<float> due;
  for (auto* cannon : cannons) due.push_back(cannon->WaitEndTime());

  level.gameManager->SetPause(true, true, false);
  level.Frames(600);
  level.gameManager->SetPause(false, true, false);
  // The 600 paused frames last 10 s at 60 frames a second, so a shot due at 2.5 s must now be due
  // at 12.5 s. The tolerance is three frames.
  for (size_t i = 0; i < cannons.size(); ++i)
    EXPECT_NEAR(cannons[i]->WaitEndTime(), due[i] + 10, 0.05f) << "cannon " << i << ": a pause moves its next shot";

  level.Frames(30);
  level.gameManager->Reset();
  const float now = level.world.time.time;
  // After a reset the next shot is one whole waitDuration away, counted from the reset and not
  // from what was left of the old wait.
  for (size_t i = 0; i < cannons.size(); ++i)
    EXPECT_NEAR(cannons[i]->WaitEndTime(), now + cannons[i]->waitDuration, 0.05f) << "cannon " << i << ": a reset";
}

// The generator names the cases Level15 and Level30, since test names may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(BossLevels, BossCannons, ::testing::Values(CannonCase{15, 1}, CannonCase{30, 2}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.levelId); });

}  // namespace
