// Every menu, dialog and the level's buttons on a phone held upright: laid out
// for that shape, with buttons a thumb can hit, all on the screen, none on
// top of another, spread over the screen's height.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "game/core/GameManager.h"
#include "MenuTestWorld.h"

using namespace menutest;

namespace {

// At least this tall and wide on the screen, in pixels of a 720-pixel-wide phone.
constexpr float kThumbSize = 90;

struct Rect {
  float left, bottom, right, top;
  bool Overlaps(const Rect& o) const {
    constexpr float kSlack = 2;  // pixels: edges that touch do not count
    return left < o.right - kSlack && o.left < right - kSlack && bottom < o.top - kSlack && o.bottom < top - kSlack;
  }
};

struct TallPage {
  const char* name;
  std::function<void(MenuTestWorld&)> open;
  int buttons;  // widgets a touch can reach, at least
  bool fillsScreen = false;  // a page of its own, not a dialog or the level's corner buttons
};

void OpenScene(MenuTestWorld& t, const char* scene) {
  t.world.LoadSceneNow("MainMenu");
  t.Frames(2);
  t.world.LoadSceneNow(scene);
  t.Frames(30);
}

struct TallScreen : MenuTestWorld, ::testing::WithParamInterface<std::pair<int, int>> {
  // The widgets a touch at their centre reaches, as rectangles on the screen
  // (those of other level pages lie beyond its sides, waiting to scroll in).
  std::vector<std::pair<std::string, Rect>> ReachableWidgets() {
    engine::UICanvas* canvas = world.FindObjectOfType<engine::UICanvas>();
    std::vector<std::pair<std::string, Rect>> widgets;
    for (engine::GameObject* object : world.AllObjects()) {
      auto* widget = object->GetComponent<engine::UIButton>();
      auto* box = object->GetComponent<engine::BoxCollider>();
      if (!widget || !box || !object->ActiveInHierarchy() || !box->IsActiveAndEnabled()) continue;
      const engine::Transform& t = object->transform();
      const engine::Vec3 a = canvas->WorldToScreen(t.TransformPoint(box->center - box->size * 0.5f));
      const engine::Vec3 b = canvas->WorldToScreen(t.TransformPoint(box->center + box->size * 0.5f));
      const Rect r{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
      const engine::Vec3 centre{(r.left + r.right) / 2, (r.bottom + r.top) / 2, 0};
      const bool onScreen = centre.x > 0 && centre.x < float(world.GetInput().ScreenWidth()) && centre.y > 0 &&
                            centre.y < float(world.GetInput().ScreenHeight());
      if (!onScreen || canvas->WidgetAt(centre) != widget) continue;
      widgets.push_back({object->name, r});
    }
    return widgets;
  }
};

TEST_P(TallScreen, EveryPageIsLaidOutForTheUprightScreen) {
  const auto [width, height] = GetParam();
  input.SetScreen(width, height, 96);
  const float pixels = float(width) / 720;  // screen pixels per pixel of a 720-wide phone
  const TallPage pages[] = {
      {"MainMenu", [](MenuTestWorld& t) { OpenScene(t, "MainMenu"); }, 9, true},
      {"LevelSelect", [](MenuTestWorld& t) { OpenScene(t, "LevelSelect"); }, 16, true},
      {"Options", [](MenuTestWorld& t) { OpenScene(t, "Options"); }, 5, true},
      {"About", [](MenuTestWorld& t) { OpenScene(t, "About"); }, 2},
      {"Ending", [](MenuTestWorld& t) { OpenScene(t, "Ending"); }, 1},
      {"Level", [](MenuTestWorld& t) { OpenScene(t, "Level01"); }, 2},
      {"PauseDialog",
       [](MenuTestWorld& t) {
         OpenScene(t, "Level01");
         t.Actions().PerformAction("PauseGame", 0);
         t.Frames(2);
       },
       3},
      {"EasyNotice",
       [](MenuTestWorld& t) {
         OpenScene(t, "MainMenu");
         t.Actions().PerformAction("SetDifficultyHard", 0);
         t.Actions().PerformAction("SetDifficultyEasy", 0);
         t.Frames(5);
       },
       1},
      {"EndLevelDialog",
       [](MenuTestWorld& t) {
         OpenScene(t, "Level01");
         t.Find<game::GameManager>("GameManager").SetPause(true, false, true);
         t.world.Instantiate(engine::PrefabRef("EndLevelDialog"), {}, engine::Quat::Identity());
         t.Frames(5);
       },
       4},
  };
  for (const TallPage& page : pages) {
    page.open(*this);
    const auto widgets = ReachableWidgets();
    EXPECT_GE(int(widgets.size()), page.buttons) << page.name;
    float lowest = float(height), highest = 0;
    for (size_t i = 0; i < widgets.size(); ++i) {
      const auto& [name, r] = widgets[i];
      const std::string where = std::string(page.name) + " " + name;
      EXPECT_GE(r.left, 0) << where;
      EXPECT_GE(r.bottom, 0) << where;
      EXPECT_LE(r.right, float(width)) << where;
      EXPECT_LE(r.top, float(height)) << where;
      EXPECT_GE(r.right - r.left, kThumbSize * pixels) << where << " is too narrow to hit";
      EXPECT_GE(r.top - r.bottom, kThumbSize * pixels) << where << " is too low to hit";
      for (size_t j = i + 1; j < widgets.size(); ++j)
        EXPECT_FALSE(r.Overlaps(widgets[j].second)) << where << " lies on " << widgets[j].first;
      lowest = std::min(lowest, r.bottom), highest = std::max(highest, r.top);
    }
    // The page uses the screen: its buttons reach over much of its height.
    if (page.fillsScreen) {
      EXPECT_GE(highest - lowest, 0.5f * float(height)) << page.name;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, TallScreen, ::testing::Values(std::pair{720, 1560}, std::pair{1080, 1920}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& info) {
                           return std::to_string(info.param.first) + "x" + std::to_string(info.param.second);
                         });

}  // namespace
