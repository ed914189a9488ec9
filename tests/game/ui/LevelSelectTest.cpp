// The level grid: locks, stars, candy, paging, and the page it opens on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Color.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "game/ui/MenuButton.h"
#include "game/ui/MenuLevelContainer.h"
#include "MenuTestWorld.h"

using namespace menutest;

namespace {

// Drives the real level selection scene. A test stores progress and thresholds with SetStored
// first, calls Open, then inspects the grid that was built from them through Grid, Button and
// HasChild.
struct LevelSelect : MenuTestWorld {
  // The level selection after the main menu, where `before` may set up the run.
  void Open(const std::function<void()>& before = {}) {
    world.LoadSceneNow("MainMenu");
    Frames(2);
    // Runs between the two loads: Params() throws until a loaded scene has brought its tagged
    // object, and what is set here must be in place before the grid is built.
    if (before) before();
    world.LoadSceneNow("LevelSelect");
    Frames(2);
  }
  game::MenuLevelContainer& Grid() { return Find<game::MenuLevelContainer>("LevelContainer"); }
  engine::GameObject& Button(int levelId) {
    engine::GameObject* button = Grid().LevelButton(levelId);
    // LevelButton gives null for an id without a button; throwing turns that into a failed test
    // that names the level instead of a null dereference.
    if (!button) throw std::runtime_error("no button for level " + std::to_string(levelId));
    return *button;
  }
  static bool HasChild(engine::GameObject& parent, std::string_view name) {
    engine::Transform* child = parent.transform().Find(name);
    // A child that is still found under its parent but already destroyed counts as gone.
    return child && !child->gameObject().IsDestroyed();
  }
};

// A list entry belongs to the level one above its index. The stored stars add up to 3 + 3 + 3 + 3
// + 2 = 14, one short of the 15 that level 16 asks for.
TEST_F(LevelSelect, ALevelWhoseThresholdIsNotReachedIsLockedAndShowsTheStarsItNeeds) {
  std::vector<int> unlock(50, 0);
  unlock[15] = 15;  // level 16
  SetStored("UNLOCK", List(unlock));
  SetStored("STAREASY", List({3, 3, 3, 3, 2}));  // 14 stars
  Open();
  engine::GameObject& locked = Button(16);
  EXPECT_FALSE(Interactable(locked));
  // The padlock shows the whole threshold, not the single star still missing.
  EXPECT_EQ(TextOf(Child(locked, "Padlock/Label")), "15");
  for (const char* part : {"Label", "Star1", "Star2", "Star3", "Candy"}) EXPECT_FALSE(HasChild(locked, part)) << part;
  EXPECT_TRUE(Interactable(Button(15)));
  EXPECT_EQ(Grid().TotalStars(), 14);
}

// Level 16 has the same threshold as in the test before, but no stars are stored here, so only the
// switch can open it.
TEST_F(LevelSelect, EverythingIsOpenWithTheAllUnlockedSwitch) {
  std::vector<int> unlock(50, 0);
  unlock[15] = 15;
  SetStored("UNLOCK", List(unlock));
  Open([this] { Params().allUnlocked = true; });
  engine::GameObject& level = Button(16);
  EXPECT_TRUE(Interactable(level));
  EXPECT_EQ(TextOf(Child(level, "Label")), "16");
  EXPECT_FALSE(HasChild(level, "Padlock"));
  EXPECT_TRUE(HasChild(level, "Star1"));
}

// Level 2 is entry 1 of each list: two stars and a candy on easy, no stars on hard. Two lit stars
// beside an empty slot show that the easy list was read, and at the right index.
TEST_F(LevelSelect, StarsAndCandyShowTheProgressOfTheCurrentDifficulty) {
  SetStored("STAREASY", List({1, 2, 3}));
  SetStored("CANDYEASY", List({0, 1, 0}));
  SetStored("STARHARD", List({3, 0, 0}));
  Open();
  EXPECT_EQ(Grid().DifficultyStr(), "EASY");
  engine::GameObject& two = Button(2);
  EXPECT_EQ(TextOf(Child(two, "Label")), "02");
  EXPECT_EQ(SpriteOf(Child(two, "Star1")), "ui/StarOn");
  EXPECT_EQ(SpriteOf(Child(two, "Star2")), "ui/StarOn");
  EXPECT_EQ(SpriteOf(Child(two, "Star3")), "ui/StarSlot");
  EXPECT_TRUE(HasChild(two, "Candy"));
  EXPECT_FALSE(HasChild(Button(1), "Candy"));
  EXPECT_FALSE(HasChild(Button(1), "Padlock"));
  EXPECT_EQ(Button(2).GetComponent<game::MenuButton>()->levelId, 2);
  // Fifty levels at fifteen a page fill three pages and leave five for a fourth, and 51 is the
  // first id past the end.
  EXPECT_EQ(Grid().Pages(), 4);
  EXPECT_EQ(Grid().LevelButton(51), nullptr);
}

// The capital letter is the point: the match is exact, so "Milky" does not count as the easy
// setting. Level 1 has three easy stars and one hard star, so an empty second slot can only come
// from the hard list.
TEST_F(LevelSelect, AnyStoredDifficultyButMilkyShowsTheHardProgress) {
  SetStored("DIFFICULTY", "Milky");
  SetStored("STAREASY", List({3}));
  SetStored("STARHARD", List({1}));
  Open();
  EXPECT_EQ(Grid().DifficultyStr(), "HARD");
  EXPECT_EQ(SpriteOf(Child(Button(1), "Star1")), "ui/StarOn");
  EXPECT_EQ(SpriteOf(Child(Button(1), "Star2")), "ui/StarSlot");
}

// The level id set before opening (0 when none has been started), the page expected, counted from
// 1, and which paging buttons should respond there.
struct OpeningCase {
  int lastLevel;
  int page;
  bool leftInteractable, rightInteractable;
};

TEST_F(LevelSelect, OpensOnThePageOfTheLastLevelPlayed) {
  // The rows sit on the page borders: 15 is the last level of page 1 and 16 the first of page 2,
  // while 31 and 46 begin pages 3 and 4.
  const OpeningCase cases[] = {{0, 1, false, true},  {1, 1, false, true}, {15, 1, false, true}, {16, 2, true, true},
                               {31, 3, true, true},  {46, 4, true, false}, {50, 4, true, false}};
  for (const OpeningCase& c : cases) {
    Open([&] { Params().SetLevelId(c.lastLevel); });
    EXPECT_EQ(Grid().ActivePage(), c.page) << "last level " << c.lastLevel;
    EXPECT_EQ(Interactable(*world.FindWithTag("LeftButton")), c.leftInteractable) << "last level " << c.lastLevel;
    EXPECT_EQ(Interactable(*world.FindWithTag("RightButton")), c.rightInteractable) << "last level " << c.lastLevel;
    // The page shown is the one under the middle of the screen.
    const float firstOfPage = Grid().LevelButton((c.page - 1) * 15 + 3)->transform().Position().x;
    // The level measured is the third of its page, 18 for page 2, and it stands at x 0 only if the
    // grid was already shifted to that page on opening.
    EXPECT_NEAR(firstOfPage, 0.0f, 1e-3f) << "last level " << c.lastLevel;
  }
}

TEST_F(LevelSelect, PagingScrollsOnePageAndStopsAtTheEnds) {
  Open();
  game::MenuLevelContainer& grid = Grid();
  const float startX = grid.transform().Position().x;
  Actions().PerformAction("SelectLeft", 0);
  EXPECT_FALSE(grid.Moving());
  EXPECT_EQ(grid.ActivePage(), 1);

  Actions().PerformAction("SelectRight", 0);
  Actions().PerformAction("SelectRight", 0);  // ignored while it scrolls
  EXPECT_TRUE(grid.Moving());
  // The page number changes when the scroll is asked for, not when it ends. A second request that
  // was not ignored would give 3 here.
  EXPECT_EQ(grid.ActivePage(), 2);
  EXPECT_FALSE(Interactable(*world.FindWithTag("LeftButton")));  // until the scroll ends
  Frames(19);  // 3 units at 10 units a second: 0.3 s
  EXPECT_FALSE(grid.Moving());
  EXPECT_NEAR(grid.transform().Position().x, startX - 3.0f, 1e-4f);
  EXPECT_TRUE(Interactable(*world.FindWithTag("LeftButton")));

  for (int page = 3; page <= 4; ++page) {
    Tap(*world.FindWithTag("RightButton"));
    // The scroll has to finish before the next tap, which would otherwise be ignored.
    Frames(20);
    EXPECT_EQ(grid.ActivePage(), page);
  }
  EXPECT_FALSE(Interactable(*world.FindWithTag("RightButton")));
  Actions().PerformAction("SelectRight", 0);
  EXPECT_FALSE(grid.Moving());
  EXPECT_EQ(grid.ActivePage(), 4);
  // Three scrolls of 3 units lead from page 1 to page 4, and the refused request adds nothing.
  EXPECT_NEAR(grid.transform().Position().x, startX - 9.0f, 1e-4f);
}

// Level 2 needs one star and none is stored, so it is locked, while level 1 has a threshold of 0.
TEST_F(LevelSelect, TappingAnOpenLevelStartsItAndALockedOneDoesNothing) {
  std::vector<int> unlock(50, 0);
  unlock[1] = 1;
  SetStored("UNLOCK", List(unlock));
  Open();
  const std::string shown = Ui().GetLoadedScene();
  Tap(Button(2));
  EXPECT_EQ(Ui().GetLoadedScene(), shown);
  EXPECT_EQ(Params().GetLevelId(), 0);
  Tap(Button(1));
  // The id and the scene name are already set right after the tap, so no wait for the level to
  // appear is needed.
  EXPECT_EQ(Params().GetLevelId(), 1);
  EXPECT_EQ(Ui().GetLoadedScene(), "Level01");
}

// Each world's page wears that world's look: its sky behind the page, the
// camera's clear colour, level buttons and paging buttons in its accent, and
// text that reads on its sky.
struct WorldLookCase {
  int page;
  const char* backdrop;
  const char* clearColour;
  const char* levelButton;
  const char* arrow;
  bool lightInk;
};

TEST_F(LevelSelect, EachWorldsPageWearsThatWorldsLook) {
  // Keep the rows in page order: the paging loop below finds a page's row at index page - 1.
  const WorldLookCase cases[] = {{1, "ui/Sky01", "#9fd8ff", "ui/LevelButton", "ui/ArrowRight", false},
                                 {2, "ui/Sky02", "#cdbfb4", "ui/LevelButton2", "ui/ArrowRight2", false},
                                 {3, "ui/Sky03", "#22131c", "ui/LevelButton3", "ui/ArrowRight3", true},
                                 {4, "ui/SkyNight", "#2d1e4f", "ui/LevelButton4", "ui/ArrowRight4", true}};
  const auto expectLook = [this](const WorldLookCase& c, const std::string& when) {
    EXPECT_EQ(SpriteOf(Named("Background")), c.backdrop) << when;
    engine::Color clear;
    // A failed assertion here leaves only this lambda, and the test itself goes on.
    ASSERT_TRUE(engine::Color::FromHex(c.clearColour, clear));
    EXPECT_EQ(world.Render().MainCamera()->backgroundColor, clear) << when;
    EXPECT_EQ(world.FindWithTag("RightButton")->GetComponent<engine::UIButton>()->NormalSprite(), c.arrow) << when;
    const engine::Color ink = Named("Title").GetComponent<engine::TextLabel>()->GetColor();
    // The channels add up to 3 at most, so 1.5 splits light ink from dark at half brightness.
    EXPECT_EQ(ink.r + ink.g + ink.b > 1.5f, c.lightInk) << when;
  };
  std::vector<int> unlock(50, 0);
  SetStored("UNLOCK", List(unlock));
  for (const WorldLookCase& c : cases) {
    // Opens on the page's first level, for instance (3 - 1) * 15 + 1 = 31 for page 3. The last row
    // leaves the grid on page 4, where the paging loop starts.
    Open([&] { Params().SetLevelId((c.page - 1) * 15 + 1); });
    expectLook(c, "opened on page " + std::to_string(c.page));
    // Every page's buttons keep their own world's accent, whichever page shows.
    for (const WorldLookCase& other : cases)
      EXPECT_EQ(Button((other.page - 1) * 15 + 2).GetComponent<engine::UIButton>()->NormalSprite(), other.levelButton)
          << "page " << other.page << " seen from page " << c.page;
  }
  // Paging back from the last page: each page's look as soon as it is asked for.
  for (int page = 3; page >= 1; --page) {
    Actions().PerformAction("SelectLeft", 0);
    // One frame is far too short for the scroll to end, so the look must change at its start.
    Frames(1);
    expectLook(cases[page - 1], "paged back to " + std::to_string(page));
    Frames(20);
  }
}

}  // namespace
