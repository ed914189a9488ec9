#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/DataError.h"
#include "LevelTestWorld.h"

using namespace gametest;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

namespace {

std::vector<std::string> Calls(const std::vector<std::string>& labels, const std::string& call) {
  std::vector<std::string> out;
  for (const std::string& label : labels) out.push_back(label + "." + call);
  return out;
}

// The first list is taken by value, so appending to it leaves the caller's list, often a shared
// constant, unchanged.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// One object of every kind the level controller knows, and two enemies.
struct FullLevel : LevelTestWorld {
  // The objects are made in the callback, before the controller exists, so its start already finds
  // them. Both enemies share one tag but log under their own labels, otherwise their order could
  // not be told from the log.
  void Start(int levelId) {
    StartLevel(levelId, [&] {
      for (const char* tag : {"Saw", "CandyBar", "Teleport", "Thrower", "Button", "Barrier", "FadeBlock", "Bumper",
                              "LaserCap", "SawCap", "BombGenerator", "RotorBlade", "DestructBlock", "Mine", "Lava",
                              "Drill", "Tutorial", "Key", "LaunchedSaw", "LaserBeam", "Bomb", "Boss01", "Boss02",
                              "Boss03", "Boss04"})
        AddObject(tag);
      AddObject("Enemy", "Enemy1");
      AddObject("Enemy", "Enemy2");
    });
  }
};

// These are log labels, not tags. Button, Barrier, Bumper, LaserCap and SawCap exist in the level
// but are left out on purpose: the log is compared as a whole, so a pause call to one of them
// fails the tests.
const std::vector<std::string> kPauseOrder{
    "Player", "Door", "Boss01", "Boss02", "Boss03", "Boss04", "Lava", "Saw", "RotorBlade", "Drill", "Enemy1",
    "Enemy2", "CandyBar", "Key", "Teleport", "Thrower", "FadeBlock", "LaunchedSaw", "Bomb", "LaserBeam", "Mine",
    "DestructBlock", "BombGenerator", "Tutorial"};
// Differs from the pause list in both directions: Button, Bumper, LaserCap and SawCap have their
// times shifted though they get no pause call, while Door, Saw or Lava are paused but never
// shifted.
const std::vector<std::string> kFixTimesOrder{"Player", "Button", "FadeBlock", "Bumper", "LaserCap", "SawCap",
                                              "LaunchedSaw", "BombGenerator", "Mine", "Boss01", "Boss02", "Boss03",
                                              "Boss04"};

}  // namespace

TEST_F(FullLevel, PauseCallsEveryKindInTheFixedOrder) {
  Start(1);
  // The second argument decides whether the pause dialog opens; the next test passes false and
  // expects it to stay closed.
  gameManager->SetPause(true, true, false);
  EXPECT_EQ(log, Calls(kPauseOrder, "SetPause(true)"));
  EXPECT_TRUE(gameManager->GetPause());
  EXPECT_TRUE(pauseDialog->ActiveSelf());
  EXPECT_FALSE(pauseButton->IsEnabled());
  EXPECT_FALSE(resetButton->IsEnabled());
  EXPECT_THAT(platformManager->Requests(), ElementsAre("SetFrameRate", "PauseRecording"));
}

TEST_F(FullLevel, ResumeShiftsDeadlinesByThePauseThenThawsInTheSameOrder) {
  Start(1);
  Frames(10);
  gameManager->SetPause(true, false, false);
  EXPECT_FALSE(pauseDialog->ActiveSelf());
  // Read while already paused, so the later difference comes from the resume alone.
  const float startBefore = gameManager->GetStartTime();
  Frames(30);  // half a second paused
  log.clear();
  gameManager->SetPause(false, false, false);
  // All time shifts must come before the first SetPause(false), so no object runs again with old
  // deadlines. Thirty frames at 1/60 s make 0.5, and the log prints six significant digits, which
  // hides float rounding from the text comparison.
  EXPECT_EQ(log, Join(Calls(kFixTimesOrder, "FixTimes(0.5)"), Calls(kPauseOrder, "SetPause(false)")));
  EXPECT_FLOAT_EQ(gameManager->GetStartTime(), startBefore + 0.5f);
  EXPECT_FALSE(gameManager->GetPause());
  EXPECT_TRUE(pauseButton->IsEnabled());
  EXPECT_TRUE(resetButton->IsEnabled());
  EXPECT_EQ(platformManager->Requests().back(), "ResumeRecording");
}

