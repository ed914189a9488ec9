// Keyboard and gamepad players: every menu opens with a sensible button
// focused and ringed, so Enter works at once.
#include <gtest/gtest.h>

#include "engine/render/SpriteRenderer.h"
#include "game/core/GameManager.h"
#include "MenuTestWorld.h"

namespace {

using menutest::MenuTestWorld;
using Kind = engine::ScriptedInputSource::Kind;

// Walks through the menus with key events and checks that the focused button wears a visible ring,
// that Enter presses it, and that play and pointer use clear the focus. Focused looks the canvas
// up at each call, so it can be used again after a scene change. Ringed takes its result directly
// and names the first condition that fails.
struct KeyboardFocus : MenuTestWorld {
  engine::UIButton* Focused() { return world.FindObjectOfType<engine::UICanvas>()->Focused(); }

  // The focused widget carries a visible ring larger than itself.
  ::testing::AssertionResult Ringed(engine::UIButton* widget) {
    // Null is accepted, so callers can pass Focused() unchecked and still get a readable failure.
    if (!widget) return ::testing::AssertionFailure() << "nothing has the focus";
    engine::GameObject* ring = world.Find("FocusRing");
    if (!ring || !ring->ActiveInHierarchy()) return ::testing::AssertionFailure() << "no ring shows";
    // The ring must be a direct child of the focused widget; one left behind on an earlier button
    // fails here.
    if (ring->transform().Parent() != &widget->gameObject().transform())
      return ::testing::AssertionFailure() << "the ring is not on " << widget->gameObject().name;
    const auto* sprite = ring->GetComponent<engine::SpriteRenderer>();
    const auto* box = widget->gameObject().GetComponent<engine::BoxCollider>();
    // The ring must exceed the widget's collider box in both width and height; an equal size fails
    // too.
    if (!sprite || sprite->Sprite().empty() || sprite->size.x <= box->size.x || sprite->size.y <= box->size.y)
      return ::testing::AssertionFailure() << "the ring does not surround " << widget->gameObject().name;
    return ::testing::AssertionSuccess();
  }
};

TEST_F(KeyboardFocus, EveryMenuOpensWithARingedButtonThatEnterPresses) {
  world.LoadSceneNow("Splash");
  ASSERT_TRUE(RunUntilScene("MainMenu", 200));
  Frames(20);
  ASSERT_TRUE(Ringed(Focused()));
  EXPECT_EQ(Focused()->gameObject().name, "Play");
  Event(Kind::Submit);
  ASSERT_TRUE(RunUntilScene("LevelSelect", 40));
  Frames(20);
  ASSERT_TRUE(Ringed(Focused()));  // a new player's next level: the first
  Event(Kind::Submit);
  ASSERT_TRUE(RunUntilScene("Level01", 40));
  Frames(30);
  // Focus has to be empty in the level, or Enter would press a button during play.
  EXPECT_EQ(Focused(), nullptr);  // in play the keys jump, no button has them

  // The back key pauses the level here, whereas the action named "Back" leaves it for the main
  // menu.
  Event(Kind::Back);  // the pause dialog
  auto& level = Find<game::GameManager>("GameManager");
  ASSERT_TRUE(level.GetPause());
  Frames(2);
  ASSERT_TRUE(Ringed(Focused()));
  Event(Kind::Submit);
  Frames(2);
  EXPECT_FALSE(level.GetPause()) << "Enter on the pause dialog's first button continues";

  for (const char* menu : {"Options", "About"}) {
    // Loaded directly from the running level, so each page must set its own first focus however it
    // was reached.
    Ui().LoadScene(menu);
    ASSERT_TRUE(RunUntilScene(menu, 40)) << menu;
    Frames(20);
    EXPECT_TRUE(Ringed(Focused())) << menu;
  }
}

TEST_F(KeyboardFocus, UsingThePointerTakesTheRingAwayUntilAKeyMovesIt) {
  world.LoadSceneNow("MainMenu");
  Frames(20);
  ASSERT_NE(Focused(), nullptr);
  TapAt({5, 5, 0});  // nowhere
  Frames(2);
  EXPECT_EQ(Focused(), nullptr);
  // Passes whether the ring was never made, was removed or is merely inactive.
  EXPECT_FALSE(world.Find("FocusRing") && world.Find("FocusRing")->ActiveInHierarchy());
  // One arrow press must be enough to restore both focus and ring after the pointer cleared them.
  Event(Kind::NavDown);
  EXPECT_TRUE(Ringed(Focused()));
}

}  // namespace
