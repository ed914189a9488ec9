// The level report's measures, on small fixture maps whose answers are known by
// construction (tests/fixtures/levelreport/make-maps.py), and its judgement.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "app/LevelReport.h"

namespace {

using app::LevelReport;

engine::Resources FixtureResources() {
  std::vector<std::filesystem::path> roots = {std::string(NUBBO_TEST_FIXTURES) + "/levelreport"};
  const engine::Resources game = engine::Resources::Default(nullptr);
  roots.insert(roots.end(), game.Roots().begin(), game.Roots().end());
  return engine::Resources(roots);
}

LevelReport::Figures MeasureFixture(const std::string& map, int id, bool exact = false) {
  return LevelReport::Measure(FixtureResources(), {{id, map, map, LevelReport::WorldOfLevel(id)}}, 4, exact).front();
}

bool HasMiss(const LevelReport::Figures& f, const std::string& words) {
  return std::any_of(f.misses.begin(), f.misses.end(), [&](const std::string& m) { return m.find(words) != std::string::npos; });
}

}  // namespace

TEST(LevelReport, NarrowestWindowIsTheTightestTouchsFramesAroundTheSolution) {
  const LevelReport::Figures one = MeasureFixture("OneSaw", 1);
  ASSERT_EQ(one.error, "");
  EXPECT_EQ(one.hard.outcome, app::LevelWatch::Outcome::completed);
  EXPECT_EQ(one.touches, 1);
  EXPECT_EQ(one.narrowestWindow, 6);  // taps from frame 84 to 89
  EXPECT_EQ(one.narrowestTouch, 0);
  EXPECT_FALSE(one.windowCapped);
  EXPECT_EQ(one.objectKinds, (std::vector<std::string>{"Door", "Key", "Player", "SawSmall"}));

  const LevelReport::Figures two = MeasureFixture("TwoSaws", 1);
  ASSERT_EQ(two.error, "");
  EXPECT_EQ(two.touches, 2);
  EXPECT_EQ(two.narrowestWindow, 3);  // the second tap, frames 137 to 139
  EXPECT_EQ(two.narrowestTouch, 1);
  EXPECT_TRUE(HasMiss(two, "touch 2 has a window of 3 frames")) << two.misses.front();

  // Runs that come back to the solution's state are not played to the end; played, they end the same.
  const LevelReport::Figures exact = MeasureFixture("TwoSaws", 1, true);
  EXPECT_EQ(exact.narrowestWindow, 3);
  EXPECT_EQ(exact.narrowestTouch, 1);
}

TEST(LevelReport, ARhythmClimbsTheStepThatNoTouchNeverPasses) {
  const LevelReport::Figures step = MeasureFixture("OneStep", 4);
  ASSERT_EQ(step.error, "");
  EXPECT_FALSE(step.finishesUntouched);
  // Tapping once a second, a tap always comes while the hero waits at the step.
  EXPECT_NE(std::find(step.rhythms.begin(), step.rhythms.end(), 60), step.rhythms.end());
  EXPECT_TRUE(HasMiss(step, "a steady rhythm finishes it"));
  // The first three levels may be finished by a rhythm.
  LevelReport::Figures early = step;
  early.level.id = 3;
  LevelReport::Judge(early);
  EXPECT_FALSE(HasMiss(early, "rhythm"));
}

TEST(LevelReport, EachFigureIsJudgedByItsLevelsWorld) {
  LevelReport::Figures f;
  f.hard.outcome = f.easy.outcome = app::LevelWatch::Outcome::completed;
  f.hard.candy = f.easy.candy = true;
  struct Case {
    int level;
    std::uint64_t lastFrame;  // of the solution run
    int touches, window;
    const char* miss;         // nullptr: meets every figure
  } cases[] = {
      {1, 1800, 8, 10, nullptr},
      {1, 1800, 7, 10, "7 touches (world: at least 8)"},
      {1, 1800, 8, 9, "window of 9 frames (world: at least 10)"},
      {1, 1000, 8, 10, "lasts 16.7 s (world: 20-35 s)"},
      {16, 1800, 12, 7, nullptr},
      {16, 1800, 11, 7, "11 touches (world: at least 12)"},
      {31, 1800, 15, 5, nullptr},
      {31, 1700, 15, 5, "lasts 28.3 s (world: 30-50 s)"},
      {50, 3599, 18, 4, nullptr},
      {50, 3660, 18, 4, "lasts 61.0 s (world: 30-60 s)"},
      {50, 3599, 18, 3, "window of 3 frames (world: at least 4)"},
  };
  for (const Case& c : cases) {
    f.level = {c.level, "Level", "Map", LevelReport::WorldOfLevel(c.level)};
    f.hard.frame = c.lastFrame - 1;
    f.touches = c.touches;
    f.narrowestWindow = c.window;
    f.narrowestTouch = 0;
    LevelReport::Judge(f);
    if (!c.miss) EXPECT_TRUE(f.misses.empty()) << c.level << ": " << f.misses.front();
    else EXPECT_TRUE(f.misses.size() == 1 && HasMiss(f, c.miss)) << c.level << " " << c.miss;
  }
  // A lost life or a missed candy bar on either difficulty is a miss.
  f.level = {1, "Level", "Map", 1};
  f.hard.frame = 1799;
  f.easy.livesLost = 1;
  f.hard.candy = false;
  LevelReport::Judge(f);
  EXPECT_TRUE(HasMiss(f, "does not finish on easy without a lost life (lost1)"));
  EXPECT_TRUE(HasMiss(f, "does not take the candy bar on hard"));
}
