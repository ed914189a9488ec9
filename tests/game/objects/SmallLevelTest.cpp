// The small level played headless from its saved solution, to the end and the
// stored progress.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/DataError.h"
#include "game/objects/CandyBarManager.h"
#include "game/objects/DoorManager.h"
#include "ObjectLevel.h"

using namespace objecttest;
using ::testing::ElementsAre;

namespace {

std::string ListWithFirst(int first) {
  std::string list = std::to_string(first);
  for (int i = 1; i < 50; ++i) list += ",0";
  return list;
}

struct SmallLevelRun : ObjectLevel {
  explicit SmallLevelRun(const std::string& difficulty) {
    store.Set("DIFFICULTY", difficulty);
    Load("SmallLevelPlay", 1);  // the level scene over assets/levels/SmallLevel.tmj
    input = engine::ScriptedInputSource::Load(std::string(SOURCE_ASSETS_DIR) + "/levels/SmallLevel.solution");
  }
  // Plays until the level is completed (true) or 30 s have passed.
  bool Play() { return RunUntil([&] { return gameManager->GetPause(); }, 30 * 60); }
};

}  // namespace

TEST(SmallLevel, SolutionFinishesTheLevelOnTheHardDifficulty) {
  SmallLevelRun level("crunchy");
  ASSERT_TRUE(level.Play()) << "stopped at x " << level.HeroPosition().x << ", "
                            << game::Base::Name(level.hero->playerState);
  EXPECT_TRUE(level.gameManager->hasKey);
  EXPECT_TRUE(level.gameManager->hasCandy);
  EXPECT_EQ(level.hero->GetLifes(), 1);  // never hit: the hard difficulty has one life
  EXPECT_LT(level.Now(), 10.0f);

  // Door 10000 and candy 5000, and a time bonus for being well under the 22 s expected.
  const int total = level.parameters->finalScore;
  EXPECT_EQ(level.gameManager->score, 15000);
  EXPECT_EQ(total, int(15000 + level.gameManager->timeBonus));
  EXPECT_GT(level.gameManager->timeBonus, 6000);
  EXPECT_EQ(level.gameManager->starScore, 3);
  EXPECT_EQ(level.ObjectsNamed("EndLevelDialog").size(), 1u);

  // Both difficulties' lists hold the result; the candy total is the hard list's.
  for (const char* d : {"EASY", "HARD"}) {
    EXPECT_EQ(level.store.Get(std::string("STAR") + d), ListWithFirst(3)) << d;
    EXPECT_EQ(level.store.Get(std::string("SCORE") + d), ListWithFirst(total)) << d;
    EXPECT_EQ(level.store.Get(std::string("CANDY") + d), ListWithFirst(1)) << d;
  }
  EXPECT_EQ(level.store.Get("CANDYTOTAL"), "1");
  for (const char* key : {"STARHARD", "SCOREHARD", "CANDYHARD", "STAREASY", "SCOREEASY", "CANDYEASY", "CANDYTOTAL"})
    RecordProperty(key, level.store.Get(key));  // the stored progress, in the test report
  const std::string board = game::PlatformManager::GameId(0);
  EXPECT_THAT(level.Reports(), ElementsAre("ReportScore " + std::to_string(total) + " " + board));
}

TEST(SmallLevel, SolutionOnTheEasyDifficultyFillsOnlyTheEasyLists) {
  SmallLevelRun level("milky");
  ASSERT_TRUE(level.Play());
  EXPECT_EQ(level.hero->GetLifes(), 3);
  EXPECT_EQ(level.store.Get("STAREASY"), ListWithFirst(3));
  EXPECT_EQ(level.store.Get("CANDYEASY"), ListWithFirst(1));
  EXPECT_EQ(level.store.Get("STARHARD"), ListWithFirst(0));
  EXPECT_EQ(level.store.Get("CANDYHARD"), ListWithFirst(0));
  EXPECT_EQ(level.store.Get("CANDYTOTAL"), "0");
  EXPECT_TRUE(level.Reports().empty());
}

TEST(SmallLevel, WithoutTouchesTheSawAndTheMineTakeTheHardHerosOnlyLife) {
  SmallLevelRun level("crunchy");
  level.input = engine::ScriptedInputSource{};
  level.Frames(150);
  EXPECT_LT(level.HeroPosition().x, 30);  // knocked out at the saw
  EXPECT_EQ(level.gameManager->GetPause(), false);
  EXPECT_EQ(level.store.Get("STARHARD"), ListWithFirst(0));
}
