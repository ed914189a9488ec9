#pragma once
#include <string>
#include <string_view>

#include "engine/core/ObjectRef.h"
#include "engine/core/PrefabRef.h"
#include "engine/resources/JsonNode.h"
#include "game/core/Base.h"

namespace game {

class ActionManager;
class ControlManager;
class JSONManager;
class LanguageManager;
class Parameters;
class PlatformManager;

// Navigation between scenes and the notice dialogs (tag "UIManager", on the
// kept managers, so its scene memory outlives every scene).
//
// LoadScene remembers where the player came from (levels and "LevelSelect"
// always go back to "MainMenu"), fades to black (the "FadeToBlack" state of
// the animator on the object tagged "BlackFade", when there is one) and
// switches the scene 0.3 s of game time later. On the new scene's first frame
// it looks the scene up in the menus table (`menu`, whose "Music" the audio
// manager plays when music is switched back on).
//
// CreateDialog shows one notice dialog from a template (`dialogInfo` with one
// button, `dialogOption` with two; the templates carry the tag "Dialog"), under
// the object tagged "UICanvas", fills it 0.01 s later, and makes the menu
// widgets behind it untouchable (InterfaceState) until RemoveDialog. A scene
// with a pre-built dialog (an object tagged "DialogAndroidFix") shows that one
// instead.
class UIManager : public Base {
 public:
  static constexpr float kSceneSwitchDelay = 0.3f;  // seconds of game time: the fade
  static constexpr float kDialogFillDelay = 0.01f;  // seconds

  // --- scene data ---
  engine::PrefabRef dialogInfo;
  engine::PrefabRef dialogOption;

  std::string_view TypeName() const override { return "UIManager"; }
  void Fields(engine::FieldVisitor& visitor) override;
  void Start() override;
  void Update() override;

  // By value: callers pass the remembered scene itself ("Back").
  void LoadScene(std::string sceneId);
  // Keeps the scene memory for a change made without LoadScene (no fade).
  void RememberSceneChange(std::string sceneId);
  void ShowBlackFade();
  void SwitchScene();
  void ComposeScene();
  void InitScene(const std::string& sceneId);
  // For buttons wired in scene data: the action at once, then the scene.
  void PerformAction(const std::string& targetAction, const std::string& targetScene);

  const std::string& GetLoadedScene() const { return loadedScene; }
  const std::string& GetLoadedScenePre() const { return loadedScenePre; }
  std::string GetLoadedSceneMusic() const;
  bool IsSceneComposed() const { return composedScene; }
  const engine::JsonNode& GetMenu() const { return menu; }

  void CreateDialog(const std::string& title, const std::string& content, const std::string& okLabel,
                    const std::string& okAction, const std::string& cancelLabel, const std::string& cancelAction);
  void InitDialogData(const std::string& title, const std::string& content, const std::string& okLabel,
                      const std::string& okAction, const std::string& cancelLabel, const std::string& cancelAction);
  void SetDialogData();
  void ResetDialogData();
  void RemoveDialog();
  // Touches for the menu widgets behind a dialog: every object tagged
  // "MenuButton", "MenuCheckBox", "HardButton" and "EasyButton" has its box
  // collider switched on or off.
  void InterfaceState(bool enable);
  engine::GameObject* GetDialog() const { return dialog.Get(); }

  void InitReferences();

 private:
  void Remember(std::string sceneId);
  void EnsureReferences();

  engine::Ref<Parameters> parameters;
  engine::Ref<JSONManager> jsonManager;
  engine::Ref<LanguageManager> languageManager;
  engine::Ref<ActionManager> actionManager;
  engine::Ref<ControlManager> controlManager;
  engine::Ref<PlatformManager> platformManager;

  std::string loadedScene = "Splash";
  std::string loadedScenePre;
  engine::JsonNode menu;
  float time = 0;
  bool composedScene = true;
  engine::ObjectRef dialog;
  std::string dialogTitle, dialogContent, dialogOkLabel, dialogCancelLabel;
  std::string dialogOkAction, dialogCancelAction;
  bool referencesFound = false;
};

}  // namespace game
