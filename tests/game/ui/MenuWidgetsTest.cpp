// The widget family, the language, and the progress counters of the menus.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/UIToggle.h"
#include "game/data/LabelAndroidFix.h"
#include "game/data/LanguageManager.h"
#include "game/ui/MenuButton.h"
#include "game/ui/MenuButton2.h"
#include "game/ui/MenuCheckBox.h"
#include "MenuTestWorld.h"

using namespace menutest;
using ::testing::Contains;
using ::testing::Not;

namespace {

// A tiny scene of widgets over the kept managers, written as data.
constexpr const char* kWidgets = R"({
  "include": [{"scene": "Managers", "unlessTagged": "Parameters"}],
  "objects": [
    {"name": "UICanvas", "tag": "UICanvas", "layer": "UI", "components": ["UICanvas"], "children": [
      {"name": "Both", "layer": "UI", "transform": {"position": [-300, 0]}, "components": [
        {"SpriteRenderer": {"sprite": "ui/Button", "size": [200, 80], "sortingLayer": "UI"}},
        {"BoxCollider": {"size": [200, 80]}}, "UIButton",
        {"MenuButton": {"labelId": "Play", "actionId": "GoToOptions", "levelId": 4}}],
        "children": [{"name": "Label", "components": [{"TextLabel": {"sortingLayer": "UI"}}]},
                     {"name": "Other", "components": [{"TextLabel": {"text": "keep", "sortingLayer": "UI"}}]}]},
      {"name": "Silent", "layer": "UI", "transform": {"position": [0, 0]}, "components": [
        {"SpriteRenderer": {"sprite": "ui/Button", "size": [200, 80], "sortingLayer": "UI"}},
        {"BoxCollider": {"size": [200, 80]}}, "UIButton", {"MenuButton2": {"labelId": "Back", "actionId": ""}}]},
      {"name": "Clicky", "layer": "UI", "transform": {"position": [300, 0]}, "components": [
        {"SpriteRenderer": {"sprite": "ui/Button", "size": [200, 80], "sortingLayer": "UI"}},
        {"BoxCollider": {"size": [200, 80]}}, "UIButton", {"MenuButton2": {"actionId": "SwitchTutorials"}}]},
      {"name": "MusicOnly", "layer": "UI", "transform": {"position": [0, 200]}, "components": [
        {"SpriteRenderer": {"sprite": "ui/Button", "size": [200, 80], "sortingLayer": "UI"}},
        {"BoxCollider": {"size": [200, 80]}}, {"UIButton": {"interactable": false}},
        {"MenuButton": {"preferenceId": "MUSIC"}}]},
      {"name": "SoundBox", "layer": "UI", "transform": {"position": [0, -200]}, "components": [
        {"SpriteRenderer": {"sprite": "ui/SoundOff", "size": [100, 100], "sortingLayer": "UI"}},
        {"BoxCollider": {"size": [100, 100]}}, {"UIToggle": {"onSprite": "ui/SoundOn", "offSprite": "ui/SoundOff"}},
        {"MenuCheckBox": {"labelId": "Sound", "preferenceId": "SOUND", "actionId": "SwitchSound"}}],
        "children": [{"name": "Label", "components": [{"TextLabel": {"sortingLayer": "UI"}}]}]},
      {"name": "Caption", "layer": "UI", "components": [{"TextLabel": {"sortingLayer": "UI"}}, {"MenuLabel": {"labelId": "EasyMode"}}]},
      {"name": "Caption2", "layer": "UI", "components": [{"TextLabel": {"sortingLayer": "UI"}}, {"MenuLabel2": {"labelId": "NoSuchText"}}]},
      {"id": "en", "name": "SignEN", "layer": "UI", "components": [{"TextLabel": {"text": "Jump!", "sortingLayer": "UI"}}]},
      {"id": "es", "name": "SignES", "layer": "UI", "components": [{"TextLabel": {"text": "¡Salta!", "sortingLayer": "UI"}}]},
      {"name": "Signs", "components": [{"LabelAndroidFix": {"english": [{"ref": "en"}], "spanish": [{"ref": "es"}]}}]}
    ]}
  ]
})";

