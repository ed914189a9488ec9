// The end-of-level dialog: the bonus counted into the score, the stars one by
// one, then the recording stopped and the share button offered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/PrefabRef.h"
#include "game/core/GameManager.h"
#include "game/ui/EndLevelDialog.h"
#include "MenuTestWorld.h"

using namespace menutest;
using ::testing::ElementsAreArray;

namespace {

struct EndLevel : MenuTestWorld {
  game::GameManager* level = nullptr;

  explicit EndLevel(MenuWorldOptions options = {}) : MenuTestWorld(options) {}

  // Level `levelId` completed with this result: the level paused, the dialog made as the level controller makes it.
  engine::GameObject& Complete(int levelId, float score, float bonus, int stars) {
    StartLevel(levelId);
    return OpenDialog(score, bonus, stars);
  }
  void StartLevel(int levelId) {
    world.LoadSceneNow("MainMenu");
    Frames(1);
    Params().SetLevelId(levelId);
    world.LoadSceneNow("Level01");
    Frames(2);
  }
  engine::GameObject& OpenDialog(float score, float bonus, int stars) {
    level = &Find<game::GameManager>("GameManager");
    level->score = score;
    level->timeBonus = bonus;
    level->timeBonusDisplay = bonus;
    level->starScore = stars;
    level->SetPause(true, false, true);
    Platform().ClearRequests();
    return world.Instantiate(engine::PrefabRef("EndLevelDialog"), {}, engine::Quat::Identity());
  }
  std::string Score(engine::GameObject& dialog) { return TextOf(Child(dialog, "ScoreCounter")); }
  std::vector<std::string> Stars(engine::GameObject& dialog) {
    return {SpriteOf(Child(dialog, "Star1")), SpriteOf(Child(dialog, "Star2")), SpriteOf(Child(dialog, "Star3"))};
  }
  int StopRequests() {
    int n = 0;
    for (const std::string& r : Platform().Requests()) n += r == "StopRecording";
    return n;
  }
};

// Drawn into pixels, as a window or a screenshot draws them.
struct DrawnEndLevel : EndLevel {
  DrawnEndLevel() : EndLevel({.screenWidth = 1280, .screenHeight = 720, .pixels = true}) {}
};

TEST_F(EndLevel, TheBonusIsCountedInATenthOfWhatRemainsAFrame) {
  engine::GameObject& dialog = Complete(1, 10000, 25, 3);
  EXPECT_EQ(dialog.transform().Parent(), &world.FindWithTag("UICanvas")->transform());
  std::vector<int> steps;
  float last = 10000;
  for (int frame = 0; frame < 20; ++frame) {
    Frames(1);
    if (level->score != last) steps.push_back(int(level->score - last));
    last = level->score;
    EXPECT_EQ(TextOf(Child(dialog, "TimeCounter")), "00000025");
  }
  EXPECT_THAT(steps, ElementsAreArray({3, 3, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(level->score, 10025);
  EXPECT_EQ(level->timeBonus, 0);
  EXPECT_EQ(Score(dialog), "00010025");
}

TEST_F(EndLevel, StarsLightOneByOneAndThenTheRecordingStops) {
  engine::GameObject& dialog = Complete(1, 12000, 0, 2);
  Frames(1);  // no bonus: the first star's turn comes at once
  EXPECT_THAT(Stars(dialog), ElementsAreArray({"ui/StarOn", "ui/StarOff", "ui/StarOff"}));
  EXPECT_EQ(audio.PlayCount("LevelComplete"), 1);
  Frames(12);  // 0.2 s
  EXPECT_THAT(Stars(dialog), ElementsAreArray({"ui/StarOn", "ui/StarOn", "ui/StarOff"}));
  Frames(12);  // the third star's turn: two stars, it keeps its sprite
  EXPECT_THAT(Stars(dialog), ElementsAreArray({"ui/StarOn", "ui/StarOn", "ui/StarOff"}));
  EXPECT_EQ(StopRequests(), 0);
  Frames(12);
  EXPECT_EQ(StopRequests(), 1);
  EXPECT_TRUE(dialog.GetComponent<game::EndLevelDialog>()->RecordingStopped());
  Frames(30);
  EXPECT_EQ(StopRequests(), 1);
  // No recording on this device: nothing to share.
  EXPECT_FALSE(Interactable(Child(dialog, "Share")));
}

TEST_F(EndLevel, TheShareButtonIsOfferedWhereTheDeviceRecords) {
  recording.SetSupported(true);
  engine::GameObject& dialog = Complete(1, 12000, 0, 3);
  Frames(2);
  EXPECT_FALSE(Interactable(Child(dialog, "Share")));
  Frames(40);
  EXPECT_TRUE(Interactable(Child(dialog, "Share")));
}

TEST_F(EndLevel, TheNextLevelButtonWaitsForTheNextLevelToOpen) {
  std::vector<int> unlock(50, 99);
  unlock[0] = 0;
  unlock[1] = 3;
  SetStored("UNLOCK", List(unlock));
  SetStored("STAREASY", List({2}));
  engine::GameObject& locked = Complete(1, 12000, 0, 2);
  Frames(1);
  EXPECT_FALSE(Interactable(Child(locked, "Next")));

  SetStored("STAREASY", List({3}));
  engine::GameObject& open = Complete(1, 12000, 0, 3);
  Frames(1);
  EXPECT_TRUE(Interactable(Child(open, "Next")));

  engine::GameObject& last = Complete(50, 12000, 0, 3);  // level 50 has no next level to lock
  Frames(1);
  EXPECT_TRUE(Interactable(Child(last, "Next")));
}

TEST_F(EndLevel, RepeatingTheLevelRemovesTheDialogAndRestartsIt) {
  engine::GameObject& dialog = Complete(1, 12000, 0, 3);
  Frames(2);
  Tap(Child(dialog, "Repeat"));
  EXPECT_EQ(world.FindWithTag("Dialog"), nullptr);
  EXPECT_FALSE(level->GetPause());
  EXPECT_EQ(level->score, 0);
  EXPECT_EQ(level->starScore, 0);
}

// The level gets its dialog ready while it starts: opening it, and its stars
// lighting, make no picture, open no font size and decode no sound then.
TEST_F(DrawnEndLevel, TheDialogShowsWhatTheLevelGotReadyWhenItStarted) {
  StartLevel(1);
  const engine::SdlRenderBackend& drawn = *pixelRenderer;
  for (const char* picture : {"ui/PanelLarge", "ui/StarOn", "ui/Home", "ui/FocusWide"})
    EXPECT_GT(drawn.SpriteTextureSize(picture).width, 0) << picture;
  const int rasters = drawn.SpriteRasterCount("ui/"), fonts = drawn.FontCount();
  const auto prepared = [&] {
    return std::count_if(audio.Calls().begin(), audio.Calls().end(), [](const auto& call) {
      return call.op == engine::RecordingAudioBackend::Op::Prepare && call.clip == "LevelComplete";
    });
  };
  EXPECT_EQ(prepared(), 1);

  OpenDialog(12000, 0, 3);
  Frames(60);  // all three stars lit
  EXPECT_EQ(drawn.SpriteRasterCount("ui/"), rasters);
  EXPECT_EQ(drawn.FontCount(), fonts);
  EXPECT_EQ(audio.PlayCount("LevelComplete"), 1);
}

}  // namespace
