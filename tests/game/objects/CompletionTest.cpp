// Completing a level: time bonus and stars, the stored best results per
// difficulty, the candy total, the boss markers and what is reported.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numeric>
#include <sstream>

#include "engine/core/Log.h"
#include "../LevelTestWorld.h"

using namespace gametest;
using ::testing::ElementsAre;
using Result = game::GameManager::AttemptResult;

namespace {

std::vector<int> List(const std::string& text) {
  std::vector<int> out;
  std::stringstream in(text);
  for (std::string entry; std::getline(in, entry, ',');) out.push_back(std::stoi(entry));
  return out;
}

std::string ListText(std::vector<int> list) {
  std::string text;
  for (size_t i = 0; i < list.size(); ++i) text += (i ? "," : "") + std::to_string(list[i]);
  return text;
}

// A level in code over the test tables (level L expects L * 1000 ms and
// L * 100 + 10000 points) with the store prepared before it starts.
struct Completion : LevelTestWorld {
  // difficulty: the stored "DIFFICULTY" ("milky" or "crunchy"), read by the parameters at start.
  void Play(int levelId, const std::string& difficulty, const std::function<void()>& prepareStore = {}) {
    store.Set("DIFFICULTY", difficulty);
    if (prepareStore) prepareStore();
    StartLevel(levelId);
    platformManager->ClearRequests();
  }
  // Plays `seconds` of the attempt, scores `score` and reaches the door.
  void Finish(float seconds, float score, bool candy = false) {
    Frames(int(seconds * 60 + 0.5f));
    gameManager->score = score;
    gameManager->hasCandy = candy;
    gameManager->CompleteLevel();
  }
  std::vector<int> Stored(const std::string& key) const { return List(store.Get(key)); }
  std::vector<std::string> Reports() const {
    std::vector<std::string> out;
    for (const std::string& r : platformManager->Requests())
      if (r.rfind("Report", 0) == 0) out.push_back(r);
    return out;
  }
  static std::string Id(int index) { return game::PlatformManager::GameId(index); }
};

struct CompletionTest : Completion, ::testing::WithParamInterface<int> {};

// Creates an empty object named after the template, as the dialog's stand-in.
struct DialogLoader final : engine::SceneLoader {
  std::vector<std::string> created;
  void LoadScene(engine::World&, const std::string&) override {}
  engine::GameObject& Instantiate(engine::World& world, const engine::PrefabRef& prefab, engine::Transform*) override {
    created.push_back(prefab.Name());
    return world.CreateDormantObject(prefab.Name());
  }
};

}  // namespace

TEST(ScoreAttempt, WorkedExamples) {
  const struct {
    float realTimeMs, score, expectedTimeMs, expectedScore;
    float bonus;
    int stars;
  } cases[] = {
      {50000, 10000, 60000, 15000, 5000, 3},   // 5000 points faster: (10000 + 5000) / 15000 = 1
      {70000, 10000, 60000, 10000, 0, 1},      // 5000 slower: shown and saved as 0, the ratio takes -5000
      {60000, 10000, 60000, 12000, 0, 2},      // 0.833
      {60000, 9000, 60000, 12000, 0, 2},       // exactly 0.75
      {60000, 8999, 60000, 12000, 0, 1},       // just under
      {50000.4f, 10000, 50000, 10000, 0, 3},   // -0.2 truncated toward zero: no bonus, not -1
      {59999, 10000, 60000, 10001, 0, 2},      // half a point: truncated to 0, ratio just under 1
  };
  for (const auto& c : cases) {
    const Result r = game::GameManager::ScoreAttempt(c.realTimeMs, c.score, c.expectedTimeMs, c.expectedScore);
    EXPECT_EQ(r.timeBonus, c.bonus) << c.realTimeMs << " ms, " << c.score;
    EXPECT_EQ(r.timeBonusDisplay, c.bonus) << c.realTimeMs << " ms, " << c.score;
    EXPECT_EQ(r.starScore, c.stars) << c.realTimeMs << " ms, " << c.score;
  }
  EXPECT_FLOAT_EQ(game::GameManager::ScoreAttempt(70000, 10000, 60000, 10000).ratio, 0.5f);
}

