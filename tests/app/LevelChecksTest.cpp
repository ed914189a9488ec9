// The quick checks of every level, played in this process with its map's
// solution (assets/levels/<map>.solution): it finishes on both difficulties
// with no life lost; it does not finish with no touch; its map loads with no
// warning and has every piece of a level. The level report measures the rest.
#include <gtest/gtest.h>

#include <string>

#include "app/LevelPlayer.h"
#include "app/LevelReport.h"
#include "app/LevelStart.h"
#include "engine/resources/Resources.h"

namespace {

// The map the unbuilt levels still play: a flat run that needs no touch.
constexpr const char* kDraftMap = "LevelDraft";

// As the game finds them, the synthesised sounds beside the test program included.
engine::Resources GameResources() { return engine::Resources::Default(nullptr); }

class LevelCheck : public ::testing::TestWithParam<int> {};

}  // namespace

TEST_P(LevelCheck, SolutionFinishesCleanlyOnBothDifficultiesAndNoTouchDoesNot) {
  const engine::Resources resources = GameResources();
  const app::LevelReport::Level level = app::LevelReport::GameLevels(resources, {GetParam()}).front();
  if (level.map == kDraftMap) GTEST_SKIP() << level.scene << " still plays the draft map " << kDraftMap;
  const std::string solutionFile = "levels/" + level.map + ".solution";
  ASSERT_TRUE(resources.Find(solutionFile)) << level.scene << " ships no solution " << solutionFile;
  const auto solution = engine::ScriptedInputSource::Parse(resources.ReadText(solutionFile), solutionFile);

  app::LevelPlayer player(resources);
  std::string faults;
  for (bool easy : {true, false}) {
    app::LevelPlayer::Played played = player.Play({level.scene, easy, solution, 5400, true});
    const char* difficulty = easy ? "easy" : "hard";
    EXPECT_EQ(played.missingPieces, "") << level.scene;
    for (const std::string& line : played.startLines) ADD_FAILURE() << level.scene << " warns as it loads: " << line;
    const app::LevelWatch::Result& r = played.result;
    if (r.outcome != app::LevelWatch::Outcome::completed || r.livesLost > 0)
      faults += std::string(faults.empty() ? "" : "; ") + difficulty + ": " + app::LevelWatch::OutcomeName(r.outcome) +
                " at frame " + std::to_string(r.frame) + ", " + std::to_string(r.livesLost) + " lives lost";
  }
  EXPECT_EQ(faults, "") << level.scene << "'s solution " << solutionFile << " does not finish without a lost life";

  const auto untouched = player.Play({level.scene, true, {}, 5400}).result;
  EXPECT_NE(untouched.outcome, app::LevelWatch::Outcome::completed) << level.scene << " finishes with no touch";
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelCheck, ::testing::Range(1, 51),
                         [](const ::testing::TestParamInfo<int>& info) { return app::LevelStart::LevelSceneName(info.param); });
