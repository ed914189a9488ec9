#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ObjectRef.h"
#include "game/core/Base.h"

namespace game {

class AudioManager;
class GameManager;
class JSONManager;
class LanguageManager;
class Parameters;
class PlatformManager;
class UIManager;

// Turns the action names that buttons, check boxes and dialogs carry in scene
// data into behaviour (tag "ActionManager", on the kept managers). The names
// are the operations below without arguments; PerformAction runs the one named
// exactly so, and a name that matches none runs nothing. GoToLevel is called
// directly by the level buttons.
class ActionManager : public Base {
 public:
  static constexpr float kCloseDialogDelay = 0.2f;  // seconds the dialog stays after "CloseDialog"
  static constexpr int kLastLevel = 50;

  std::string_view TypeName() const override { return "ActionManager"; }
  void Start() override;

  // Runs the named action now (delay 0) or `delay` seconds of game time later.
  void PerformAction(const std::string& action, float delay);
  // Whether `action` names an action.
  static bool IsAction(std::string_view action);
  // Every action name, in the order of the table.
  static std::vector<std::string> ActionNames();

  void GoToLevel(int levelId);
  // What choosing level `levelId` tells Parameters: its id and its dark, fog
  // and boss flags from the level table (GoToLevel's steps before the load).
  void SetLevel(int levelId);

  // --- the named actions ---
  void Back();
  void ResetDeaths();
  void ShowLeaderboards();
  void ShowAchievements();
  // The difficulty buttons: choosing the chosen side changes nothing.
  void SetDifficultyEasy();
  void SetDifficultyHard();
  void ShareMessage();
  void RateApp();
  void GoToLevelSelect();
  void GoToOptions();
  void GoToAbout();
  void GoToMainMenu();
  void GoToEnding();
  void SelectRight();
  void SelectLeft();
  void SwitchDifficulty();
  void SwitchMusic();
  void SwitchSound();
  void SwitchTutorials();
  // The desktop's options: the whole screen or a window, the next frame-rate
  // choice, the volumes a step up or down. Each is stored and applied at once.
  void SwitchFullscreen();
  void NextFrameRate();
  void MusicVolumeUp();
  void MusicVolumeDown();
  void SoundVolumeUp();
  void SoundVolumeDown();
  void PauseGame();
  void ResetGame();
  void ContinueFromPause();
  void ExitFromPause();
  void RemoveDialog();
  void CloseDialog();
  void RepeatLevel();
  void NextLevel();
  void VisitWebsite();
  void ShareRecording();

  void InitReferences();

 private:
  void EnsureReferences();
  GameManager* LevelController() const;
  void PlayClick();

  engine::Ref<Parameters> parameters;
  engine::Ref<LanguageManager> languageManager;
  engine::Ref<PlatformManager> platformManager;
  engine::Ref<UIManager> uiManager;
  engine::Ref<AudioManager> audioManager;
  engine::Ref<JSONManager> jsonManager;
  bool referencesFound = false;
};

}  // namespace game
