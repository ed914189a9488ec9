/*
 * Runs the commands behind menus, dialogs and level buttons. PerformAction looks a name up in
 * kActions and calls the matching member function, at once or through Invoke. The methods share
 * manager references found by tag; Start, PerformAction, GoToLevel and SetLevel fill them through
 * EnsureReferences, so a named action called directly relies on one of those having run. The
 * yes/no options are stored through PlatformManager and also applied to the running game. The
 * level's GameManager is not kept here but looked up for each command.
 */
#include "game/ui/ActionManager.h"

#include "game/ui/CandyCounterLabel.h"
#include "game/ui/StarCounterLabel.h"

#include <array>
#include <cmath>

#include "game/audio/AudioManager.h"
#include "game/core/GameManager.h"
#include "game/core/Parameters.h"
#include "game/data/JSONManager.h"
#include "game/data/LanguageManager.h"
#include "engine/services/DisplayControl.h"
#include "game/services/DisplaySettings.h"
#include "game/services/PlatformManager.h"
#include "game/ui/CandyCounterLabel.h"
#include "game/ui/MenuDeathsContainer.h"
#include "game/ui/MenuDifficultyContainer.h"
#include "game/ui/MenuLevelContainer.h"
#include "game/ui/StarCounterLabel.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

struct NamedAction {
  std::string_view name;
  void (ActionManager::*run)();
};

// The size must match the number of rows. Too many rows fail to compile, while too few leave a
// trailing entry with an empty name and a null function pointer, which an empty action name would
// match. A new action needs its row here and the size raised by one.
constexpr std::array<NamedAction, 35> kActions{{
    {"Back", &ActionManager::Back},
    {"ResetDeaths", &ActionManager::ResetDeaths},
    {"ShowLeaderboards", &ActionManager::ShowLeaderboards},
    {"ShowAchievements", &ActionManager::ShowAchievements},
    {"SetDifficultyEasy", &ActionManager::SetDifficultyEasy},
    {"SetDifficultyHard", &ActionManager::SetDifficultyHard},
    {"ShareMessage", &ActionManager::ShareMessage},
    {"RateApp", &ActionManager::RateApp},
    {"GoToLevelSelect", &ActionManager::GoToLevelSelect},
    {"GoToOptions", &ActionManager::GoToOptions},
    {"GoToAbout", &ActionManager::GoToAbout},
    {"GoToMainMenu", &ActionManager::GoToMainMenu},
    {"GoToEnding", &ActionManager::GoToEnding},
    {"SelectRight", &ActionManager::SelectRight},
    {"SelectLeft", &ActionManager::SelectLeft},
    {"SwitchDifficulty", &ActionManager::SwitchDifficulty},
    {"SwitchMusic", &ActionManager::SwitchMusic},
    {"SwitchSound", &ActionManager::SwitchSound},
    {"SwitchTutorials", &ActionManager::SwitchTutorials},
    {"SwitchFullscreen", &ActionManager::SwitchFullscreen},
    {"NextFrameRate", &ActionManager::NextFrameRate},
    {"MusicVolumeUp", &ActionManager::MusicVolumeUp},
    {"MusicVolumeDown", &ActionManager::MusicVolumeDown},
    {"SoundVolumeUp", &ActionManager::SoundVolumeUp},
    {"SoundVolumeDown", &ActionManager::SoundVolumeDown},
    {"PauseGame", &ActionManager::PauseGame},
    {"ResetGame", &ActionManager::ResetGame},
    {"ContinueFromPause", &ActionManager::ContinueFromPause},
    {"ExitFromPause", &ActionManager::ExitFromPause},
    {"RemoveDialog", &ActionManager::RemoveDialog},
    {"CloseDialog", &ActionManager::CloseDialog},
    {"RepeatLevel", &ActionManager::RepeatLevel},
    {"NextLevel", &ActionManager::NextLevel},
    {"VisitWebsite", &ActionManager::VisitWebsite},
    {"ShareRecording", &ActionManager::ShareRecording},
}};

