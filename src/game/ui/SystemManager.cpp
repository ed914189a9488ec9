#include "game/ui/SystemManager.h"

#include "engine/input/Input.h"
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
  if (!actionManager) InitReferences();
  if (actionManager) actionManager->PerformAction("Back", 0);
}

void SystemManager::FindLevelController() {
  if (GameManager* level = FindWithTag<GameManager>("GameManager")) gameManager = level;
}

void SystemManager::OnApplicationPause(bool paused) {
  if (world().time.realtimeSinceStartup <= kStartUpGuard) return;
  if (!uiManager) InitReferences();
  if (!uiManager) return;
  const bool inLevel = uiManager->GetLoadedScene().substr(0, 5) == "Level";  // levels, and "LevelSelect"
  if (paused) {
    if (inLevel) {
      FindLevelController();
      if (GameManager* level = gameManager.Get(); level && !level->GetPause()) level->SetPause(true, true, false);
    }
    FlushStore();
  } else if (inLevel) {
    FindLevelController();
  }
}

void SystemManager::OnApplicationQuit() { FlushStore(); }

void SystemManager::FlushStore() const {
  if (engine::KeyValueStore* store = world().GetServices().store) store->Flush();
}

}  // namespace game