TEST_F(FullLevel, PauseAndResumeInOneFrameShiftByZero) {
  Start(1);
  Frames(5);
  const float startBefore = gameManager->GetStartTime();
  gameManager->SetPause(true, true, false);
  log.clear();
  gameManager->SetPause(false, true, false);
  // No frame passes between the two calls, so the pause lasted 0 s. The shift is still sent, and
  // the start time can be compared exactly because adding zero changes nothing.
  EXPECT_EQ(log.front(), "Player.FixTimes(0)");
  EXPECT_EQ(gameManager->GetStartTime(), startBefore);
  EXPECT_FALSE(pauseDialog->ActiveSelf());
}

TEST_F(FullLevel, ResetPutsEveryKindBackInTheFixedOrder) {
  Start(1);
  gameManager->score = 12000;
  gameManager->hasKey = true;
  gameManager->hasCandy = true;
  gameManager->timeBonus = 300;
  gameManager->starScore = 2;
  Frames(60);
  gameManager->SetPause(true, true, false);
  log.clear();
  gameManager->Reset();
  // The enemies come back in the reverse of their pause order. Teleport, Thrower, Bumper and Drill
  // get no Reset, and although the level was paused, neither FixTimes nor SetPause(false) appears.
  EXPECT_EQ(log, Calls({"Player", "Door", "Saw", "RotorBlade", "Enemy2", "Enemy1", "CandyBar", "Key", "Button",
                        "Barrier", "FadeBlock", "LaserCap", "SawCap", "BombGenerator", "Bomb", "DestructBlock",
                        "Mine", "Lava", "Tutorial", "Boss01", "Boss02", "Boss03", "Boss04"},
                       "Reset"));
  // Launched saws and laser beams are removed by a restart instead of being reset, which is why
  // the list above lacks them. The key stays on this level.
  EXPECT_TRUE(world.FindGameObjectsWithTag("LaunchedSaw").empty());
  EXPECT_TRUE(world.FindGameObjectsWithTag("LaserBeam").empty());
  EXPECT_EQ(world.FindGameObjectsWithTag("Key").size(), 1u);
  EXPECT_EQ(gameManager->score, 0);
  EXPECT_EQ(gameManager->GetScoreVisible(), 0);
  EXPECT_FALSE(gameManager->hasKey);
  EXPECT_FALSE(gameManager->hasCandy);
  EXPECT_EQ(gameManager->timeBonus, 0);
  EXPECT_EQ(gameManager->starScore, 0);
  // Sixty frames bring the clock to 1.0 s, and the restart takes that moment as the new start, so
  // the level time counts from zero again.
  EXPECT_FLOAT_EQ(gameManager->GetStartTime(), 1.0f);
  EXPECT_TRUE(pauseButton->IsEnabled());
  EXPECT_FALSE(resetButton->IsEnabled());  // only the pause button comes back here
}

TEST_F(FullLevel, RestartOnTheDroppedKeyLevelsRemovesTheKey) {
  for (int level : {30, 50}) {
    Start(level);
    gameManager->Reset();
    EXPECT_TRUE(world.FindGameObjectsWithTag("Key").empty()) << "level " << level;
    EXPECT_THAT(log, ::testing::Not(::testing::Contains("Key.Reset")));
    // Clears the old level before the next pass; otherwise a second set of objects with the same
    // tags would stand beside the first. The log is emptied last.
    for (engine::GameObject* o : world.AllObjects()) world.Destroy(*o);
    world.Frame();
    log.clear();
  }
}

