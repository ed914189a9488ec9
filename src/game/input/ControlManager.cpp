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

  // A press and a release can arrive in one frame. Released after it went down
  // (a quick click): a tap whose touch ends with this frame. Released before
  // it went down again (a quick double tap): the first touch's release still
  // allows dives again before the new touch is read.
  touchDownStart = false;
  bool releaseAfterFrame = false;
  if (input.GetPointerDown()) {
    if (input.GetPointerUp()) {
      if (input.GetPointer()) player->SetCanAttack(true);
      else releaseAfterFrame = true;
    }
    touchDownStart = true;
    touchDown = true;
  } else if (input.GetPointerUp()) {
    touchDown = false;
    player->SetCanAttack(true);
  }
  // The engine's input has no X key, so the log marker line of the X key is left out.

  RunTouch(pointer.y);
  if (releaseAfterFrame) {
    touchDown = false;
    player->SetCanAttack(true);
  }
}

void ControlManager::RunTouch(float pointerY) {
  const engine::Input& input = world().GetInput();
  if (pointerY >= kIgnoredTopShare * float(input.ScreenHeight())) return;
  const PlayerState state = player->playerState;
  if (state == PlayerState::teleport) return;

  if (touchDownStart) {
    if (state == PlayerState::jump) {
      player->SetState(player->HasEnemyTarget() ? PlayerState::attack : PlayerState::roll, false);
      return;
    }
    // In a dive a tap does nothing: its bounce is the dive's own end.
    if (state != PlayerState::attack) player->SetState(PlayerState::jump, false);
  }
  if (touchDown && (player->playerState == PlayerState::jump || player->playerState == PlayerState::wall) &&
      !player->justThrown)
    player->IncreaseJump();
}

}  // namespace game
