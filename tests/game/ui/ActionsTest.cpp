// The named actions that buttons, check boxes and dialogs run (ActionManager).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ui/MenuDifficultyContainer.h"
#include "MenuTestWorld.h"

using namespace menutest;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::Not;

namespace {

// Runs named actions against a scripted menu world and checks what they leave behind: the scene
// asked for, the stored settings, the sprites and texts on screen, the platform's recorded
// requests and the clicks played. A test loads a scene, mostly through Show, then performs actions
// or taps and reads the result at once or after some frames. Show empties the loader's list once
// its two frames have run, so a later look at that list sees only loads the test itself caused.
// Clicks is a running count, so tests note it beforehand and compare the difference.
struct NamedActions : MenuTestWorld {
  void Show(const std::string& scene) {
    world.LoadSceneNow(scene);
    Frames(2);
    loader.loaded.clear();
  }
  int Clicks() const { return audio.PlayCount("ButtonClick"); }
};

TEST_F(NamedActions, BackDoesNothingOnTheMainMenuAndLeavesALevelForTheMainMenu) {
  Show("MainMenu");
  Ui().LoadScene("Options");
  ASSERT_TRUE(RunUntilScene("Options"));
  Ui().LoadScene("MainMenu");
  ASSERT_TRUE(RunUntilScene("MainMenu"));
  // Back needs a previous scene on record here; with none, staying on the main menu would prove
  // nothing.
  ASSERT_EQ(Ui().GetLoadedScenePre(), "Options");
  Actions().PerformAction("Back", 0);
  // As many frames as the last check of this test allows for a scene change, so a load started by
  // mistake would show.
  Frames(30);
  EXPECT_EQ(world.SceneName(), "MainMenu");

  Actions().PerformAction("GoToLevelSelect", 0);
  ASSERT_TRUE(RunUntilScene("LevelSelect"));
  Actions().GoToLevel(7);
  ASSERT_TRUE(RunUntilScene("Level07"));
  Actions().PerformAction("Back", 0);
  // The level was entered from LevelSelect, so arriving at MainMenu shows that Back does not
  // simply retrace the last step.
  EXPECT_TRUE(RunUntilScene("MainMenu", 30));
}

TEST_F(NamedActions, AnUnknownNameRunsNothingAndEveryActionNameIsKnown) {
  Show("MainMenu");
  Actions().PerformAction("GoToNowhere", 0);
  Actions().PerformAction("gotooptions", 0);
  Frames(30);
  EXPECT_TRUE(loader.loaded.empty());
  // Pins the size of the list, so adding or removing an action means changing this number; the
  // loop then checks that IsAction agrees with the list.
  EXPECT_EQ(game::ActionManager::ActionNames().size(), 35u);
  for (const std::string& name : game::ActionManager::ActionNames()) EXPECT_TRUE(game::ActionManager::IsAction(name));
}

TEST_F(NamedActions, GoingToALevelSetsItsTableFlagsAndLoadsItsScene) {
  Show("LevelSelect");
  Actions().GoToLevel(3);  // the test table: "Dark": "Yes" is not "yes"
  EXPECT_EQ(Params().GetLevelId(), 3);
  EXPECT_FALSE(Params().GetDark());
  EXPECT_FALSE(Params().GetBoss());
  // Read without running a frame, so this is the scene asked for. The number is padded to two
  // digits: 3 gives Level03, 15 gives Level15.
  EXPECT_EQ(Ui().GetLoadedScene(), "Level03");
  Actions().GoToLevel(2);  // no "Boss" key: a boss level
  EXPECT_TRUE(Params().GetBoss());
  Actions().GoToLevel(15);
  EXPECT_TRUE(Params().GetBoss());
  EXPECT_EQ(Ui().GetLoadedScene(), "Level15");
}

TEST_F(NamedActions, NextLevelAfterTheLastLevelShowsTheEnding) {
  Show("MainMenu");
  // Level 50 is the last one, so the next step must be the ending and not a Level51.
  Params().SetLevelId(50);
  Actions().PerformAction("NextLevel", 0);
  EXPECT_EQ(Ui().GetLoadedScene(), "Ending");
  EXPECT_TRUE(RunUntilScene("Ending", 30));

  // The scene is Ending by now, so NextLevel has to count from the level id in the parameters: 15
  // becomes 16.
  Params().SetLevelId(15);
  Actions().PerformAction("NextLevel", 0);
  EXPECT_EQ(Params().GetLevelId(), 16);
  EXPECT_EQ(Ui().GetLoadedScene(), "Level16");
}

TEST_F(NamedActions, SwitchingToEasyShowsTheEasyModeNoticeAndSwitchingToHardDoesNot) {
  // Stored before the scene loads, so that the menu comes up on the hard side; crunchy is hard and
  // milky is easy.
  SetStored("DIFFICULTY", "crunchy");
  Show("MainMenu");
  auto& difficulty = Find<game::MenuDifficultyContainer>("DifficultyContainer");
  ASSERT_FALSE(difficulty.IsEasy());
  EXPECT_EQ(SpriteOf(Named("Hard")), "ui/HardOn");
  const int clicks = Clicks();

  Actions().PerformAction("SwitchDifficulty", 0);
  EXPECT_EQ(Params().GetDifficulty(), game::Base::Difficulty::milky);
  EXPECT_EQ(Stored("DIFFICULTY"), "milky");
  EXPECT_EQ(SpriteOf(Named("Easy")), "ui/EasyOn");
  EXPECT_EQ(SpriteOf(Named("Hard")), "ui/HardOff");
  ASSERT_NE(Ui().GetDialog(), nullptr);
  EXPECT_EQ(Ui().GetDialog()->name, "DialogInfo");
  // The dialog exists as soon as the action returns, but its title is read only after a frame.
  Frames(1);
  EXPECT_EQ(TextOf(*world.FindWithTag("DialogTitle")), "Easy mode");
  EXPECT_EQ(Clicks(), clicks + 1);

  // The first notice has to go, or the null check after the second switch would find it still
  // open.
  Ui().RemoveDialog();
  Frames(1);
  Actions().PerformAction("SwitchDifficulty", 0);
  EXPECT_EQ(Params().GetDifficulty(), game::Base::Difficulty::crunchy);
  EXPECT_EQ(Stored("DIFFICULTY"), "crunchy");
  EXPECT_EQ(Ui().GetDialog(), nullptr);
  EXPECT_EQ(Clicks(), clicks + 2);
}

TEST_F(NamedActions, TappingADifficultySideChoosesItAndTheCountersFollow) {
  // Easy stars add up to 3 + 3 + 2 = 8 of 150, three for each of 50 levels, and easy candies to 1
  // + 1 = 2. Hard has one star and no stored candies, hence 1 and 0 after the switch.
  SetStored("STAREASY", List({3, 3, 2}));
  SetStored("STARHARD", List({1}));
  SetStored("CANDYEASY", List({1, 1}));
  world.LoadSceneNow("Splash");  // as the game launches: easy for a new player
  ASSERT_TRUE(RunUntilScene("MainMenu", 200));
  Frames(20);
  EXPECT_EQ(TextOf(Named("StarCounter")), "8 / 150");
  EXPECT_EQ(TextOf(Named("CandyCounter")), "2 / 50");

  Tap(Named("Easy"));  // the chosen side: nothing changes
  EXPECT_EQ(Params().GetDifficulty(), game::Base::Difficulty::milky);
  EXPECT_EQ(Ui().GetDialog(), nullptr);
  Tap(Named("Hard"));
  EXPECT_EQ(Params().GetDifficulty(), game::Base::Difficulty::crunchy);
  EXPECT_EQ(TextOf(Named("StarCounter")), "1 / 150");
  EXPECT_EQ(TextOf(Named("CandyCounter")), "0 / 50");
  // A second tap on the same side must leave it chosen: a side selects its own difficulty, while
  // SwitchDifficulty flips whichever is set.
  Tap(Named("Hard"));
  EXPECT_EQ(Params().GetDifficulty(), game::Base::Difficulty::crunchy);
  Tap(Named("Easy"));
  EXPECT_EQ(Params().GetDifficulty(), game::Base::Difficulty::milky);
  EXPECT_EQ(TextOf(Named("StarCounter")), "8 / 150");
  EXPECT_NE(Ui().GetDialog(), nullptr);  // the easy mode's notice
}

TEST_F(NamedActions, TurningSoundOffPlaysNoClickAndTurningItOnDoes) {
  Show("Options");
  ASSERT_EQ(Stored("SOUND"), "yes");
  const int clicks = Clicks();
  // The new setting must count before the click is played: switching off is then silent and
  // switching on is heard. Clicking first would turn both results round.
  Actions().PerformAction("SwitchSound", 0);
  EXPECT_EQ(Stored("SOUND"), "no");
  EXPECT_FALSE(Params().GetSound());
  EXPECT_EQ(Clicks(), clicks);
  Actions().PerformAction("SwitchSound", 0);
  EXPECT_EQ(Stored("SOUND"), "yes");
  EXPECT_TRUE(Params().GetSound());
  EXPECT_EQ(Clicks(), clicks + 1);
}

TEST_F(NamedActions, MusicAndTutorialSwitchesFlipTheStoredChoice) {
  Show("Options");
  Actions().PerformAction("SwitchMusic", 0);
  EXPECT_EQ(Stored("MUSIC"), "no");
  EXPECT_FALSE(Params().GetMusic());
  Actions().PerformAction("SwitchMusic", 0);
  EXPECT_EQ(Stored("MUSIC"), "yes");
  // Switching the music back on must also bring back the menu's clip, not just the stored choice.
  EXPECT_EQ(audio.MusicClip(), "MusicMenu");

  ASSERT_EQ(Stored("TUTORIALS"), "no");
  Actions().PerformAction("SwitchTutorials", 0);
  EXPECT_EQ(Stored("TUTORIALS"), "yes");
  EXPECT_TRUE(Params().GetTutorials());
}

TEST_F(NamedActions, ResetDeathsClearsTheResettableCounterOnly) {
  // The two counters start with different values, so a mix-up between them would show in the
  // labels.
  SetStored("DEATHSTOTAL", "41");
  SetStored("DEATHSACTUAL", "12");
  Show("Options");
  EXPECT_EQ(TextOf(*world.FindWithTag("DeathCountTotal")), "41");
  EXPECT_EQ(TextOf(*world.FindWithTag("DeathCountActual")), "12");
  Tap(Named("ResetDeaths"));
  EXPECT_EQ(Stored("DEATHSACTUAL"), "0");
  EXPECT_EQ(Stored("DEATHSTOTAL"), "41");
  // The label has to follow the reset while the page stays open, without loading the scene again.
  EXPECT_EQ(TextOf(*world.FindWithTag("DeathCountActual")), "0");
  EXPECT_EQ(TextOf(*world.FindWithTag("DeathCountTotal")), "41");
}

TEST_F(NamedActions, ShareAndRateActionsGoToThePlatform) {
  Show("MainMenu");
  // Drops whatever was requested while the menu loaded.
  Platform().ClearRequests();
  for (const char* action : {"ShowLeaderboards", "ShareMessage", "RateApp"}) Actions().PerformAction(action, 0);
  // ShareRecording takes its numbers from the parameters, level first and then score, giving
  // "ShowRecordingModal 4 12345".
  Params().SetLevelId(4);
  Params().SetFinalScore(12345);
  Actions().PerformAction("ShareRecording", 0);
  const auto& requests = Platform().Requests();
  EXPECT_THAT(requests, Contains(::testing::HasSubstr("SharePost")));
  EXPECT_THAT(requests, Contains(::testing::HasSubstr("RateApp")));
  EXPECT_THAT(requests, Contains(::testing::HasSubstr("ShowRecordingModal 4 12345")));
}

}  // namespace
