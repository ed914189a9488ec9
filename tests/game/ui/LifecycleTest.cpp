// The application's life: the back key, going to the background, quitting,
// and screens that move on by themselves.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/ui/SystemManager.h"
#include "game/ui/TimedSceneChange.h"
#include "MenuTestWorld.h"

using namespace menutest;
using Kind = engine::ScriptedInputSource::Kind;

namespace {

struct Lifecycle : MenuTestWorld {
  fs::path Wal() const { return dir.path / "store.sqlite3-wal"; }
  std::uintmax_t WalBytes() const { return fs::exists(Wal()) ? fs::file_size(Wal()) : 0; }
  // Runs frames until the real clock has passed `seconds` since start-up.
  void RunPast(double seconds) {
    while (world.time.realtimeSinceStartup <= seconds) world.Frame();
  }
  game::GameManager& Level() { return Find<game::GameManager>("GameManager"); }
};

TEST_F(Lifecycle, GoingToTheBackgroundInTheFirstTwoSecondsIsIgnored) {
  world.LoadSceneNow("Level01");  // started directly, as from the command line: still a level
  Frames(2);
  ASSERT_EQ(Ui().GetLoadedScene(), "Level01");
  ASSERT_LT(world.time.realtimeSinceStartup, 1.0);
  SetStored("PLAYS", "7");
  ASSERT_GT(WalBytes(), 0u);
  Event(Kind::FocusOff);
  EXPECT_FALSE(Level().GetPause());
  EXPECT_GT(WalBytes(), 0u);  // not even the store is flushed
  Event(Kind::FocusOn);

  RunPast(2.0);
  Event(Kind::FocusOff);
  EXPECT_TRUE(Level().GetPause());
  EXPECT_TRUE(Level().pauseDialog->ActiveSelf());
  EXPECT_EQ(WalBytes(), 0u);
  // Coming back leaves the level paused: the player goes on from the pause dialog.
  Event(Kind::FocusOn);
  EXPECT_TRUE(Level().GetPause());
}

TEST_F(Lifecycle, InALevelAlreadyPausedItStaysPausedAndTheStoreIsFlushed) {
  world.LoadSceneNow("Level01");
  Ui().LoadScene("Level01");
  ASSERT_TRUE(RunUntilScene("Level01"));
  RunPast(2.0);
  Actions().PerformAction("PauseGame", 0);
  ASSERT_TRUE(Level().GetPause());
  Platform().ClearRequests();
  SetStored("PLAYS", "8");
  Event(Kind::FocusOff);
  EXPECT_TRUE(Level().GetPause());
  EXPECT_TRUE(Platform().Requests().empty());  // no second pause (it would pause the recording again)
  EXPECT_EQ(WalBytes(), 0u);
}

TEST_F(Lifecycle, InTheLevelSelectionNothingIsPausedButTheStoreIsFlushed) {
  world.LoadSceneNow("MainMenu");
  Frames(1);
  Ui().LoadScene("LevelSelect");
  ASSERT_TRUE(RunUntilScene("LevelSelect"));
  RunPast(2.0);
  SetStored("PLAYS", "9");
  ASSERT_GT(WalBytes(), 0u);
  Event(Kind::FocusOff);
  EXPECT_EQ(WalBytes(), 0u);
  EXPECT_EQ(world.FindWithTag("GameManager"), nullptr);
}

TEST_F(Lifecycle, AfterTheSplashTheBackKeyLeadsFromEachMenuToTheMainMenu) {
  world.LoadSceneNow("Splash");  // as the game launches
  ASSERT_TRUE(RunUntilScene("MainMenu", 200));
  for (const char* menu : {"Options", "About", "LevelSelect"}) {
    Ui().LoadScene(menu);
    ASSERT_TRUE(RunUntilScene(menu)) << menu;
    Frames(2);
    Event(Kind::Back);
    EXPECT_EQ(Ui().GetLoadedScene(), "MainMenu") << menu;
    ASSERT_TRUE(RunUntilScene("MainMenu")) << menu;
  }
  Event(Kind::Back);  // on the main menu: nothing
  Frames(30);
  EXPECT_EQ(world.SceneName(), "MainMenu");
  EXPECT_EQ(Ui().GetLoadedScene(), "MainMenu");
  EXPECT_EQ(loader.loaded.back(), "MainMenu");  // the splash never came back
}

TEST_F(Lifecycle, EscapeInALevelPausesItAndEscapeAgainContinues) {
  world.LoadSceneNow("Level01");  // started directly, as from the command line
  Frames(30);
  Event(Kind::Back);
  ASSERT_TRUE(Level().GetPause());
  EXPECT_TRUE(Level().pauseDialog->ActiveSelf());
  EXPECT_EQ(world.SceneName(), "Level01");
  Frames(30);
  Event(Kind::Back);
  EXPECT_FALSE(Level().GetPause());
  EXPECT_FALSE(Level().pauseDialog->ActiveSelf());
  Frames(30);
  EXPECT_EQ(world.SceneName(), "Level01");  // the run goes on: leaving is the dialog's exit button
}

TEST_F(Lifecycle, QuittingFlushesTheStore) {
  {
    world.LoadSceneNow("MainMenu");
    Frames(1);
    SetStored("PLAYS", "10");
    ASSERT_GT(WalBytes(), 0u);
    Find<game::SystemManager>("SystemManager").OnApplicationQuit();
  }
  EXPECT_EQ(WalBytes(), 0u);
}

TEST_F(Lifecycle, TheSplashMovesOnByItselfAndTheChangeIsRemembered) {
  world.LoadSceneNow("Splash");
  Frames(1);
  auto& timer = *world.FindObjectOfType<game::TimedSceneChange>();
  EXPECT_NEAR(timer.EndTime(), 2.0f, 0.02f);
  Frames(100);
  EXPECT_EQ(world.SceneName(), "Splash");
  EXPECT_TRUE(RunUntilScene("MainMenu", 40));
  EXPECT_EQ(Ui().GetLoadedScene(), "MainMenu");
  EXPECT_EQ(Ui().GetLoadedScenePre(), "Splash");
  Frames(1);
  EXPECT_EQ(Ui().GetLoadedSceneMusic(), "MusicMenu");  // the main menu's entry, not the splash's
}

TEST_F(Lifecycle, ATapOrAKeyOnTheSplashSkipsIt) {
  for (const bool key : {false, true}) {
    SCOPED_TRACE(key ? "submit key" : "tap");
    world.LoadSceneNow("Splash");
    Frames(10);
    ASSERT_EQ(world.SceneName(), "Splash");
    if (key) Event(engine::ScriptedInputSource::Kind::Submit);
    else TapAt({100, 100, 0});
    Frames(1);
    EXPECT_EQ(world.SceneName(), "MainMenu");
    EXPECT_LT(world.time.realtimeSinceStartup, 2.0);
    EXPECT_EQ(Ui().GetLoadedScene(), "MainMenu");
  }
}

TEST_F(Lifecycle, TheSplashPlaysTheIntroMusicAndTheMainMenuItsOwn) {
  world.LoadSceneNow("Splash");
  Frames(2);
  EXPECT_EQ(audio.MusicClip(), "MusicIntro");
  ASSERT_TRUE(RunUntilScene("MainMenu", 200));
  Frames(2);
  EXPECT_EQ(audio.MusicClip(), "MusicMenu");
}

TEST_F(Lifecycle, ATimerWithoutANextSceneOnlyRemovesItself) {
  WriteFile(assets / "scenes/Timer.json", R"({"objects": [
    {"name": "Timer", "components": [{"TimedSceneChange": {"time": 0.5, "nextSceneName": ""}}]}]})");
  world.LoadSceneNow("Timer");
  Frames(20);
  EXPECT_NE(world.Find("Timer"), nullptr);
  Frames(20);
  EXPECT_EQ(world.Find("Timer"), nullptr);
  EXPECT_EQ(world.SceneName(), "Timer");
  EXPECT_EQ(loader.loaded.size(), 1u);
}

}  // namespace

namespace {

TEST_F(Lifecycle, LeavingALevelByAnyWayStopsItsClip) {
  recording.SetSupported(true);
  world.LoadSceneNow("MainMenu");
  Frames(1);
  Actions().GoToLevel(1);
  ASSERT_TRUE(RunUntilScene("Level01"));
  Frames(120);
  ASSERT_TRUE(recording.IsRecording());
  // The back key on a level's end is not the only way out: any scene change is.
  Ui().LoadScene("MainMenu");
  ASSERT_TRUE(RunUntilScene("MainMenu"));
  EXPECT_FALSE(recording.IsRecording());
  EXPECT_FALSE(recording.IsPaused());
}

}  // namespace
