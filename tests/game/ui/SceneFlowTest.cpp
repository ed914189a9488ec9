// Scene changes and notice dialogs (UIManager) on the real scenes and templates.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/anim/Animator.h"
#include "game/input/ControlManager.h"
#include "game/ui/MenuButton.h"
#include "game/ui/MenuDialog.h"
#include "MenuTestWorld.h"

using namespace menutest;
using ::testing::ElementsAre;

namespace {

// Drives UIManager through scene changes and notice dialogs, starting from a main menu that has
// already run two frames. A call to LoadScene() records its target at once, while the world itself
// switches only after the fade's delay, so the tests step frames to look at either side of that
// moment. Dialogs likewise exist at once but get their texts a frame later. Clearing the loader's
// list in the constructor leaves only the loads that a test itself causes.
struct SceneFlow : MenuTestWorld {
  SceneFlow() {
    world.LoadSceneNow("MainMenu");
    Frames(2);
    loader.loaded.clear();
  }
};

// Each row: the scene shown, the scene loaded from it, and what "Back" then remembers.
struct PreviousSceneCase {
  const char* from;
  const char* to;
  const char* remembered;
};

TEST_F(SceneFlow, RemembersWhereThePlayerCameFromButLevelsAndTheLevelSelectionGoBackToTheMainMenu) {
  const PreviousSceneCase cases[] = {
      {"LevelSelect", "Level07", "MainMenu"},  // not "LevelSelect"
      {"Level07", "LevelSelect", "MainMenu"},
      {"Level50", "Ending", "MainMenu"},
      {"MainMenu", "Options", "MainMenu"},
      {"Options", "MainMenu", "Options"},
      {"About", "MainMenu", "About"},
  };
  // No frame runs inside the loop, so this checks UIManager's bookkeeping alone: both names are
  // already right before any scene has switched. The first call of each pair makes the row's
  // "from" scene the current one, whatever the previous row left.
  game::UIManager& ui = Ui();
  for (const PreviousSceneCase& c : cases) {
    ui.LoadScene(c.from);
    ui.LoadScene(c.to);
    EXPECT_EQ(ui.GetLoadedScene(), c.to);
    EXPECT_EQ(ui.GetLoadedScenePre(), c.remembered) << c.from << " -> " << c.to;
  }
}

TEST_F(SceneFlow, TheSceneChangesThreeTenthsOfASecondAfterTheFadeStarts) {
  Ui().LoadScene("Options");
  EXPECT_EQ(Find<engine::Animator>("BlackFade").CurrentState(), "FadeToBlack");
  Frames(17);  // 0.283 s
  EXPECT_EQ(world.SceneName(), "MainMenu");
  // 19 frames in all are 0.317 s, just past the delay.
  Frames(2);
  EXPECT_EQ(world.SceneName(), "Options");
  EXPECT_THAT(loader.loaded, ElementsAre("Options"));
  // The new scene's menu entry is read on its first frame: its music.
  Frames(1);
  EXPECT_TRUE(Ui().IsSceneComposed());
  EXPECT_EQ(Ui().GetLoadedSceneMusic(), "MusicMenu");
  EXPECT_EQ(Find<engine::Animator>("BlackFade").CurrentState(), "FadeFromBlack");
}

// The second request does not cancel the first one's pending switch. When that comes due it loads
// the name recorded last, "About", and the second switch loads it again 0.1 s later.
TEST_F(SceneFlow, TwoLoadsWithinTheFadeBothSwitchToTheSecondScene) {
  Ui().LoadScene("Options");
  Frames(6);  // 0.1 s
  Ui().LoadScene("About");
  EXPECT_TRUE(RunUntilScene("About", 60));
  // Long enough for the second switch to come due as well; without it the list could hold one load
  // only.
  Frames(30);
  EXPECT_THAT(loader.loaded, ElementsAre("About", "About"));
  // "Options" was never shown, yet it counts as the previous scene, since the name is recorded
  // when the load is asked for.
  EXPECT_EQ(Ui().GetLoadedScenePre(), "Options");
}

TEST_F(SceneFlow, AScenePutsTheControlsBackIntoMenuMode) {
  world.LoadSceneNow("Level01");
  Frames(2);
  auto& controls = Find<game::ControlManager>("ControlManager");
  EXPECT_EQ(controls.GetControlState(), game::Base::ControlState::game);
  Actions().PerformAction("GoToMainMenu", 0);
  EXPECT_TRUE(RunUntilScene("MainMenu"));
  EXPECT_EQ(controls.GetControlState(), game::Base::ControlState::menu);
}

// The action decides the kind of dialog, not the label: the first call passes the label "Cancel"
// and still gets no cancel button.
TEST_F(SceneFlow, AnEmptyCancelActionGivesTheSingleButtonNotice) {
  Ui().CreateDialog("EasyMode", "EasyLimits", "Ok", "CloseDialog", "Cancel", "");
  engine::GameObject* dialog = Ui().GetDialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->name, "DialogInfo");
  EXPECT_EQ(world.FindWithTag("DialogCancelButton"), nullptr);