TEST_F(LevelTestWorld, ObjectsThatComeAndGoAreFoundAgainAtEachPause) {
  StartLevel(1, [&] {
    AddObject("Tutorial", "Sign");
    AddObject("Enemy", "Early");
  });
  // The changes come after the controller's start and with no frame before the pause, so a list
  // gathered only at the start would still hold Sign and miss Late.
  world.Destroy(*world.Find("Sign"));
  AddObject("Enemy", "Late");
  gameManager->SetPause(true, false, false);
  EXPECT_EQ(log, Calls({"Player", "Door", "Early", "Late"}, "SetPause(true)"));
}

TEST_F(LevelTestWorld, RestartButtonDoesNothingWhileTheHeroIsDying) {
  StartLevel(1);
  gameManager->SetReset();
  EXPECT_THAT(log, ElementsAre("Player.Hit(3, forced)"));
  log.clear();
  hero->playerState = game::Base::PlayerState::die;
  gameManager->SetReset();
  EXPECT_TRUE(log.empty());
}

TEST_F(LevelTestWorld, StartReadsTheLevelRow) {
  const struct {
    int level;
    // The rows are grouped by world, fifteen per group with five in the last. Levels 15 and 16 sit
    // on either side of a group boundary and 50 is the final row. Level 16 expects 16 * 1000 ms
    // and 16 * 100 + 10000 points.
    float time, score;
  } cases[] = {{15, 15000, 11500}, {16, 16000, 11600}, {50, 50000, 15000}};
  for (const auto& c : cases) {
    // A leftover score is planted before the controller starts, so the zero checked below proves
    // that the start clears it.
    StartLevel(c.level, [&] { parameters->finalScore = 777; });
    EXPECT_EQ(gameManager->GetExpectedTime(), c.time) << "level " << c.level;
    EXPECT_EQ(gameManager->GetExpectedScore(), c.score) << "level " << c.level;
    EXPECT_EQ(parameters->finalScore, 0);
    EXPECT_FALSE(gameManager->GetPause());
    EXPECT_FALSE(pauseDialog->ActiveSelf());
    for (engine::GameObject* o : world.AllObjects()) world.Destroy(*o);
    world.Frame();
  }
}

TEST_F(LevelTestWorld, ScoreCountsUpATenthOfTheGapPerFrame) {
  StartLevel(1);
  gameManager->IncreaseScore(25);
  std::vector<float> steps;
  float shown = 0;
  for (int i = 0; i < 20; ++i) {
    world.Frame();
    if (gameManager->GetScoreVisible() != shown) steps.push_back(gameManager->GetScoreVisible() - shown);
    shown = gameManager->GetScoreVisible();
  }
  // Each step is a tenth of the remaining gap, rounded up: 25 gives 3, 22 gives 3, 19 gives 2, and
  // from 9 on it is 1. Sixteen steps reach 25; the last four of the twenty frames change nothing
  // and are not recorded.
  EXPECT_THAT(steps, ElementsAre(3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1));
  EXPECT_EQ(hudScore->Text(), "00000025");

  // A gap of 1 still moves by a whole point, since rounding down would leave the display stuck
  // short of the score.
  gameManager->IncreaseScore(1);
  world.Frame();
  EXPECT_EQ(gameManager->GetScoreVisible(), 26);
}

TEST_F(LevelTestWorld, DisplayShowsClockLivesKeyAndCandy) {
  StartLevel(1);
  Frames(60);
  EXPECT_EQ(hudTime->Text(), "00:01:00");
  EXPECT_EQ(hudLifes->Text(), "x3");
  EXPECT_EQ(hudKey->Sprite(), "hud/HudKeyOff");
  EXPECT_EQ(hudCandy->Sprite(), "hud/HudCandyOff");
  hero->lifes = 1;
  gameManager->SetKey(true);
  gameManager->hasCandy = true;
  world.Frame();
  EXPECT_EQ(hudLifes->Text(), "x1");
  EXPECT_EQ(hudKey->Sprite(), "hud/HudKeyOn");
  EXPECT_EQ(hudCandy->Sprite(), "hud/HudCandyOn");

  // The clock stands still on the display while paused, and the pause is not counted.
  gameManager->SetPause(true, true, false);
  Frames(120);
  // 61 counted frames are 1.0167 s, shown as 02 hundredths. After the resume the 62nd makes 1.0333
  // s, shown as 03; had the 120 paused frames counted, two more seconds would appear.
  EXPECT_EQ(hudTime->Text(), "00:01:02");
  gameManager->SetPause(false, true, false);
  world.Frame();
  EXPECT_EQ(hudTime->Text(), "00:01:03");
}