TEST_F(Completion, CompletingScoresTheAttemptSavesItPausesAndOpensTheDialog) {
  // Level 20 expects 20 s and 12000 points; 15 s of play is worth 2500 bonus points.
  DialogLoader dialogs;
  world.SetSceneLoader(&dialogs);
  Play(20, "milky");
  gameManager->endLevelDialog = engine::PrefabRef("EndLevelDialog");
  Finish(15, 10000);
  ASSERT_THAT(dialogs.created, ElementsAre("EndLevelDialog"));
  EXPECT_EQ(world.Find("EndLevelDialog")->transform().Position(), engine::Vec3{});
  EXPECT_EQ(gameManager->timeBonus, 2500);
  EXPECT_EQ(gameManager->timeBonusDisplay, 2500);
  EXPECT_EQ(gameManager->starScore, 3);  // 12500 / 12000
  EXPECT_EQ(parameters->finalScore, 12500);
  EXPECT_TRUE(gameManager->GetPause());
  EXPECT_EQ(Stored("STAREASY")[19], 3);
  EXPECT_EQ(Stored("SCOREEASY")[19], 12500);
  EXPECT_EQ(Stored("STAREASY").size(), 50u);
  const std::vector<int> stars = Stored("STAREASY");
  EXPECT_EQ(std::accumulate(stars.begin(), stars.end(), 0), 3);  // only this level's entry changed
}

TEST_F(Completion, PausedTimeIsNotPlayTime) {
  Play(20, "milky");
  Frames(300);
  gameManager->SetPause(true, true, false);
  Frames(600);  // 10 s paused
  gameManager->SetPause(false, true, false);
  Finish(10, 10000);  // 5 + 10 s of play in all
  EXPECT_NEAR(gameManager->timeBonus, 2500, 10);
}

TEST_F(Completion, AWorseResultNeverLowersTheStoredBest) {
  Play(5, "crunchy", [&] {
    std::vector<int> stars(50, 0), scores(50, 0);
    stars[4] = 3;
    scores[4] = 99999;
    store.Set("STARHARD", ListText(stars));
    store.Set("SCOREHARD", ListText(scores));
    stars[4] = 1;  // the easy list has a worse best: the hard attempt improves it
    scores[4] = 100;
    store.Set("STAREASY", ListText(stars));
    store.Set("SCOREEASY", ListText(scores));
  });
  Finish(20, 5000);  // slow: one star, no bonus
  ASSERT_EQ(gameManager->starScore, 1);
  EXPECT_EQ(Stored("STARHARD")[4], 3);
  EXPECT_EQ(Stored("SCOREHARD")[4], 99999);
  EXPECT_EQ(Stored("STAREASY")[4], 1);
  EXPECT_EQ(Stored("SCOREEASY")[4], 5000);
}

TEST_F(Completion, EasyCompletionTouchesOnlyTheEasyListsAndReportsNothing) {
  Play(7, "milky");
  const std::string hardStars = store.Get("STARHARD"), hardScores = store.Get("SCOREHARD");
  Finish(3, 10000, true);
  EXPECT_EQ(Stored("STAREASY")[6], 3);
  EXPECT_EQ(Stored("SCOREEASY")[6], 12000);
  EXPECT_EQ(Stored("CANDYEASY")[6], 1);
  EXPECT_EQ(store.Get("STARHARD"), hardStars);
  EXPECT_EQ(store.Get("SCOREHARD"), hardScores);
  EXPECT_EQ(store.Get("CANDYHARD"), ZeroList());
  EXPECT_EQ(store.Get("CANDYTOTAL"), "0");
  EXPECT_TRUE(Reports().empty());
}

TEST_F(Completion, ACompletedLevelIsKeptInTheCopyADamagedStoreComesBackFrom) {
  Play(7, "milky");
  Finish(3, 10000, true);
  const std::string stars = store.Get("STAREASY");
  ASSERT_TRUE(std::filesystem::exists(store.BackupFile()));
  engine::KeyValueStore copy(store.BackupFile());
  EXPECT_EQ(copy.Get("STAREASY"), stars);
  EXPECT_EQ(copy.Get("CANDYEASY"), store.Get("CANDYEASY"));
}

