/*
 * Runs scene changes and dialogs for the menus. LoadScene records the names at once, starts the
 * fade and leaves the actual load to a delayed SwitchScene; clearing composedScene there makes a
 * later Update fetch the new scene's menu entry. CreateDialog also works in two steps: it
 * instantiates a template and keeps the texts in fields, from which a delayed SetDialogData fills
 * the dialog. The covered widgets' colliders stay off from CreateDialog until RemoveDialog.
 */
#include "game/ui/UIManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UIAnchor.h"
#include "engine/ui/UICanvas.h"
#include "game/core/Parameters.h"
#include "game/data/JSONManager.h"
#include "game/data/LanguageManager.h"
#include "game/input/ControlManager.h"
#include "game/services/PlatformManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/DialogAndroidFix.h"
#include "game/ui/MenuDialog.h"
#include "game/ui/MenuDialog2.h"

namespace game {

namespace {
// The menu widgets a dialog covers.
constexpr const char* kWidgetTags[] = {"MenuButton", "MenuCheckBox", "HardButton", "EasyButton"};
constexpr std::string_view kLevelScenePrefix = "Lev";  // every level scene, and "LevelSelect"
}  // namespace

void UIManager::Fields(engine::FieldVisitor& visitor) {
  visitor.Field("dialogInfo", dialogInfo);
  visitor.Field("dialogOption", dialogOption);
}

void UIManager::Start() {
  EnsureReferences();
  // The run's first scene, whichever the command line chose: a level started
  // directly is a level for the pause on focus loss and the back key.
  if (loadedScenePre.empty() && !world().SceneName().empty()) loadedScene = world().SceneName();
}

void UIManager::InitReferences() {
  // Set even when some lookups find nothing, so EnsureReferences searches only once; this is why
  // the pointers are tested again where they are used.
  referencesFound = true;
  parameters = FindWithTag<Parameters>("Parameters");
  jsonManager = FindWithTag<JSONManager>("JSONManager");
  languageManager = FindWithTag<LanguageManager>("LanguageManager");
  actionManager = FindWithTag<ActionManager>("ActionManager");
  controlManager = FindWithTag<ControlManager>("ControlManager");
  platformManager = FindWithTag<PlatformManager>("PlatformManager");
}

void UIManager::EnsureReferences() {
  // A button of the first scene may call in before this component's Start.
  if (!referencesFound) InitReferences();
}

void UIManager::Update() {
  time = float(world().time.realtimeSinceStartup);
  if (!composedScene) ComposeScene();
}

void UIManager::LoadScene(std::string sceneId) {
  EnsureReferences();
  if (parameters && parameters->debug) engine::Log::Info("=> Loading scene " + sceneId);
  // From here GetLoadedScene names the new scene although the old one is still on screen, fading,
  // until SwitchScene runs.
  Remember(std::move(sceneId));
  ShowBlackFade();
  Invoke("SwitchScene", kSceneSwitchDelay, [this] { SwitchScene(); });
}

void UIManager::Remember(std::string sceneId) {
  // Must read loadedScene before the next line overwrites it. Going from "LevelSelect" to "Level3"
  // stores "MainMenu" as the previous scene, so Back does not lead into a level scene; from a
  // scene without the prefix its own name is stored.
  loadedScenePre = loadedScene.starts_with(kLevelScenePrefix) ? "MainMenu" : loadedScene;
  loadedScene = std::move(sceneId);
}

// For callers that load the scene themselves, such as TimedSceneChange: it does the bookkeeping
// without the fade or the delayed switch.
void UIManager::RememberSceneChange(std::string sceneId) {
  Remember(std::move(sceneId));
  composedScene = false;  // the new scene's menu entry, at its first frame
}

void UIManager::ShowBlackFade() {
  engine::GameObject* fade = world().FindWithTag("BlackFade");
  if (!fade) return;
  if (engine::Animator* animator = fade->GetComponent<engine::Animator>()) animator->Play("FadeToBlack");
}

void UIManager::SwitchScene() {
  EnsureReferences();
  // Reset here and not in LoadScene, so the menu entry, and the music name read from it, stay
  // those of the old scene during the fade.
  composedScene = false;
  if (controlManager) controlManager->SetControlState(ControlState::menu, "");
  world().LoadScene(loadedScene);
}

void UIManager::ComposeScene() {
  composedScene = true;
  InitScene(loadedScene);
}

void UIManager::InitScene(const std::string& sceneId) {
  EnsureReferences();
  // Without a JSONManager the entry becomes an empty node, and no entry of the previous scene
  // lingers.
  menu = jsonManager ? jsonManager->menus[sceneId] : engine::JsonNode{};
}

void UIManager::PerformAction(const std::string& targetAction, const std::string& targetScene) {
  EnsureReferences();
  // The action runs before the scene change is recorded, so it still sees the current scene as the
  // loaded one.
  if (!targetAction.empty() && actionManager) actionManager->PerformAction(targetAction, 0);
  if (!targetScene.empty()) LoadScene(targetScene);
}

std::string UIManager::GetLoadedSceneMusic() const { return menu["Music"].Text().value_or(""); }

void UIManager::CreateDialog(const std::string& title, const std::string& content, const std::string& okLabel,
                             const std::string& okAction, const std::string& cancelLabel,
                             const std::string& cancelAction) {
  engine::GameObject* prebuilt = world().FindWithTag("DialogAndroidFix");
  // Done before the two paths part, because a prebuilt dialog covers the widgets just as a created
  // one does.
  InterfaceState(false);
  if (prebuilt) {
    // A prebuilt dialog is only switched on; the texts and actions passed in are for the templates
    // below.
    if (auto* fix = prebuilt->GetComponent<DialogAndroidFix>()) fix->ActivateDialog();
    return;
  }
  // The two-button template needs both a cancel label and a cancel action; with a label but an
  // empty action the plain one is used.
  const engine::PrefabRef& prefab = cancelLabel.empty() || cancelAction.empty() ? dialogInfo : dialogOption;
  if (prefab.Empty()) FailData("no dialog template set (dialogInfo / dialogOption)");
  engine::GameObject& created = world().Instantiate(prefab, engine::Vec3{}, engine::Quat::Identity());
  dialog = &created;
  if (engine::GameObject* canvasObject = world().FindWithTag("UICanvas")) {
    if (auto* canvas = canvasObject->GetComponent<engine::UICanvas>()) canvas->AddChild(created.transform());
    else created.transform().SetParent(&canvasObject->transform(), false);
  }
  if (auto* anchor = created.GetComponent<engine::UIAnchor>()) {
    anchor->SetAnchoredPosition({0, 0, 0});
  } else {
    // Centred in its parent by x and y only; the template's own depth is kept.
    const engine::Vec3 local = created.transform().LocalPosition();
    created.transform().SetLocalPosition({0, 0, local.z});
  }
  // Stored before the call is scheduled, since SetDialogData takes no arguments and reads these
  // fields when it runs.
  InitDialogData(title, content, okLabel, okAction, cancelLabel, cancelAction);
  Invoke("SetDialogData", kDialogFillDelay, [this] { SetDialogData(); });
}

void UIManager::InitDialogData(const std::string& title, const std::string& content, const std::string& okLabel,
                               const std::string& okAction, const std::string& cancelLabel,
                               const std::string& cancelAction) {
  dialogTitle = title;
  dialogContent = content;
  dialogOkLabel = okLabel;
  dialogOkAction = okAction;
  dialogCancelLabel = cancelLabel;
  dialogCancelAction = cancelAction;
}

void UIManager::SetDialogData() {
  engine::GameObject* live = dialog.Get();
  // The dialog may have been removed during the delay; there is then nothing to fill.
  if (!live) return;
  if (auto* toolkitDialog = live->GetComponent<MenuDialog>())
    toolkitDialog->InitDialog(dialogTitle, dialogContent, dialogOkLabel, dialogOkAction, dialogCancelLabel,
                              dialogCancelAction);
  else if (auto* engineDialog = live->GetComponent<MenuDialog2>())
    engineDialog->InitDialog(dialogTitle, dialogContent, dialogOkLabel, dialogOkAction, dialogCancelLabel,
                             dialogCancelAction);
}

void UIManager::ResetDialogData() { InitDialogData("", "", "", "", "", ""); }

void UIManager::RemoveDialog() {
  if (engine::GameObject* prebuilt = world().FindWithTag("DialogAndroidFix")) {
    if (auto* fix = prebuilt->GetComponent<DialogAndroidFix>()) fix->DeactivateDialog();
  } else {
    if (engine::GameObject* shown = world().FindWithTag("Dialog")) world().Destroy(*shown);
    // Clearing the reference turns a fill that is still pending into a no-op.
    dialog.Reset();
    ResetDialogData();
  }
  // Gives the widgets back on both paths, the counterpart of the call in CreateDialog.
  InterfaceState(true);
}

// Switches just the box colliders, so the widgets stay visible under a dialog; a widget without
// one is unaffected. The tags are searched on each call, so nothing is remembered from one scene
// to the next. There is no nesting count: a single call with true enables them all, whatever their
// state before.
void UIManager::InterfaceState(bool enable) {
  for (const char* tag : kWidgetTags)
    for (engine::GameObject* widget : world().FindGameObjectsWithTag(tag))
      if (auto* collider = widget->GetComponent<engine::BoxCollider>()) collider->SetEnabled(enable);
}

}  // namespace game
