#include "game/input/ControlManager.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "game/core/GameManager.h"
#include "game/core/Parameters.h"
#include "game/player/PlayerManager.h"

namespace game {

void ControlManager::Start() { InitReferences(); }

void ControlManager::InitReferences() {
  parameters = FindWithTag<Parameters>("Parameters");
  uiManager = world().FindWithTag("UIManager");
  languageManager = world().FindWithTag("LanguageManager");
}

void ControlManager::SetControlState(ControlState state, const std::string& caller) {
  ResetControls();
  controlState = state;
  if (!parameters) parameters = FindWithTag<Parameters>("Parameters");  // may be called before this starts
  if (parameters && parameters->debug) {
    std::string line = "=> Control state switched to " + std::string(Name(state));
    if (!caller.empty()) line += " - Called from " + caller;
    engine::Log::Info(line);
  }
}

void ControlManager::ResetControls() {
  touchDownStart = false;
  touchDown = false;
}

void ControlManager::FixedUpdate() {
  // The physics steps of a frame run before its Update: a release they can
  // already see ends the held-jump boost at once.
  if (controlState != ControlState::game || !player || (gameManager && gameManager->GetPause())) return;
  if (world().GetInput().GetPointerUp()) player->EndJumpBoost();
}

void ControlManager::Update() {
  time = WallClock();
  if (controlState == ControlState::game) UpdateGameControls();
}

void ControlManager::UpdateGameControls() {
  const engine::Input& input = world().GetInput();
  const engine::Vec3 pointer = input.PointerPosition();
  if (!player) {
    gameManager = FindWithTag<GameManager>("GameManager");
    player = FindWithTag<PlayerManager>("Player");
    if (!player) return;
  }
  if (gameManager && gameManager->GetPause()) return;

  touchDownStart = false;
  if (input.GetPointerDown()) {
    touchDownStart = true;
    touchDown = true;
  } else if (input.GetPointerUp()) {
    touchDown = false;
    player->SetCanAttack(true);
  }
  // The engine's input has no X key, so the log marker line of the X key is left out.

  if (pointer.y >= kIgnoredTopShare * float(input.ScreenHeight())) return;
  if (player->playerState == PlayerState::teleport) return;

  if (touchDownStart) {
    if (player->playerState == PlayerState::jump) {
      player->SetState(player->HasEnemyTarget() ? PlayerState::attack : PlayerState::roll, false);
      return;
    }
    player->SetState(PlayerState::jump, false);
  }
  if (touchDown && (player->playerState == PlayerState::jump || player->playerState == PlayerState::wall) &&
      !player->justThrown)
    player->IncreaseJump();
}

}  // namespace game