// Compares whole names, case included, and returns null when none matches. The pointer leads into
// the static table, so it stays valid for the program's life.
const NamedAction* FindAction(std::string_view name) {
  for (const NamedAction& action : kActions)
    if (action.name == name) return &action;
  return nullptr;
}

constexpr const char* kClick = "ButtonClick";
constexpr const char* kMenuMusic = "MusicMenu";

}  // namespace

void ActionManager::Start() { EnsureReferences(); }

void ActionManager::InitReferences() {
  // The flag records that a search was made, not that it succeeded. EnsureReferences therefore
  // also tests uiManager and parameters and searches again while either is empty; the other four
  // references do not trigger a new search.
  referencesFound = true;
  parameters = FindWithTag<Parameters>("Parameters");
  languageManager = FindWithTag<LanguageManager>("LanguageManager");
  platformManager = FindWithTag<PlatformManager>("PlatformManager");
  uiManager = FindWithTag<UIManager>("UIManager");
  audioManager = FindWithTag<AudioManager>("AudioManager");
  jsonManager = FindWithTag<JSONManager>("JSONManager");
}

void ActionManager::EnsureReferences() {
  // A widget may run an action in the frame this component starts, before it.
  if (!referencesFound || !uiManager || !parameters) InitReferences();
}

bool ActionManager::IsAction(std::string_view action) { return FindAction(action) != nullptr; }

std::vector<std::string> ActionManager::ActionNames() {
  std::vector<std::string> names;
  for (const NamedAction& action : kActions) names.emplace_back(action.name);
  return names;
}

// An unknown name returns before any reference is looked up. A zero or negative delay runs the
// action inside this call, so its effects are complete when PerformAction returns.
void ActionManager::PerformAction(const std::string& action, float delay) {
  const NamedAction* named = FindAction(action);
  if (!named) return;
  EnsureReferences();
  if (delay <= 0) return (this->*named->run)();
  // The member pointer is copied out so that the delayed call needs neither the table entry nor
  // the caller's string.
  const auto run = named->run;
  Invoke(action, delay, [this, run] { (this->*run)(); });
}

// Looked up on each call because the level controller may be absent, as in a menu; callers test
// for null and then do nothing.
GameManager* ActionManager::LevelController() const { return FindWithTag<GameManager>("GameManager"); }

// A missing audio manager only silences the click, so actions can call this without a test of
// their own.
void ActionManager::PlayClick() {
  if (audioManager) audioManager->PlaySound(kClick, nullptr, true);
}

void ActionManager::GoToLevel(int levelId) {
  EnsureReferences();
  // Two digits: "07", "15".
  const std::string levelText = (levelId < 10 ? "0" : "") + std::to_string(levelId);
  // The level must be set before the scene loads: LevelSceneEntry::Awake leaves a nonzero level id
  // alone and would otherwise work one out from the scene name. Level 7 gives "Level07", the
  // two-digit form that LevelIdOf reads back.
  SetLevel(levelId);
  uiManager->LoadScene("Level" + levelText);
}

void ActionManager::SetLevel(int levelId) {
  EnsureReferences();
  // The id is stored before the table entry is checked, so a level without an entry has already
  // changed the id when FailData is called.
  parameters->SetLevelId(levelId);
  const engine::JsonNode entry = jsonManager->LevelEntry(levelId);
  if (entry.IsNull()) FailData("level " + std::to_string(levelId) + " has no entry in the level table");
  // Only the exact text "yes" turns the dark or fog flag on; other text, such as "Yes", turns it
  // off.
  parameters->SetDark(entry["Dark"].Text() == "yes");
  parameters->SetFog(entry["Fog"].Text() == "yes");
  parameters->SetBoss(entry["Boss"].Text() != "");  // an absent "Boss" counts as a boss level
}

