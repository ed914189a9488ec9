// What happens outside the game is told on the screen: where a shared picture
// went, or that no browser could be opened.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/ui/ScreenNotice.h"
#include "MenuTestWorld.h"

namespace {

using menutest::MenuTestWorld;
using ::testing::HasSubstr;

struct Notices : MenuTestWorld {
  Notices() : MenuTestWorld({1280, 720, true}) {}
  std::string Shown() {
    const game::ScreenNotice* notice = world.FindObjectOfType<game::ScreenNotice>();
    return notice ? notice->Text() : "";
  }
  bool DrawnOnScreen(const std::string& text) {
    for (const auto& call : TextsDrawnLastFrame()) {
      const engine::Vec3 at = call.view.WorldToScreen(call.position);
      if (call.name == text && at.x > 0 && at.x < 1280 && at.y > 0 && at.y < 720) return true;
    }
    return false;
  }
};

TEST_F(Notices, SharingSaysWhereThePictureWentAndTheWebSiteThatNoBrowserOpened) {
  world.LoadSceneNow("Splash");
  ASSERT_TRUE(RunUntilScene("MainMenu", 400));
  Frames(30);

  Tap(Named("Share"));
  Frames(2);  // the answer comes a frame later
  const std::string picture = (dir.path / "Pictures" / "Nubbo.png").string();
  EXPECT_EQ(Shown(), "Picture saved in " + picture);
  EXPECT_TRUE(DrawnOnScreen(Shown()));

  Platform().VisitWebsite();  // this machine lends the game no browser
  Frames(1);
  EXPECT_THAT(Shown(), HasSubstr("No web browser could be opened"));
  EXPECT_TRUE(DrawnOnScreen(Shown()));
  int shown = 0;
  for (const engine::GameObject* o : world.AllObjects()) shown += o->name == "ScreenNotice" ? 1 : 0;
  EXPECT_EQ(shown, 1);  // the newer notice replaced the older

  Frames(int(game::ScreenNotice::kDuration * 60) + 5);
  EXPECT_EQ(Shown(), "");
}

}  // namespace
