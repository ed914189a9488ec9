/*
 * Turns input and focus events into pauses, "Back" actions and store writes. Update polls the
 * input; the back key is offered to the services page, then to the level, and last to the action
 * manager. Focus changes go through OnApplicationPause, which looks the level up afresh because
 * scenes replace it.
 */
#include "game/ui/SystemManager.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/services/ServicesPage.h"
#include "engine/store/KeyValueStore.h"
#include "game/core/GameManager.h"
#include "game/ui/ActionManager.h"
#include "game/ui/UIManager.h"

namespace game {

void SystemManager::InitReferences() {
  actionManager = FindWithTag<ActionManager>("ActionManager");
  uiManager = FindWithTag<UIManager>("UIManager");
}

void SystemManager::Update() {
  const engine::Input& input = world().GetInput();
  if (input.GetBackDown()) HandleBackButton();
  if (input.FocusLost()) OnApplicationPause(true);
  if (input.FocusGained()) OnApplicationPause(false);
}

void SystemManager::HandleBackButton() {
  if (engine::ServicesPage::IsOpen(world())) return;  // the page takes the key
  if (TogglePauseByBackKey()) return;
  if (!actionManager) InitReferences();
  if (actionManager) actionManager->PerformAction("Back", 0);
}

// Returning false hands the key on to "Back". That happens when there is no level, and when the
// level is paused but its pause dialog is absent or inactive.
bool SystemManager::TogglePauseByBackKey() {
  FindLevelController();
  GameManager* level = gameManager.Get();
  if (!level) return false;
  if (!level->GetPause()) {
    level->SetPause(true, true, false);
    return true;
  }
  // Paused by its dialog: Escape again continues. A finished level's own
  // dialog leaves the key to "Back".
  const engine::GameObject* dialog = level->pauseDialog.Get();
  if (!dialog || !dialog->ActiveSelf()) return false;
  level->SetPause(false, true, false);
  return true;
}

void SystemManager::FindLevelController() {
  if (GameManager* level = FindWithTag<GameManager>("GameManager")) gameManager = level;
}

void SystemManager::OnApplicationPause(bool paused) {
  // The comparison includes the limit, so an event at exactly 2.0 s is still ignored, and with it
  // the flush.
  if (world().time.realtimeSinceStartup <= kStartUpGuard) return;
  if (!uiManager) InitReferences();
  if (!uiManager) return;
  const bool inLevel = uiManager->GetLoadedScene().substr(0, 5) == "Level";  // levels, and "LevelSelect"
  if (paused) {
    if (inLevel) {
      FindLevelController();
      // A level that is already paused is left alone, so losing focus does not pause it a second
      // time over a dialog already open.
      if (GameManager* level = gameManager.Get(); level && !level->GetPause()) level->SetPause(true, true, false);
    }
    // Flushed in the background case whatever the scene, since the application may be ended
    // without coming back.
    FlushStore();
  } else if (inLevel) {
    FindLevelController();
  }
}

void SystemManager::OnApplicationQuit() {
  FlushStore();
  // The backup follows the flush, so that values still waiting to be written go out first.
  if (engine::KeyValueStore* store = world().GetServices().store) store->Backup();
}

void SystemManager::FlushStore() const {
  if (engine::KeyValueStore* store = world().GetServices().store) store->Flush();
}

}  // namespace game