// Does nothing when no previous scene is known or when the main menu is showing, which makes the
// main menu the end of the way back.
void ActionManager::Back() {
  const std::string previous = uiManager->GetLoadedScenePre();
  if (!previous.empty() && uiManager->GetLoadedScene() != "MainMenu") uiManager->LoadScene(previous);
}

void ActionManager::ResetDeaths() {
  // The count is stored as text, and it is reset before the counters are told to update. Scenes
  // without a deaths container still get the reset.
  platformManager->SetValue("DEATHSACTUAL", "0");
  if (auto* deaths = FindWithTag<MenuDeathsContainer>("DeathsContainer")) deaths->UpdateDeathCounters();
}

void ActionManager::ShowLeaderboards() { platformManager->ShowLeaderboards(); }
void ActionManager::ShowAchievements() { platformManager->ShowAchievements(); }
void ActionManager::ShareMessage() { platformManager->SharePost(); }
void ActionManager::RateApp() { platformManager->RateApp(); }
void ActionManager::GoToLevelSelect() { uiManager->LoadScene("LevelSelect"); }
void ActionManager::GoToOptions() { uiManager->LoadScene("Options"); }
void ActionManager::GoToAbout() { uiManager->LoadScene("About"); }
void ActionManager::GoToMainMenu() { uiManager->LoadScene("MainMenu"); }
void ActionManager::GoToEnding() { uiManager->LoadScene("Ending"); }

void ActionManager::SelectRight() {
  if (auto* container = FindWithTag<MenuLevelContainer>("LevelContainer")) container->PageRight(false);
}

void ActionManager::SelectLeft() {
  if (auto* container = FindWithTag<MenuLevelContainer>("LevelContainer")) container->PageLeft();
}

// Milky is the easy side and crunchy the hard one. SwitchDifficulty takes no side as an argument,
// so both buttons compare first; pressing the side already chosen gives no click and no dialog
// either.
void ActionManager::SetDifficultyEasy() {
  if (parameters->GetDifficulty() != Difficulty::milky) SwitchDifficulty();
}

void ActionManager::SetDifficultyHard() {
  if (parameters->GetDifficulty() != Difficulty::crunchy) SwitchDifficulty();
}

void ActionManager::SwitchDifficulty() {
  // The switch comes first because the steps below depend on its result: the candy label reads the
  // stored difficulty again, and the dialog test reads the one now in Parameters.
  if (auto* container = FindWithTag<MenuDifficultyContainer>("DifficultyContainer")) container->Switch();
  // The main menu's counters show the chosen difficulty's progress.
  if (auto* stars = world().FindObjectOfType<StarCounterLabel>()) stars->InitLabel();
  if (auto* candies = world().FindObjectOfType<CandyCounterLabel>()) candies->InitLabel();
  // The notice about the easy mode's limits appears only when the difficulty is now milky.
  // "CloseDialog" is the name of an action in kActions, so renaming that row means changing this
  // text too.
  if (parameters->GetDifficulty() == Difficulty::milky)
    uiManager->CreateDialog("EasyMode", "EasyLimits", "Ok", "CloseDialog", "", "");
  PlayClick();
}

// The stored text decides the direction: anything but "yes", an empty value included, counts as
// off and is switched on. The stored value and the flag in Parameters change together so that they
// agree.
void ActionManager::SwitchMusic() {
  if (platformManager->GetValue("MUSIC") == "yes") {
    platformManager->SetValue("MUSIC", "no");
    parameters->SetMusic(false);
    PlayClick();
    audioManager->StopMusic();
  } else {
    platformManager->SetValue("MUSIC", "yes");
    parameters->SetMusic(true);
    PlayClick();
    audioManager->PlayMusic(kMenuMusic);
  }
}

void ActionManager::SwitchSound() {
  if (platformManager->GetValue("SOUND") == "yes") {
    platformManager->SetValue("SOUND", "no");
    parameters->SetSound(false);
    // Switching off plays no click; the other branch clicks only after the sound flag is on again.
    audioManager->StopSound(nullptr);
  } else {
    platformManager->SetValue("SOUND", "yes");
    parameters->SetSound(true);
    PlayClick();
  }
}

