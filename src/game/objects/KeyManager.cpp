/*
 * Opens the door, then takes the key and notes it in the level; a teleporting hero leaves it
 * alone.
 */
#include "game/objects/KeyManager.h"

#include "game/core/GameManager.h"
#include "game/objects/DoorManager.h"
#include "game/player/PlayerManager.h"

namespace game {

void KeyManager::OnHeroTrigger(PlayerManager& hero) {
  if (hero.Teleporting()) return;
  RequireWithTag<DoorManager>("Door", "DoorManager").Open();
  Disable();
  LevelController()->hasKey = true;
}

}  // namespace game
