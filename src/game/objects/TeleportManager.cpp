/*
 * Sends a hero who enters the trigger to the linked object and stills the animation during a
 * pause.
 */
#include "game/objects/TeleportManager.h"

#include "engine/anim/Animator.h"
#include "game/player/PlayerManager.h"

namespace game {

void TeleportManager::Fields(engine::FieldVisitor& visitor) { visitor.Field("linkedTeleport", linkedTeleport); }

void TeleportManager::Start() { InitReferences(); }

void TeleportManager::InitReferences() { teleportAnimator = gameObject().GetComponent<engine::Animator>(); }

void TeleportManager::SetPause(bool state) {
  if (teleportAnimator) teleportAnimator->SetSpeed(state ? 0.0f : 1.0f);
}

void TeleportManager::OnHeroTrigger(PlayerManager& hero) {
  // Where two teleports link to each other, this check keeps an arriving hero from being sent
  // straight back.
  if (hero.CanTeleport()) hero.TeleportTo(linkedTeleport);
}

}  // namespace game
