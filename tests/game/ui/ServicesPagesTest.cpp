// The leaderboard and achievements pages as a player meets them: launched from
// the splash, opened by the main menu's buttons, drawn on the screen in the
// player's language, and closed by a tap or Escape.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "engine/services/ServicesPage.h"
#include "game/data/LanguageManager.h"
#include "MenuTestWorld.h"

namespace {

using menutest::MenuTestWorld;
using Kind = engine::ScriptedInputSource::Kind;

struct PageCase {
  const char* button;
  const char* language;  // the desktop's
  const char* title;
  const char* entry;  // a text the page lists
  const char* footer;
};

struct ServicesPages : MenuTestWorld, ::testing::WithParamInterface<PageCase> {
  ServicesPages() : MenuTestWorld({1280, 720, true}) {
    for (const char* table : {"data/Achievements_JSON.json", "data/Leaderboards_JSON.json"})
      menutest::WriteFile(assets / table, menutest::ReadSource(table));
  }

  void LaunchInto(const char* language) {
    world.LoadSceneNow("Splash");
    Find<game::LanguageManager>("LanguageManager").systemLanguage = language;
    ASSERT_TRUE(RunUntilScene("MainMenu", 400));
    Frames(30);  // signed in, the fade has cleared
  }

  // Whether `text` was drawn last frame with its anchor inside the screen.
  bool OnScreen(const std::string& text) const {
    for (const auto& call : TextsDrawnLastFrame()) {
      if (call.name != text) continue;
      const engine::Vec3 at = call.view.WorldToScreen(call.position);
      const float pixelsHigh = call.height * call.view.PixelsPerUnit();
      if (at.x >= 0 && at.x <= float(call.view.width) && at.y >= 0 && at.y <= float(call.view.height) &&
          pixelsHigh >= 8 && pixelsHigh <= float(call.view.height) / 4)
        return true;
    }
    return false;
  }
  bool OnScreenStartingWith(const std::string& prefix) const {
    const auto texts = TextsDrawnLastFrame();
    return std::any_of(texts.begin(), texts.end(),
                       [&](const auto& call) { return call.name.starts_with(prefix) && OnScreen(call.name); });
  }
};

TEST_P(ServicesPages, AMainMenuButtonOpensThePageOnScreenAndTapOrEscapeGoesBack) {
  const PageCase& c = GetParam();
  LaunchInto(c.language);
  for (bool byEscape : {false, true}) {
    Tap(Named(c.button));
    Frames(2);  // the page opens with the services' answer
    ASSERT_TRUE(engine::ServicesPage::IsOpen(world)) << c.button;
    EXPECT_TRUE(OnScreenStartingWith(c.title)) << c.title;
    EXPECT_TRUE(OnScreenStartingWith(c.entry)) << c.entry;
    EXPECT_TRUE(OnScreen(c.footer)) << c.footer;

    if (byEscape) Event(Kind::Back);
    else TapAt({640, 360, 0});
    Frames(1);
    EXPECT_FALSE(engine::ServicesPage::IsOpen(world));
    EXPECT_EQ(world.SceneName(), "MainMenu");  // the way back leads to the menu, not past it
  }
}

INSTANTIATE_TEST_SUITE_P(
    ButtonsAndLanguages, ServicesPages,
    ::testing::Values(
        PageCase{"Leaderboards", "en", "Total score", "No scores yet", "Tap or press Escape to go back"},
        PageCase{"Leaderboards", "es", "Puntuación total", "Aún no hay puntuaciones", "Toca o pulsa Escape para volver"},
        PageCase{"Achievements", "en", "Achievements  0 / 14", "First Splat", "Tap or press Escape to go back"},
        PageCase{"Achievements", "es", "Logros  0 / 14", "Primer batacazo", "Toca o pulsa Escape para volver"}),
    [](const ::testing::TestParamInfo<PageCase>& info) {
      return std::string(info.param.button) + "_" + info.param.language;
    });

// On a phone held upright the page stands upright too: each achievement's
// description on a line of its own under its name, at a size read at arm's length.
struct UprightServicesPage : MenuTestWorld {
  UprightServicesPage() : MenuTestWorld({720, 1560, true}) {
    for (const char* table : {"data/Achievements_JSON.json", "data/Leaderboards_JSON.json"})
      menutest::WriteFile(assets / table, menutest::ReadSource(table));
  }
};

TEST_F(UprightServicesPage, ListsEachDescriptionUnderItsNameAtAReadableSize) {
  world.LoadSceneNow("Splash");
  Find<game::LanguageManager>("LanguageManager").systemLanguage = "es";
  ASSERT_TRUE(RunUntilScene("MainMenu", 400));
  Frames(30);
  Tap(Named("Achievements"));
  Frames(2);
  ASSERT_TRUE(engine::ServicesPage::IsOpen(world));
  std::optional<engine::Vec3> name, detail;
  for (const auto& call : TextsDrawnLastFrame()) {
    const engine::Vec3 at = call.view.WorldToScreen(call.position);
    EXPECT_TRUE(at.x >= 0 && at.x <= 720 && at.y >= 0 && at.y <= 1560) << call.name;
    if (call.name == "Primer batacazo") {
      name = at;
      EXPECT_GE(call.height * call.view.PixelsPerUnit(), 24) << "the name is too small to read";
    }
    if (call.name == "Date tu primer batacazo en modo difícil.") detail = at;
  }
  ASSERT_TRUE(name && detail);
  EXPECT_LT(detail->y, name->y);  // below it (y counts from the bottom)
  EXPECT_NEAR(detail->x, name->x, 1);
}

}  // namespace