TEST_F(Completion, HardCompletionUpdatesBothListsAndReportsOnlyTheHardSum) {
  Play(7, "crunchy", [&] {
    std::vector<int> scores(50, 0);
    scores[0] = 1000;  // another level's best on the easy list only
    store.Set("SCOREEASY", ListText(scores));
  });
  Finish(3, 10000);
  EXPECT_EQ(Stored("SCOREEASY")[6], 12000);
  EXPECT_EQ(Stored("SCOREHARD")[6], 12000);
  EXPECT_EQ(Stored("STARHARD")[6], 3);
  // The leaderboard is the hard difficulty's: the easy list's sum is never reported.
  EXPECT_THAT(Reports(), ElementsAre("ReportScore 12000 " + Id(0)));
  EXPECT_EQ(store.Get("CANDYHARD"), ZeroList());  // no candy in this attempt
}

TEST_F(Completion, CandyTotalAndTheHighestCandyAchievementOnTheHardDifficulty) {
  Play(12, "crunchy", [&] {
    std::vector<int> hard(50, 0), easy(50, 0);
    for (int i = 0; i < 19; ++i) hard[size_t(i) + 20] = 1;  // 19 candies on hard, level 12 not among them
    for (int i = 0; i < 29; ++i) easy[size_t(i) + 20] = 1;  // 29 on easy
    store.Set("CANDYHARD", ListText(hard));
    store.Set("CANDYEASY", ListText(easy));
  });
  Finish(30, 10000, true);
  EXPECT_EQ(Stored("CANDYHARD")[11], 1);
  EXPECT_EQ(Stored("CANDYEASY")[11], 1);
  // 30 easy candies earn nothing: only the 20 hard ones count (achievement 2, not 3).
  EXPECT_EQ(store.Get("CANDYTOTAL"), "20");
  EXPECT_THAT(Reports(), ElementsAre(::testing::StartsWith("ReportScore"), "ReportAchievement " + Id(2)));
}

TEST_F(Completion, CandyBelowTenReportsNoAchievementButKeepsTheTotal) {
  Play(2, "crunchy");
  Finish(1, 10000, true);
  EXPECT_EQ(store.Get("CANDYTOTAL"), "1");
  for (const std::string& report : Reports()) EXPECT_THAT(report, ::testing::StartsWith("ReportScore"));
}

TEST_P(CompletionTest, BossLevelOnTheHardDifficultyReportsItsAchievementAndStoresItsMarker) {
  const int level = GetParam();
  const int boss = level == 50 ? 4 : level / 15;
  Play(level, "crunchy");
  Finish(1, 10000);
  EXPECT_EQ(store.Get("BOSS" + std::to_string(boss)), "1");
  EXPECT_EQ(Reports().back(), "ReportAchievement " + Id(6 + boss));
}

INSTANTIATE_TEST_SUITE_P(BossLevels, CompletionTest, ::testing::Values(15, 30, 45, 50));

TEST_F(Completion, BossLevelOnTheEasyDifficultyLeavesTheMarkerAlone) {
  Play(15, "milky");
  Finish(1, 10000);
  EXPECT_EQ(store.Get("BOSS1"), "");
  EXPECT_TRUE(Reports().empty());
}

TEST_F(Completion, DebugScoresLogsTheInputsAndResults) {
  std::vector<std::string> lines;
  const engine::Log::Sink previous = engine::Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
  Play(20, "milky");
  parameters->debugScores = true;
  Finish(15, 10000);
  engine::Log::SetSink(previous);
  EXPECT_THAT(lines, ElementsAre("Expected Time: 20000", ::testing::StartsWith("Real Time: 1500"),
                                 "Time Bonus: 2500", "Expected Score: 12000", "Real Score: 10000",
                                 ::testing::StartsWith("Score Diff: 1.04"), "Star Score: 3"));
}

// A list damaged outside the game is read as absent when the game starts: the
// completion saves into a fresh list instead of stopping the game.
TEST_F(Completion, AMalformedStoredListIsReadAsAbsent) {
  Play(3, "milky", [&] { store.Set("STAREASY", "0,0,zero"); });
  EXPECT_EQ(DataErrorOf([&] { Finish(1, 10000); }), "(no error)");
  const std::vector<int> stars = Stored("STAREASY");
  ASSERT_EQ(stars.size(), 50u);
  EXPECT_GT(stars[2], 0);
  EXPECT_EQ(stars[1], 0);
}
