// The whole road of a player, by touches at the buttons' places on the screen:
// splash, main menu, level selection, a level, its pause dialog, and out again,
// at three window shapes.
#include <gtest/gtest.h>

#include "game/core/GameManager.h"
#include "game/ui/MenuLevelContainer.h"
#include "MenuTestWorld.h"

using namespace menutest;

namespace {

struct Shape {
  int width, height;
};

struct EndToEnd : MenuTestWorld, ::testing::WithParamInterface<Shape> {};

TEST_P(EndToEnd, FromTheSplashIntoALevelAndBackOutThroughThePauseDialog) {
  input.SetScreen(GetParam().width, GetParam().height, 96);
  world.LoadSceneNow("Splash");
  ASSERT_TRUE(RunUntilScene("MainMenu", 200));
  Frames(20);  // the fade has cleared

  Tap(Named("Play"));
  ASSERT_TRUE(RunUntilScene("LevelSelect", 30));
  Frames(20);
  auto& grid = Find<game::MenuLevelContainer>("LevelContainer");
  Tap(*grid.LevelButton(1));
  ASSERT_TRUE(RunUntilScene("Level01", 30));
  EXPECT_EQ(Params().GetLevelId(), 1);
  Frames(60);

  auto& level = Find<game::GameManager>("GameManager");
  ASSERT_FALSE(level.GetPause());
  Tap(Named("Pause"));
  ASSERT_TRUE(level.GetPause());
  ASSERT_TRUE(level.pauseDialog->ActiveInHierarchy());
  Tap(Named("Continue"));
  ASSERT_FALSE(level.GetPause());
  Frames(10);
  Tap(Named("Pause"));
  ASSERT_TRUE(level.GetPause());
  Tap(Named("Quit"));
  EXPECT_TRUE(RunUntilScene("LevelSelect", 30));
  EXPECT_EQ(Ui().GetLoadedScenePre(), "MainMenu");
  EXPECT_EQ(Find<game::MenuLevelContainer>("LevelContainer").ActivePage(), 1);
}

INSTANTIATE_TEST_SUITE_P(WindowShapes, EndToEnd,
                         ::testing::Values(Shape{1280, 720}, Shape{1024, 768}, Shape{720, 1560}),
                         [](const ::testing::TestParamInfo<Shape>& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