// Runs the small widget scene above together with the managers it includes. The scene is loaded by
// name, so its file is written in the constructor, before a test can ask for it. Tests that care
// about the language go through Open; the others may load the scene directly once the store holds
// what they need.
struct Widgets : MenuTestWorld {
  Widgets() { WriteFile(assets / "scenes/Widgets.json", kWidgets); }
  // The scene with the language switch and desktop language given, after its first frame.
  void Open(game::Base::LanguageSelection selection = game::Base::LanguageSelection::en, const char* desktop = "en") {
    world.LoadSceneNow("Widgets");
    // These two settings belong between the load and the first frame: the objects that hold them
    // exist only after the load, and the language is expected to be chosen by the end of that
    // frame.
    Params().languageSelection = selection;
    Find<game::LanguageManager>("LanguageManager").systemLanguage = desktop;
    Frames(1);
  }
  // Find gives active objects only, so a sign that is switched off counts as not shown.
  bool Shown(const char* name) { return world.Find(name) != nullptr; }
};

// The switch and the desktop's language go in; the id, one translated caption and the visible sign
// are expected out. The Spanish sign needs no field, as it is always the opposite of the English
// one.
struct LanguageCase {
  game::Base::LanguageSelection selection;
  const char* desktop;
  const char* languageId;
  const char* easyMode;
  bool englishSignShown;
};

TEST_F(Widgets, TheLanguageComesFromTheSwitchOrTheDesktopAndPicksTheSignVersion) {
  using Selection = game::Base::LanguageSelection;
  // With the automatic switch the start of the desktop's name decides, so "es_ES.UTF-8" gives ES
  // whatever follows. A fixed switch wins over the desktop, which the third and fourth rows show
  // by setting the two against each other.
  const LanguageCase cases[] = {
      {Selection::automatic, "es_ES.UTF-8", "ES", "Modo fácil", false},
      {Selection::automatic, "en_GB", "EN", "Easy mode", true},
      {Selection::en, "es", "EN", "Easy mode", true},
      {Selection::es, "en", "ES", "Modo fácil", false},
      // No language the game speaks: no id; texts fall back to English; the English sign hides.
      {Selection::automatic, "fr_FR", "", "Easy mode", false},
  };
  for (const LanguageCase& c : cases) {
    // A new language manager chooses again: a fresh run for every case.
    for (engine::GameObject* kept : world.AllObjects()) world.Destroy(*kept);
    // The destroyed objects need this frame to go. The scene includes the managers only while
    // nothing is tagged Parameters, so a leftover would keep the old language manager and its
    // earlier choice.
    Frames(1);
    Open(c.selection, c.desktop);
    auto& language = Find<game::LanguageManager>("LanguageManager");
    EXPECT_EQ(language.GetLanguageId(), c.languageId) << c.desktop;
    EXPECT_EQ(TextOf(Named("Caption")), c.easyMode) << c.desktop;
    EXPECT_EQ(Shown("SignEN"), c.englishSignShown) << c.desktop;
    // Captions and signs differ for an unknown language: with "fr_FR" the caption is English, yet
    // the Spanish sign is the one that shows.
    EXPECT_EQ(Shown("SignES"), !c.englishSignShown) << c.desktop;
  }
}

// The button has two text children, and only the one named Label may be rewritten; Other keeps the
// text from the scene data. Caption2 has no such child and carries its text itself, and its
// unknown id must clear the label rather than show the id.
TEST_F(Widgets, CaptionsGoToTheLabelChildAndAMissingTextIsEmpty) {
  Open();
  EXPECT_EQ(TextOf(Child(Named("Both"), "Label")), "Play");
  EXPECT_EQ(TextOf(Child(Named("Both"), "Other")), "keep");
  EXPECT_EQ(TextOf(Named("Caption2")), "");
  EXPECT_EQ(TextOf(Child(Named("SoundBox"), "Label")), "Sound");
}

// The button carries level 4 and GoToOptions. The level id proves that the level was started, and
// the scene name proves that the action came second, since the reverse order would leave the
// level's name there.
TEST_F(Widgets, AButtonWithALevelAndAnActionStartsTheLevelThenRunsTheAction) {
  Open();
  Tap(Named("Both"));
  EXPECT_EQ(Params().GetLevelId(), 4);
  EXPECT_EQ(Ui().GetLoadedScene(), "Options");  // the action ran after the level's load
  EXPECT_EQ(Ui().GetLoadedScenePre(), "MainMenu");  // from a level, always the main menu
}

TEST_F(Widgets, TheSecondFamilyClicksOnlyWhenItHasAnAction) {
  Open();
  // Clicks are compared with this starting count, so sounds played while the scene opened do not
  // matter.
  const int clicks = audio.PlayCount("ButtonClick");
  Tap(Named("Silent"));
  EXPECT_EQ(audio.PlayCount("ButtonClick"), clicks);
  Tap(Named("Clicky"));
  // Its own click, and the one the tutorial switch plays.
  EXPECT_EQ(audio.PlayCount("ButtonClick"), clicks + 2);
  // The stored value shows that the action really ran, and not just its sound.
  EXPECT_EQ(Stored("TUTORIALS"), "yes");
}