TEST_F(LevelTestWorld, MusicPausesWithTheLevelAndResumes) {
  StartLevel(1);
  audioManager->PlayMusic("MusicWorld01");
  ASSERT_TRUE(audio.IsMusicPlaying());
  gameManager->SetPause(true, true, false);
  EXPECT_FALSE(audio.IsMusicPlaying());
  gameManager->SetPause(false, true, false);
  EXPECT_TRUE(audio.IsMusicPlaying());
  EXPECT_EQ(audio.PlayCount("MusicWorld01"), 1);  // resumed, not restarted
}

TEST_F(LevelTestWorld, CompletingFreezesTheDisplayAndPausesWithoutTheRecording) {
  StartLevel(1);
  gameManager->IncreaseScore(10000);
  world.Frame();
  gameManager->CompleteLevel();
  // One frame of counting would show only 1000 of the 10000 points, so completing has to jump to
  // the full score.
  EXPECT_EQ(gameManager->GetScoreVisible(), 10000);
  EXPECT_EQ(hudScore->Text(), "00010000");
  EXPECT_TRUE(gameManager->GetPause());
  EXPECT_FALSE(pauseDialog->ActiveSelf());
  // An ordinary pause would add "PauseRecording" here.
  EXPECT_THAT(platformManager->Requests(), ElementsAre("SetFrameRate"));
}

TEST_F(LevelTestWorld, ExitStopsTheRecordingAndGoesToTheLevelSelection) {
  StartLevel(1);
  gameManager->ExitGame();
  EXPECT_EQ(platformManager->Requests().back(), "StopRecording");
  // The scene load is seen only after a frame, while the recording stop is already there when
  // ExitGame returns.
  world.Frame();
  EXPECT_THAT(loader.loaded, ElementsAre("LevelSelect"));
}

TEST_F(LevelTestWorld, FogLevelShowsTheFog) {
  engine::SpriteRenderer* fog = nullptr;
  StartLevel(1, [&] {
    parameters->fog = true;
    engine::GameObject& o = Dormant("Fog", "Fog");
    fog = &o.AddComponent<engine::SpriteRenderer>();
    // Switched off while still dormant, so only the controller's start can have enabled it.
    fog->SetEnabled(false);
    world.WakeTree(o);
  });
  EXPECT_TRUE(fog->IsEnabled());
}

TEST_F(LevelTestWorld, MissingCollaboratorStopsTheStartNamingIt) {
  for (const char* tag : {"Player", "Door", "GameScore", "GameKey", "Pause", "AudioManager"}) {
    AddLevelBase(1);
    world.Destroy(*world.FindWithTag(tag));
    // The controller's start waits for the next frame, so the missing object is reported inside
    // the guarded call below. StartLevel would run that frame itself and let the error escape.
    AddGameManager();
    const std::string error = DataErrorOf([&] { world.Frame(); });
    EXPECT_THAT(error, HasSubstr(std::string("\"") + tag + "\""));
    EXPECT_THAT(error, HasSubstr("GameManager on"));
    for (engine::GameObject* o : world.AllObjects()) world.Destroy(*o);
    world.Frame();
  }
}

TEST_F(LevelTestWorld, LevelWithoutARowIsNamed) {
  AddLevelBase(0);
  AddGameManager();
  // The table's rows are numbered from 1 to 50, so 0 lies just below the range.
  EXPECT_THAT(DataErrorOf([&] { world.Frame(); }), HasSubstr("level id 0 has no entry"));
}