void ActionManager::SwitchTutorials() {
  // The new state is the opposite of the stored one, so a value that was never set to "yes"
  // becomes "yes" on the first press.
  const bool on = platformManager->GetValue("TUTORIALS") != "yes";
  platformManager->SetValue("TUTORIALS", on ? "yes" : "no");
  parameters->SetTutorials(on);
  PlayClick();
}

void ActionManager::SwitchFullscreen() {
  engine::DisplayControl* display = world().GetServices().display;
  // With a display the real window state is flipped, so the switch works even if the stored value
  // disagrees with it. Without one, the stored value is all there is to flip.
  const bool on = display ? !display->IsFullscreen() : platformManager->GetValue(DisplaySettings::kFullscreenKey) != "yes";
  platformManager->SetValue(DisplaySettings::kFullscreenKey, on ? "yes" : "no");
  if (display) display->SetFullscreen(on);
  PlayClick();
}

void ActionManager::NextFrameRate() {
  const std::string choice = DisplaySettings::NextFrameRate(platformManager->GetValue(DisplaySettings::kFrameRateKey));
  // The choice is stored even when there is no display to apply it to, and the next press steps on
  // from this stored value.
  platformManager->SetValue(DisplaySettings::kFrameRateKey, choice);
  if (engine::DisplayControl* display = world().GetServices().display) DisplaySettings::ApplyFrameRate(*display, choice);
  PlayClick();
}

// The four volume actions differ only in the key and the sign of the step; AudioManager does the
// change, and the click follows it.
void ActionManager::MusicVolumeUp() {
  audioManager->StepVolume(AudioManager::kMusicVolumeKey, 1);
  PlayClick();
}

void ActionManager::MusicVolumeDown() {
  audioManager->StepVolume(AudioManager::kMusicVolumeKey, -1);
  PlayClick();
}

void ActionManager::SoundVolumeUp() {
  audioManager->StepVolume(AudioManager::kSoundVolumeKey, 1);
  PlayClick();
}

void ActionManager::SoundVolumeDown() {
  audioManager->StepVolume(AudioManager::kSoundVolumeKey, -1);
  PlayClick();
}


void ActionManager::PauseGame() {
  if (GameManager* level = LevelController()) level->SetPause(true, true, false);
}

void ActionManager::ResetGame() {
  if (GameManager* level = LevelController()) level->SetReset();
}

void ActionManager::ContinueFromPause() {
  if (GameManager* level = LevelController()) level->SetPause(false, true, false);
}

// The dialog is removed even when no level controller is found; only leaving the level depends on
// one.
void ActionManager::ExitFromPause() {
  RemoveDialog();
  if (GameManager* level = LevelController()) level->ExitGame();
}

void ActionManager::RemoveDialog() { uiManager->RemoveDialog(); }

// Goes back through PerformAction by name, so the dialog stays for kCloseDialogDelay, whereas
// RemoveDialog takes it away at once.
void ActionManager::CloseDialog() { PerformAction("RemoveDialog", kCloseDialogDelay); }

// Clears the dialog and lifts the pause before the reset, so the level does not restart with
// either still in place.
void ActionManager::RepeatLevel() {
  RemoveDialog();
  ContinueFromPause();
  if (GameManager* level = LevelController()) level->Reset();
}

// Level 12 leads to GoToLevel(13) and so to "Level13", while level 50 leads to the ending, as no
// level follows it.
void ActionManager::NextLevel() {
  if (parameters->GetLevelId() == kLastLevel) GoToEnding();
  else GoToLevel(parameters->GetLevelId() + 1);
}

void ActionManager::VisitWebsite() { platformManager->VisitWebsite(); }

void ActionManager::ShareRecording() {
  platformManager->ShowRecordingModal(parameters->GetLevelId(), parameters->GetFinalScore());
}

}  // namespace game