// The scene data starts this button as not interactable. A stored "no" must therefore switch it
// on, while "yes" leaves it as the data has it.
TEST_F(Widgets, APreferenceButtonBecomesInteractableWhenThePreferenceIsNotYes) {
  SetStored("MUSIC", "no");
  Open();
  EXPECT_TRUE(Interactable(Named("MusicOnly")));
  SetStored("MUSIC", "yes");
  // The preference is read when the button starts, so the changed value needs a fresh scene to
  // show.
  world.LoadSceneNow("Widgets");
  Frames(1);
  EXPECT_FALSE(Interactable(Named("MusicOnly")));
}

TEST_F(Widgets, ACheckBoxStartsFromItsPreferenceAndItsClickRunsItsAction) {
  // The order matters: "yes" comes last, so the box is on when the tap after the loop turns it
  // off.
  for (const char* stored : {"no", "", "yes"}) {
    SetStored("SOUND", stored);
    world.LoadSceneNow("Widgets");
    Frames(1);
    auto* toggle = Named("SoundBox").GetComponent<engine::UIToggle>();
    EXPECT_EQ(toggle->Value(), std::string(stored) == "yes") << "stored \"" << stored << "\"";
  }
  // Each load builds a new box, so the toggle is looked up again from the last one.
  auto* toggle = Named("SoundBox").GetComponent<engine::UIToggle>();
  Tap(Named("SoundBox"));
  EXPECT_FALSE(toggle->Value());
  EXPECT_EQ(SpriteOf(Named("SoundBox")), "ui/SoundOff");
  // The tap has to reach all three places: the toggle's value, the sprite drawn and, through the
  // action, the stored preference.
  EXPECT_EQ(Stored("SOUND"), "no");
}

// Adds nothing to the menu world; it only groups the counter tests under their own name.
struct Counters : MenuTestWorld {};

TEST_F(Counters, StarsAndCandyAreCountedOnTheCurrentDifficulty) {
  world.LoadSceneNow("MainMenu");
  Frames(1);
  // The totals are fixed by the fifty levels: three stars each make 150, and one candy each makes
  // 50.
  EXPECT_EQ(TextOf(Named("StarCounter")), "0 / 150");
  EXPECT_EQ(TextOf(Named("CandyCounter")), "0 / 50");

  SetStored("STAREASY", List({3, 2, 1}));
  SetStored("CANDYEASY", List({1, 1}));
  SetStored("STARHARD", List({3, 3, 3, 3}));
  SetStored("CANDYHARD", List({1, 1, 1}));
  world.LoadSceneNow("LevelSelect");
  Frames(1);
  // Easy gives 3 + 2 + 1 = 6 stars and 2 candies, hard gives 4 * 3 = 12 and 3. The sums differ, so
  // reading the wrong list or adding both would show.
  EXPECT_EQ(TextOf(Named("StarCounter")), "6 / 150");
  EXPECT_EQ(TextOf(Named("CandyCounter")), "2 / 50");

  SetStored("DIFFICULTY", "crunchy");  // the counters read it when they start
  world.LoadSceneNow("LevelSelect");
  Frames(1);
  EXPECT_EQ(TextOf(Named("StarCounter")), "12 / 150");
  EXPECT_EQ(TextOf(Named("CandyCounter")), "3 / 50");
}

// Each load of the main menu counts as one visit, even when it is already the scene shown. From 48
// the three loads reach 49, 50 and 51, which tests just below the limit, on it and past it.
TEST_F(Counters, TheFiftiethVisitToTheMainMenuReportsItsAchievementAndEveryLaterOneToo) {
  SetStored("PLAYS", "48");
  const std::string achievement = "ReportAchievement " + game::PlatformManager::GameId(11);
  world.LoadSceneNow("MainMenu");
  Frames(1);
  EXPECT_EQ(Stored("PLAYS"), "49");
  EXPECT_THAT(Platform().Requests(), Not(Contains(achievement)));
  world.LoadSceneNow("MainMenu");
  Frames(1);
  EXPECT_EQ(Stored("PLAYS"), "50");
  EXPECT_THAT(Platform().Requests(), Contains(achievement));
  // Without this the report from the fiftieth visit would still be in the list, and the last check
  // would pass even if the next visit reported nothing.
  Platform().ClearRequests();
  world.LoadSceneNow("MainMenu");
  Frames(1);
  EXPECT_THAT(Platform().Requests(), Contains(achievement));
}

}  // namespace
