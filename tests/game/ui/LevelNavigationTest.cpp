// In a level the keys and the d-pad move between buttons only while it is
// paused: in play the same controls jump and must never press a button.
#include <gtest/gtest.h>

#include "MenuTestWorld.h"
#include "engine/ui/UICanvas.h"
#include "game/core/GameManager.h"

using namespace menutest;

TEST_F(MenuTestWorld, LevelButtonsTakeTheKeyboardFocusOnlyWhilePaused) {
  world.LoadSceneNow("Level01");
  Frames(5);
  auto* canvas = world.FindObjectOfType<engine::UICanvas>();
  ASSERT_NE(canvas, nullptr);
  input.Add({5, engine::ScriptedInputSource::Kind::NavRight, true, {}});
  Frames(2);
  EXPECT_FALSE(canvas->keyboardNavigation);
  EXPECT_EQ(canvas->Focused(), nullptr);

  Find<game::GameManager>("GameManager").SetPause(true, true, false);
  EXPECT_TRUE(canvas->keyboardNavigation);
  input.Add({world.time.frameCount, engine::ScriptedInputSource::Kind::NavRight, true, {}});
  Frames(2);
  EXPECT_NE(canvas->Focused(), nullptr);

  Find<game::GameManager>("GameManager").SetPause(false, true, false);
  EXPECT_FALSE(canvas->keyboardNavigation);
  EXPECT_EQ(canvas->Focused(), nullptr);
}