  Ui().RemoveDialog();
  Frames(1);
  Ui().CreateDialog("EasyMode", "EasyLimits", "Ok", "CloseDialog", "Cancel", "RemoveDialog");
  ASSERT_NE(Ui().GetDialog(), nullptr);
  EXPECT_EQ(Ui().GetDialog()->name, "DialogOption");
}

TEST_F(SceneFlow, ADialogIsFilledALittleLaterAndCoversTheMenuUntilRemoved) {
  engine::GameObject& play = Named("Play");
  auto* playCollider = play.GetComponent<engine::BoxCollider>();
  auto* easyCollider = Named("Easy").GetComponent<engine::BoxCollider>();
  Ui().CreateDialog("EasyMode", "EasyLimits", "Ok", "CloseDialog", "", "");
  engine::GameObject& dialog = *Ui().GetDialog();
  EXPECT_EQ(dialog.transform().Parent(), &world.FindWithTag("UICanvas")->transform());
  // The menu is blocked as soon as the dialog is created, while its title is still empty, so no
  // touch can slip through in the frame before it is filled.
  EXPECT_FALSE(playCollider->IsEnabled());
  EXPECT_FALSE(easyCollider->IsEnabled());
  EXPECT_EQ(TextOf(*world.FindWithTag("DialogTitle")), "");

  Frames(1);
  EXPECT_EQ(TextOf(*world.FindWithTag("DialogTitle")), "Easy mode");
  EXPECT_EQ(TextOf(Child(*world.FindWithTag("DialogOkButton"), "Label")), "OK");
  EXPECT_EQ(world.FindWithTag("DialogOkButton")->GetComponent<game::MenuButton>()->actionId, "CloseDialog");

  // Touches reach the dialog's button, not the menu behind it.
  Tap(Named("Play"));
  EXPECT_EQ(Ui().GetLoadedScene(), "MainMenu");  // no change to the level selection
  Tap(*world.FindWithTag("DialogOkButton"));
  // 10 frames are 0.167 s, short of the delay; the 4 below bring it to 0.233 s.
  Frames(10);  // "CloseDialog" waits 0.2 s
  EXPECT_NE(world.FindWithTag("Dialog"), nullptr);
  Frames(4);
  EXPECT_EQ(world.FindWithTag("Dialog"), nullptr);
  EXPECT_EQ(Ui().GetDialog(), nullptr);
  EXPECT_TRUE(playCollider->IsEnabled());
  EXPECT_TRUE(easyCollider->IsEnabled());
}

TEST_F(SceneFlow, ADialogFilledTwiceKeepsItsFirstCancelActionWhenTheSecondHasNone) {
  Ui().CreateDialog("EasyMode", "EasyLimits", "Ok", "CloseDialog", "Cancel", "GoToOptions");
  Frames(1);
  auto& dialog = *Ui().GetDialog()->GetComponent<game::MenuDialog>();
  // Fills the same dialog a second time by a direct call. The title is replaced, but an empty
  // cancel action leaves both the button's old action and its old label.
  dialog.InitDialog("Options", "About", "Ok", "RemoveDialog", "", "");
  auto& cancel = *world.FindWithTag("DialogCancelButton")->GetComponent<game::MenuButton>();
  EXPECT_EQ(cancel.actionId, "GoToOptions");
  EXPECT_EQ(TextOf(Child(cancel.gameObject(), "Label")), "Cancel");
  EXPECT_EQ(TextOf(*world.FindWithTag("DialogTitle")), "Options");
}

}  // namespace
